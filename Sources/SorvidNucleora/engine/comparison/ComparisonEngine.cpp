#include "engine/comparison/ComparisonEngine.h"

#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverChain.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/intake/CompareCategory.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/RareAlleleScore.h"
#include "platform/tasks/Error.h"

#include <algorithm>
#include <string>

namespace sorvid::ComparisonEngine {

ChainProvider installedChains()
{
    return [](GenomeBuild source) { return LiftOverStore::shared().chain(source); };
}

MapProvider installedMaps()
{
    return [](GenomeBuild build) { return GeneticMapStore::forBuild(build).map(); };
}

FrequencyProvider installedFrequencies()
{
    return [] { return AlleleFrequencyStore::shared().table(); };
}

namespace {

/// Counts a segment's rare shared alleles from the pairs inside it; the pairs are sorted by key.
AutosomalComparer::RareAlleleCounter rareAlleleCounter(std::shared_ptr<const AlleleFrequencyTable> table)
{
    return [table = std::move(table)](const std::vector<AutosomalComparer::MarkerPair>& pairs,
                                      const IBDSegment& segment) {
        // A segment's ends are positions of its markers, so they make valid keys.
        const MarkerKey first = (MarkerKey(segment.chromosome) << 32) | MarkerKey(segment.start);
        const MarkerKey last = (MarkerKey(segment.chromosome) << 32) | MarkerKey(segment.end);
        const auto begin = std::lower_bound(pairs.begin(), pairs.end(), first,
                                            [](const auto& pair, MarkerKey key) { return pair.key < key; });
        const auto end =
            std::upper_bound(begin, pairs.end(), last, [](MarkerKey key, const auto& pair) { return key < pair.key; });
        std::vector<RareAlleleScore::Pair> inside;
        inside.reserve(std::size_t(end - begin));
        for (auto it = begin; it != end; ++it)
            inside.push_back({it->key, it->a, it->b});
        return RareAlleleScore::count(inside, segment.chromosome, segment.start, segment.end, *table);
    };
}

} // namespace

AutosomalComparison compareAutosomal(const DNAFileSummary& a, const DNAFileSummary& b, const ChainProvider& chains,
                                     const MapProvider& maps, const ProgressFn& progress,
                                     const FrequencyProvider& frequencies)
{
    const std::optional<GenomeBuild> buildA = GenomeBuilds::from(a.provenance.referenceBuild);
    const std::optional<GenomeBuild> buildB = GenomeBuilds::from(b.provenance.referenceBuild);

    // GRCh37 is the build of the allele frequencies; a GRCh38 base is compared in GRCh37 when it can be.
    if (buildA == GenomeBuild::grch38 && buildB == GenomeBuild::grch37 && chains && chains(GenomeBuild::grch38)) {
        AutosomalComparison swapped = compareAutosomal(b, a, chains, maps, progress, frequencies);
        std::swap(swapped.snpsA, swapped.snpsB);
        std::swap(swapped.sexA, swapped.sexB);
        return swapped;
    }

    AutosomalComparer::LiftFunction lift;
    bool matchByName = false;
    std::shared_ptr<const LiftOverChain> chain;
    if (buildA && buildB && *buildA != *buildB) {
        chain = chains ? chains(*buildB) : nullptr;
        if (chain) {
            lift = [chain](int chromosome, std::int64_t position) {
                return chain->lift(std::to_string(chromosome), position);
            };
        } else {
            matchByName = true;
        }
    }

    const GenomeBuild mapBuild = buildA.value_or(GenomeBuild::grch37);
    const std::shared_ptr<const GeneticMap> map = maps ? maps(mapBuild) : nullptr;
    // The frequencies hold GRCh37 positions; a base of unknown build is read as GRCh37, as the map is.
    AutosomalComparer::RareAlleleCounter rareAlleles;
    if (mapBuild != GenomeBuild::grch38 && frequencies)
        if (std::shared_ptr<const AlleleFrequencyTable> table = frequencies())
            rareAlleles = rareAlleleCounter(std::move(table));
    AutosomalComparison result =
        AutosomalComparer::compare(a.url, b.url, lift, matchByName, map.get(), rareAlleles, progress);
    result.build = buildA;
    return result;
}

FileComparisonResult compare(const DNAFileSummary& a, const DNAFileSummary& b, const ProgressFn& progress)
{
    const std::optional<CompareCategory> category = CompareCategory::of(a);
    if (!category || CompareCategory::of(b) != category)
        throw FileStreamingError::invalidFormat(AutosomalComparer::notComparableDetail());
    // Files are read through their paths; no access has to be opened or closed around the comparers.
    switch (*category) {
    case CompareCategory::autosomal:
        return compareAutosomal(a, b, installedChains(), installedMaps(), progress, installedFrequencies());
    case CompareCategory::yVariants: return compareVariants(a, b, progress);
    case CompareCategory::yMatches: return compareMatches(a.url, b.url, progress);
    case CompareCategory::ySTR: {
        YSTRComparison result = YSTRComparer::compare(a.url, b.url);
        if (progress)
            progress(1.0);
        return result;
    }
    case CompareCategory::mtSequence: return compareMt(a.url, b.url, progress);
    case CompareCategory::regions: return compareRegions(a.url, b.url, progress);
    }
    throw FileStreamingError::invalidFormat(AutosomalComparer::notComparableDetail());
}

} // namespace sorvid::ComparisonEngine
