#include "engine/privacy/SearchEntries.h"

#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "engine/haplogroups/YSTR.h"
#include "engine/intake/CompareCategory.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"

#include <charconv>
#include <limits>

namespace sorvid {

namespace {

constexpr std::size_t lengthLimit = std::numeric_limits<std::uint16_t>::max();

std::string_view clipped(std::string_view text)
{
    return text.substr(0, std::min(text.size(), lengthLimit));
}

void addVariants(const DNAFileSummary& file, SearchEntryBatch& batch)
{
    const LoadedContent content = contentReaderFor(file.url).read(file.url, noProgress, jobCancelCheck());
    const auto* variants = std::get_if<VariantsContent>(&content.value);
    if (!variants || !variants->records)
        return;
    const VariantList& records = *variants->records;
    // One entry a record at most: the list's own bound of kept memory bounds the batch.
    batch.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if ((i & 0xffff) == 0)
            throwIfCancelled();
        std::string_view name = records.name(i);
        if (name == ".")
            name = {};
        const std::int64_t position = records.position(i) > 0 ? records.position(i) : 0;
        if (name.empty() && position == 0)
            continue;
        batch.add(name, records.chromosome(i), position, genotypeBases(records.genotype(i)));
    }
}

void addSNPList(const DNAFileSummary& file, SearchEntryBatch& batch)
{
    for (const auto& [name, derived] : YHaplogroupClassifier::snpStates(file.url))
        batch.add(name.toStdString(), "Y", 0, derived ? "+" : "-");
}

void addSTRTable(const DNAFileSummary& file, SearchEntryBatch& batch)
{
    const std::vector<YSTRProfile> profiles = YSTRParser::parse(file.url);
    if (profiles.empty())
        return;
    for (const YSTRMarker& marker : profiles.front().markers)
        batch.add(marker.marker.toStdString(), "Y", 0, marker.value.toStdString());
}

void addMtSequence(const DNAFileSummary& file, SearchEntryBatch& batch)
{
    for (const std::string& mutation : MtAligner::profile(file.url).mutations)
        if (const auto difference = mtDifference(mutation))
            batch.add(mutation, "MT", difference->first, difference->second);
}

} // namespace

void SearchEntryBatch::add(std::string_view marker, std::string_view chromosome, std::int64_t position,
                           std::string_view value)
{
    marker = clipped(marker);
    value = clipped(value);
    const std::string normal = IntervalSet::normalizeChrom(chromosome);
    const std::string_view chrom = clipped(normal);
    m_rows.push_back({m_text.size(), position, std::uint16_t(marker.size()), std::uint16_t(chrom.size()),
                      std::uint16_t(value.size())});
    m_text.append(marker);
    m_text.append(chrom);
    m_text.append(value);
}

SearchEntry SearchEntryBatch::operator[](std::size_t index) const
{
    const Row& row = m_rows[index];
    const std::string_view text(m_text);
    return {text.substr(row.text, row.markerLength), text.substr(row.text + row.markerLength, row.chromosomeLength),
            row.position, text.substr(row.text + row.markerLength + row.chromosomeLength, row.valueLength)};
}

std::optional<SearchSource> searchSourceOf(const DNAFileSummary& file)
{
    const std::string extension = lowerExtension(file.url);
    if (extension == "vcf")
        return SearchSource::variants;
    const std::optional<CompareCategory> category = CompareCategory::of(file);
    if (!category)
        return std::nullopt;
    switch (*category) {
    case CompareCategory::autosomal: return SearchSource::variants;
    case CompareCategory::yVariants:
        return YHaplogroupClassifier::isSNPNameList(file) ? SearchSource::snpList : SearchSource::variants;
    case CompareCategory::ySTR: return SearchSource::strTable;
    case CompareCategory::mtSequence: return SearchSource::mtSequence;
    case CompareCategory::yMatches:
    case CompareCategory::regions: return std::nullopt;
    }
    return std::nullopt;
}

SearchEntryBatch readSearchEntries(const DNAFileSummary& file)
{
    SearchEntryBatch batch;
    const std::optional<SearchSource> source = searchSourceOf(file);
    if (!source)
        return batch;
    switch (*source) {
    case SearchSource::variants: addVariants(file, batch); break;
    case SearchSource::snpList: addSNPList(file, batch); break;
    case SearchSource::strTable: addSTRTable(file, batch); break;
    case SearchSource::mtSequence: addMtSequence(file, batch); break;
    }
    throwIfCancelled();
    return batch;
}

std::string_view genotypeBases(std::string_view genotype)
{
    const std::size_t open = genotype.find(" (");
    if (open == std::string_view::npos || genotype.empty() || genotype.back() != ')')
        return genotype;
    return genotype.substr(open + 2, genotype.size() - open - 3);
}

std::optional<std::pair<std::int64_t, std::string>> mtDifference(std::string_view mutation)
{
    std::int64_t position = 0;
    const char* end = mutation.data() + mutation.size();
    const auto [rest, error] = std::from_chars(mutation.data(), end, position);
    if (error != std::errc() || position <= 0 || rest == mutation.data())
        return std::nullopt;
    const std::string_view tail(rest, std::size_t(end - rest));
    const auto isBases = [](std::string_view bases) {
        if (bases.empty())
            return false;
        for (char c : bases)
            if (c != 'A' && c != 'C' && c != 'G' && c != 'T' && c != 'N')
                return false;
        return true;
    };
    if (tail == "d")
        return std::pair{position, std::string("del")};
    if (tail.size() > 1 && tail.front() == '.') {
        std::size_t digits = 1;
        while (digits < tail.size() && tail[digits] >= '0' && tail[digits] <= '9')
            ++digits;
        if (digits > 1 && isBases(tail.substr(digits)))
            return std::pair{position, "ins " + std::string(tail.substr(digits))};
        return std::nullopt;
    }
    if (isBases(tail))
        return std::pair{position, std::string(tail)};
    return std::nullopt;
}

} // namespace sorvid
