#pragma once
// MultiComparisonEngine: the autosomal raw data of 2 to 12 people compared in one run. Every file is read
// once, brought to GRCh37 autosome positions (GRCh38 files through the lift-over chain), every pair is
// compared by position with the pairwise comparer, and every trio's triangulation candidates are found:
// stretches all three pairs share half-identically on which the three also carry a common base at each
// marker all three hold, and are all heterozygous often enough, all along, to carry one haplotype
// between them. A namespace of plain functions without state; it runs synchronously on the caller's
// background job and checks its cancellation (TaskCancelled) between steps, the file readers while they
// read (FileStreamingError::cancelled). Nothing partial is returned.
//
// Variant-only VCFs follow the rule of the pairwise comparison (AutosomalComparer::variantOnlyRule) in
// every pair and every trio: two whole-genome VCFs are filled from each other, two that cannot be filled
// and hold no reference call stop the run with "multi.notComparable".

#include "engine/comparison/ComparisonEngine.h"
#include "engine/comparison/Genotypes.h"
#include "engine/multicomparison/MultiComparison.h"

#include <functional>
#include <memory>

namespace sorvid {
class GeneticMap;
}

namespace sorvid::MultiComparisonEngine {

constexpr std::size_t minimumPeople = 2;
constexpr std::size_t maximumPeople = 12;

/// Thresholds of a joint segment: as for a half-identical pair segment, but any marker all three carry
/// without a common base ends a run at once.
constexpr int jointMinimumSNPs = 200;
constexpr double jointMinimumCM = 7.0;

/// A common base alone cannot tell one haplotype carried by all three from three pairs that each share
/// a different one (A = h1/h3, B = h1/h2, C = h2/h3): with two alleles a marker, two of the three copies
/// always agree. Three carriers of one haplotype are all heterozygous wherever their other copies all
/// carry the other allele, at about f(1-f)^3 + (1-f)f^3 of the markers for allele frequency f (1 % at
/// f = 0.01, 4 % at 0.05, over 10 % from 0.2 to 0.8); the three pairs never are, bar miscalls, which make
/// a few per thousand of the markers so at most. A run may hold both, one after the other, as where a
/// parent's two children go from carrying one of the parent's copies to carrying one each. So a run is
/// cut to its first and last marker with all three heterozygous, and split where this many of its
/// markers in a row have none, which a given stretch as long where all three carry one haplotype does
/// with a chance of about 3e-12 at f = 0.5 and 2e-4 at f = 0.05. The piece is then judged as a run is,
/// and also needs this share of its markers (per thousand), and at least this many, with all three
/// heterozygous.
constexpr int jointMaximumWithoutAllHeterozygous = 200;
constexpr int jointMinimumAllHeterozygousPerMille = 20;
constexpr int jointMinimumAllHeterozygous = 8;

/// Cancellation is checked every this many markers while normalising and walking.
constexpr std::size_t cancellationStride = 16'384;

using ProgressCallback = std::function<void(const MultiProgress& progress)>;

/// Validates, reads and normalises every participant, then analyses them. Fails with
/// MultiComparisonError ("multi.countError", "multi.duplicate", "multi.noData" with the file name,
/// "multi.missingChain", "multi.notComparable" with the two file names), the readers' errors unchanged,
/// and TaskCancelled. geneticMap (GRCh37) may be null: cM then come from the flat rates.
///
/// The files are read, and the pairs and trios compared, side by side on the task pool with this job's
/// stop token (threads at once; 0: as many as the pool has). The result, the failure and the progress
/// of the pairs and trios are those of a run on one thread: every step writes only its own place in the
/// result, and of several failures the one of the earliest participant, pair or trio is thrown. Progress
/// is reported on the calling thread only and never goes back.
MultiComparisonResult compare(const std::vector<MultiParticipant>& participants,
                              const ComparisonEngine::ChainProvider& chains,
                              std::shared_ptr<const GeneticMap> geneticMap, const ProgressCallback& progress,
                              std::size_t threads = 0);

/// The genotypes moved to GRCh37 autosomes: from GRCh38 through the chain of chains(grch38) (none:
/// "multi.missingChain"); X and other chromosomes, markers that do not lift, lift to another chromosome
/// or beyond the chromosome's GRCh37 length are dropped, reverse-strand markers complemented, and a GRCh37
/// position that two markers reach is dropped entirely. A VCF's listed sites move the same way and its
/// variant-only flag and reference calls stay, so the pairs can apply the variant-only rule.
AutosomalComparer::Genotypes normalize(const AutosomalComparer::Genotypes& genotypes, GenomeBuild build,
                                       const ComparisonEngine::ChainProvider& chains);
/// The same, reusing the arrays of genotypes where no chain is needed.
AutosomalComparer::Genotypes normalize(AutosomalComparer::Genotypes&& genotypes, GenomeBuild build,
                                       const ComparisonEngine::ChainProvider& chains);

/// Pairs and trios of normalised genotypes, one per participant in the same order.
MultiComparisonResult analyze(const std::vector<MultiParticipant>& participants,
                              const std::vector<AutosomalComparer::Genotypes>& genotypes, const GeneticMap* geneticMap,
                              const ProgressCallback& progress, std::size_t threads = 0);

/// The overlaps of two segment lists ordered by chromosome and start that are longer than one base, in
/// the same order; snps and cM are 0.
std::vector<IBDSegment> intersect(const std::vector<IBDSegment>& a, const std::vector<IBDSegment>& b);

/// One bit per base of a code: A 1, C 2, G 4, T 8; other bytes none.
std::uint8_t alleleMask(GenotypeCode code);

/// The joint segments of one candidate, walking the ascending keys (those of the trio member with the
/// fewest markers): a marker one map lacks is skipped, one that all three carry without a common base
/// ends a run, as does a gap of more than 1,000,000 bp. Each run is cut to the pieces that reach from
/// one marker at which all three are heterozygous to another without jointMaximumWithoutAllHeterozygous
/// markers in a row that are not. A piece of at least jointMinimumSNPs markers, jointMinimumCM, a span
/// of 1 and 20 markers per Mb, whose markers include enough at which all three are heterozygous
/// (jointMinimumAllHeterozygous, jointMinimumAllHeterozygousPerMille), becomes a segment with the
/// piece's ends, markers and cM. map may be null.
std::vector<IBDSegment> jointSegments(const IBDSegment& candidate, const std::vector<MarkerKey>& keys,
                                      const AutosomalComparer::GenotypeMap& a, const AutosomalComparer::GenotypeMap& b,
                                      const AutosomalComparer::GenotypeMap& c, const GeneticMap* map);

} // namespace sorvid::MultiComparisonEngine
