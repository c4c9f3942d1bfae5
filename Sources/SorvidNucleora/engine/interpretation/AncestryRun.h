#pragma once
// AncestryRun: the continental ancestry estimate of one raw-data file, as the ancestry card and the probe
// make it. The file's genotypes come from the one genotype loader (engine/comparison/GenotypeLoader.h),
// their observations from the allele-frequency table's sites, and the estimate is run to convergence
// (AncestryEstimator). Plain functions without state; they block on the file and belong in background
// work.
//
// The table holds GRCh37 positions, so the build a file's label names decides whether it can be
// estimated at all: a position of another assembly would be looked up at a wrong site and give a
// confident, wrong mixture.
//
// A VCF may list only the sites where the person differs from the reference. Estimated from those alone,
// every marker would carry its ALT allele and the mixture would lean to whichever group has the higher
// ALT frequencies. A whole-genome VCF of that kind (at least wholeGenomeMinimumCalls autosomal calls, no
// reference calls) is therefore read as homozygous for the reference at every table site it does not
// list, inside the stretch of each chromosome that it covers; a site it lists without a usable call stays
// unknown. A shorter variant-only VCF cannot be estimated.

#include "engine/population/AlleleFrequencyTable.h"
#include "engine/population/AncestryEstimator.h"

#include <QString>

#include <filesystem>
#include <optional>

namespace sorvid::AutosomalComparer {
struct Genotypes;
}

namespace sorvid::AncestryRun {

/// What a file's build label means for the GRCh37 table.
enum class BuildFit {
    grch37, ///< positions in GRCh37: estimated
    grch38, ///< positions in GRCh38: refused
    otherAssembly, ///< Build 36, T2T or a label that names no build we know: refused
};

/// No label reads as GRCh37 (chip files of several vendors name none); a label of GRCh37 or GRCh38 reads
/// as that build; every other label names another assembly.
BuildFit buildFit(const std::optional<QString>& label);

/// The result of one run for a file whose positions are GRCh37.
struct Finding {
    /// The store gave no table: it is not installed, or its file cannot be read or decoded.
    bool tableMissing = false;
    /// A VCF that lists only variants, too few of them to stand for a whole genome.
    bool partialVariantList = false;
    /// None with a table: too few markers matched (or the file is a partial variant list).
    std::optional<AncestryEstimate> estimate;
};

/// The estimate from loaded genotypes: a chip table's calls, or a VCF's as described above, thinned to
/// AncestryEstimator::observationLimit markers, at the table's orientable sites.
Finding estimate(const AutosomalComparer::Genotypes& genotypes, const AlleleFrequencyTable& table);

/// Loads the file (chip table or VCF) and estimates it. Throws the loader's errors (FileStreamingError)
/// and TaskCancelled.
Finding estimate(const std::filesystem::path& file, const AlleleFrequencyTable& table);

/// estimate() with the table of AlleleFrequencyStore, fetched here so that a first decode happens off the
/// main thread.
Finding withInstalledTable(const std::filesystem::path& file);

} // namespace sorvid::AncestryRun
