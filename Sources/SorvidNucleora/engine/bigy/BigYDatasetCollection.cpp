// Which of a person's files form the Big Y dataset of one kit, and the role of each: from the summaries of
// the data folder alone, so that the card may ask on every redraw.

#include "engine/bigy/BigYReport.h"

#include <algorithm>
#include <set>

namespace sorvid {

namespace {

/// Roles of a table, tried in this order against the lower-cased name and product; the first keyword
/// row that occurs decides, even when its role is already taken.
struct TableRole {
    std::initializer_list<const char*> keywords;
    std::optional<std::filesystem::path> BigYDatasetFiles::*field;
};

const TableRole tableRoles[] = {
    {{"named"}, &BigYDatasetFiles::named},
    {{"snp_results", "y-snp"}, &BigYDatasetFiles::snpResults},
    {{"y-str", "dys_results"}, &BigYDatasetFiles::ystr},
    {{"private"}, &BigYDatasetFiles::privateVariants},
    {{"match"}, &BigYDatasetFiles::matches},
};

std::optional<std::filesystem::path> BigYDatasetFiles::*roleOf(const DNAFileSummary& file)
{
    const std::string extension = lowerExtension(file.url);
    if (extension == "vcf")
        return &BigYDatasetFiles::vcf;
    if (extension == "bed")
        return &BigYDatasetFiles::bed;
    if (extension == "bam")
        return &BigYDatasetFiles::bam;
    if (extension == "bai")
        return &BigYDatasetFiles::bai;
    if (extension != "csv" && extension != "tsv" && extension != "txt")
        return nullptr;
    const QString key = (file.name + QLatin1Char(' ') + file.provenance.product.value_or(QString())).toLower();
    for (const TableRole& role : tableRoles)
        for (const char* keyword : role.keywords)
            if (key.contains(QLatin1String(keyword)))
                return role.field;
    return nullptr;
}

} // namespace

bool BigYDatasetFiles::isYRelated(const DNAFileSummary& file)
{
    if (file.provenance.product.value_or(QString()).toLower().contains(QLatin1String("big y")))
        return true;
    return file.kind == DNAFileKind::yDNA || (file.kind == DNAFileKind::regions && lowerExtension(file.url) == "bed");
}

std::optional<BigYDatasetFiles> BigYDatasetFiles::collect(const DNAFileSummary& selected,
                                                          const std::vector<DNAFileSummary>& files)
{
    if (!isYRelated(selected))
        return std::nullopt;

    std::vector<const DNAFileSummary*> candidates;
    std::set<QString> kits;
    for (const DNAFileSummary& file : files) {
        if (file.owner != selected.owner || !isYRelated(file))
            continue;
        candidates.push_back(&file);
        if (file.provenance.kitNumber)
            kits.insert(*file.provenance.kitNumber);
    }

    // A file that names no kit cannot be placed in a folder of several kits.
    std::optional<QString> kit = selected.provenance.kitNumber;
    if (!kit) {
        if (kits.size() >= 2)
            return std::nullopt;
        if (!kits.empty())
            kit = *kits.begin();
    }

    std::vector<const DNAFileSummary*> members;
    for (const DNAFileSummary* file : candidates) {
        const bool passes = file->provenance.kitNumber ? kit && *file->provenance.kitNumber == *kit : kits.size() <= 1;
        if (passes)
            members.push_back(file);
    }
    // For each role the member with the smallest path wins.
    std::stable_sort(members.begin(), members.end(), [](const DNAFileSummary* a, const DNAFileSummary* b) {
        return a->url.string() < b->url.string();
    });

    BigYDatasetFiles dataset;
    dataset.kit = kit;
    for (const DNAFileSummary* file : members) {
        const auto field = roleOf(*file);
        if (field && !(dataset.*field))
            dataset.*field = file->url;
    }
    if (dataset.all().size() < 2)
        return std::nullopt;
    return dataset;
}

} // namespace sorvid
