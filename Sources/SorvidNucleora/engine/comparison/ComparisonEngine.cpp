#include "engine/comparison/ComparisonEngine.h"

#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverChain.h"
#include "engine/coordinates/LiftOverStore.h"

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

AutosomalComparison compareAutosomal(const DNAFileSummary& a, const DNAFileSummary& b, const ChainProvider& chains,
                                     const MapProvider& maps, const ProgressFn& progress)
{
    const std::optional<GenomeBuild> buildA = GenomeBuilds::from(a.provenance.referenceBuild);
    const std::optional<GenomeBuild> buildB = GenomeBuilds::from(b.provenance.referenceBuild);

    // GRCh37 is the build of the allele frequencies; a GRCh38 base is compared in GRCh37 when it can be.
    if (buildA == GenomeBuild::grch38 && buildB == GenomeBuild::grch37 && chains && chains(GenomeBuild::grch38)) {
        AutosomalComparison swapped = compareAutosomal(b, a, chains, maps, progress);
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
    AutosomalComparison result = AutosomalComparer::compare(a.url, b.url, lift, matchByName, map.get(), {}, progress);
    result.build = buildA;
    return result;
}

} // namespace sorvid::ComparisonEngine
