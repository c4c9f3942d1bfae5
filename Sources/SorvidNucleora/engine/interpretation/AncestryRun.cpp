#include "engine/interpretation/AncestryRun.h"

#include "engine/comparison/GenotypeLoader.h"
#include "engine/coordinates/GenomeBuild.h"
#include "engine/population/AlleleFrequencyStore.h"

namespace sorvid::AncestryRun {

BuildFit buildFit(const std::optional<QString>& label)
{
    if (!label || label->trimmed().isEmpty())
        return BuildFit::grch37;
    const std::optional<GenomeBuild> build = GenomeBuilds::from(label);
    if (!build)
        return BuildFit::otherAssembly;
    return *build == GenomeBuild::grch38 ? BuildFit::grch38 : BuildFit::grch37;
}

std::optional<AncestryEstimate> estimate(const std::filesystem::path& file, const AlleleFrequencyTable& table)
{
    const AutosomalComparer::Genotypes genotypes = AutosomalComparer::load(file, false, {});
    throwIfCancelled();
    const auto& calls = genotypes.byPosition;
    return AncestryEstimator::estimate(
        AncestryEstimator::observations(calls.keys, calls.codes, GenomeBuild::grch37, table));
}

Finding withInstalledTable(const std::filesystem::path& file)
{
    const std::shared_ptr<const AlleleFrequencyTable> table = AlleleFrequencyStore::shared().table();
    if (!table)
        return {true, std::nullopt};
    return {false, estimate(file, *table)};
}

} // namespace sorvid::AncestryRun
