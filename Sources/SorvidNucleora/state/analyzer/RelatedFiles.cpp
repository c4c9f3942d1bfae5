#include "state/analyzer/RelatedFiles.h"

#include "engine/foundation/BAIIndexReader.h"

#include <set>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

std::set<QString> identityKeys(const FileProvenance& provenance)
{
    std::set<QString> keys;
    if (provenance.kitNumber)
        keys.insert(provenance.kitNumber->toUpper());
    if (provenance.sampleID)
        keys.insert(provenance.sampleID->toLower());
    return keys;
}

fs::path withoutExtension(const fs::path& path)
{
    return fs::path(path).replace_extension();
}

// The index names the BAM it belongs to through the one lookup that the readers use as well, so "x.bai"
// pairs with "x.bam" here exactly when loading "x.bai" reads "x.bam".
bool indexes(const fs::path& index, const fs::path& bam)
{
    if (lowerExtension(index) != "bai" || lowerExtension(bam) != "bam")
        return false;
    return BAIIndexReader::bamURL(index) == bam;
}

bool arePartners(const fs::path& a, const fs::path& b)
{
    if (withoutExtension(a) == b || withoutExtension(b) == a)
        return true;
    return indexes(a, b) || indexes(b, a);
}

} // namespace

std::vector<DNAFileSummary> relatedFiles(const std::vector<DNAFileSummary>& files, const DNAFileSummary& file)
{
    const std::set<QString> keys = identityKeys(file.provenance);
    std::vector<DNAFileSummary> related;
    for (const DNAFileSummary& other : files) {
        if (other.url == file.url)
            continue;
        bool shares = false;
        if (!keys.empty())
            for (const QString& key : identityKeys(other.provenance))
                shares = shares || keys.count(key) > 0;
        if (shares || arePartners(file.url, other.url))
            related.push_back(other);
    }
    return related;
}

} // namespace sorvid
