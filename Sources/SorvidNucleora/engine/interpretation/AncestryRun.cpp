#include "engine/interpretation/AncestryRun.h"

#include "engine/comparison/AutosomalComparer.h"
#include "engine/comparison/GenotypeLoader.h"
#include "engine/coordinates/GenomeBuild.h"
#include "engine/foundation/MarkerKey.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/tasks/Cancellation.h"

#include <algorithm>
#include <array>
#include <limits>

namespace sorvid::AncestryRun {

namespace {

using AutosomalComparer::Genotypes;

constexpr int autosomes = 22;

/// The calls of a whole-genome variant-only VCF at the table's autosomal sites, thinned evenly to about
/// the estimator's limit: the file's own call where it has one, REF/REF where the file lists nothing
/// inside its covered stretch of the chromosome, nothing where it lists a site without a usable call.
void completedCalls(const Genotypes& genotypes, const AlleleFrequencyTable& table, std::vector<MarkerKey>& keys,
                    std::vector<GenotypeCode>& codes)
{
    // The first and last called position of each autosome; a chromosome without calls is not covered.
    std::array<std::int64_t, autosomes + 1> first, last;
    first.fill(std::numeric_limits<std::int64_t>::max());
    last.fill(0);
    for (const MarkerKey key : genotypes.byPosition.keys) {
        const int chromosome = keyChromosome(key);
        if (chromosome < 1 || chromosome > autosomes)
            continue;
        first[std::size_t(chromosome)] = std::min(first[std::size_t(chromosome)], keyPosition(key));
        last[std::size_t(chromosome)] = std::max(last[std::size_t(chromosome)], keyPosition(key));
    }
    std::int64_t sites = 0;
    for (int chromosome = 1; chromosome <= autosomes; ++chromosome)
        sites += table.offsets()[std::size_t(chromosome - 1)].count;
    const std::int64_t stride = std::max<std::int64_t>(1, sites / AncestryEstimator::observationLimit);
    keys.reserve(std::size_t(sites / stride + 1));
    codes.reserve(std::size_t(sites / stride + 1));
    // The stride runs on across chromosome boundaries, so that the thinning is even over the genome.
    std::int64_t skip = 0;
    for (int chromosome = 1; chromosome <= autosomes; ++chromosome) {
        const std::uint32_t count = table.offsets()[std::size_t(chromosome - 1)].count;
        std::int64_t index = skip;
        for (; index < count; index += stride) {
            const std::uint32_t position = table.position(chromosome, std::uint32_t(index));
            if (position < first[std::size_t(chromosome)] || position > last[std::size_t(chromosome)])
                continue;
            const MarkerKey key = (MarkerKey(chromosome) << 32) | position;
            if (const auto code = genotypes.byPosition.find(key)) {
                keys.push_back(key);
                codes.push_back(*code);
            } else if (!genotypes.sites.contains(key)) {
                const auto site = table.site(chromosome, position);
                keys.push_back(key);
                codes.push_back(makeGenotypeCode(site->ref, site->ref));
            }
        }
        skip = index - count;
        throwIfCancelled();
    }
}

} // namespace

BuildFit buildFit(const std::optional<QString>& label)
{
    if (!label || label->trimmed().isEmpty())
        return BuildFit::grch37;
    const std::optional<GenomeBuild> build = GenomeBuilds::from(label);
    if (!build)
        return BuildFit::otherAssembly;
    return *build == GenomeBuild::grch38 ? BuildFit::grch38 : BuildFit::grch37;
}

Finding estimate(const Genotypes& genotypes, const AlleleFrequencyTable& table)
{
    Finding finding;
    const bool listsOnlyVariants = genotypes.isVariantOnly && genotypes.referenceCalls == 0;
    if (!listsOnlyVariants) {
        const auto& calls = genotypes.byPosition;
        finding.estimate = AncestryEstimator::estimate(
            AncestryEstimator::observations(calls.keys, calls.codes, GenomeBuild::grch37, table));
    } else if (genotypes.count >= AutosomalComparer::wholeGenomeMinimumCalls) {
        std::vector<MarkerKey> keys;
        std::vector<GenotypeCode> codes;
        completedCalls(genotypes, table, keys, codes);
        finding.estimate =
            AncestryEstimator::estimate(AncestryEstimator::observations(keys, codes, GenomeBuild::grch37, table));
    } else {
        finding.partialVariantList = true;
    }
    return finding;
}

Finding estimate(const std::filesystem::path& file, const AlleleFrequencyTable& table)
{
    const Genotypes genotypes = AutosomalComparer::load(file, false, {});
    throwIfCancelled();
    return estimate(genotypes, table);
}

Finding withInstalledTable(const std::filesystem::path& file)
{
    const std::shared_ptr<const AlleleFrequencyTable> table = AlleleFrequencyStore::shared().table();
    if (!table)
        return {.tableMissing = true};
    return estimate(file, *table);
}

} // namespace sorvid::AncestryRun
