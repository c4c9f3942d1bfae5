#include "engine/foundation/VCFSiteReader.h"

#include "engine/foundation/ByteText.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/foundation/LineReader.h"
#include "platform/text/Numbers.h"

namespace sorvid {

namespace {

/// Columns split from a data line; further samples stay in the last piece, unsplit.
constexpr std::size_t readColumns = 10;

/// Which of two sites at one position stays: a PASS outweighs an SNV.
constexpr int passScore = 2;
constexpr int snvScore = 1;

template <typename Visit>
void forEachAllele(std::string_view genotype, bool keepEmpty, Visit&& visit)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = genotype.find_first_of("/|", start);
        const std::string_view piece =
            genotype.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (keepEmpty || !piece.empty())
            visit(piece);
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

int score(const VCFSite& site)
{
    return (site.filter == "PASS" ? passScore : 0) + (site.isSNV() ? snvScore : 0);
}

} // namespace

std::vector<std::int64_t> VCFSite::calledAlleles() const
{
    std::vector<std::int64_t> out;
    forEachAllele(genotype, false, [&](std::string_view piece) {
        if (const auto n = parseInt64(piece))
            out.push_back(*n);
    });
    return out;
}

bool VCFSite::isCompleteCall() const
{
    bool complete = true;
    forEachAllele(genotype, true, [&](std::string_view piece) {
        const auto n = parseInt64(piece);
        if (!n || *n < 0 || *n > std::int64_t(alt.size()))
            complete = false;
    });
    return complete;
}

bool VCFSite::isSNV() const
{
    if (ref.size() != 1 || alt.empty())
        return false;
    for (const std::string& entry : alt)
        if (entry.size() != 1 || entry == "*")
            return false;
    return true;
}

std::set<std::string> VCFSite::derivedBases() const
{
    // Each allele is copied once, however often the call names it.
    std::set<std::int64_t> indices;
    for (std::int64_t n : calledAlleles())
        if (n >= 1 && n <= std::int64_t(alt.size()))
            indices.insert(n);
    std::set<std::string> out;
    for (std::int64_t n : indices)
        out.insert(upperAscii(alt[std::size_t(n - 1)]));
    return out;
}

std::map<std::int64_t, VCFSite> VCFSiteReader::read(const std::filesystem::path& file,
                                                    const ChromosomeFilter& chromosomeFilter,
                                                    const ProgressFn& progress, const KeepPredicate& keep,
                                                    const SiteVisitor& visit)
{
    std::map<std::int64_t, VCFSite> sites;
    std::vector<std::string_view> columns, values;
    FileStreamingReader::scanLines(
        file, FileStreamingReader::defaultChunkSize, progress, {}, [&](std::string_view line, LineLocation) {
            if (line.empty() || line.front() == '#')
                return;
            const std::size_t count = bytetext::splitKeepingEmpty(line, '\t', columns, readColumns + 1);
            if (count < 8 || columns[1].empty())
                return;
            const auto position = parseInt64(columns[1]);
            if (!position || *position < 0)
                return;
            const std::string_view chrom = columns[0];
            if (chromosomeFilter && !chromosomeFilter(chrom))
                return;
            const bool kept = keep && keep(chrom, *position);
            if (!kept && !visit)
                return;

            VCFSite site;
            if (count >= 10) {
                bytetext::splitKeepingEmpty(columns[9], ':', values);
                std::size_t index = 0;
                bytetext::forEachNonEmpty(columns[8], ':', [&](std::string_view key) {
                    if (index < values.size()) {
                        const std::string_view value = values[index];
                        if (key == "GT") {
                            site.genotype.assign(value);
                        } else if (key == "DP") {
                            site.depth = parseInt64(value);
                        } else if (key == "AD") {
                            site.alleleDepths.clear();
                            bytetext::forEachNonEmpty(value, ',', [&](std::string_view piece) {
                                if (const auto n = parseInt64(piece))
                                    site.alleleDepths.push_back(*n);
                            });
                        }
                    }
                    ++index;
                });
            }
            site.chromosome = IntervalSet::normalizeChrom(chrom);
            site.position = *position;
            site.ref.assign(columns[3]);
            bytetext::forEachNonEmpty(columns[4], ',', [&](std::string_view piece) { site.alt.emplace_back(piece); });
            site.quality = parseFiniteDouble(columns[5]);
            site.filter.assign(columns[6]);

            if (kept) {
                bytetext::forEachNonEmpty(columns[7], ';', [&](std::string_view entry) {
                    if (entry.starts_with("MQ="))
                        site.mappingQuality = parseFiniteDouble(entry.substr(3));
                    else if (entry.starts_with("MQ0="))
                        site.mappingQualityZero = parseInt64(entry.substr(4));
                });
            }
            if (visit)
                visit(site);
            if (!kept)
                return;
            const auto [it, inserted] = sites.try_emplace(site.position, site);
            if (!inserted && score(site) > score(it->second))
                it->second = std::move(site);
        });
    return sites;
}

} // namespace sorvid
