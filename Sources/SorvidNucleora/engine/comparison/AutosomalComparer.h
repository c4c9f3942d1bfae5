#pragma once
// AutosomalComparer: how much DNA two people share. The markers both files measured are paired, each pair
// is classified as sharing no, one or both alleles, the shared segments of the autosomes and of X are
// found (SegmentFinder.h), the centiMorgans the two files could have shown at all are measured, and each
// file's sex is inferred from its X chromosome. A namespace of plain functions without state.
//
// Both forms run synchronously on the caller's background job and check its cancellation: the line
// reader while a file is read (FileStreamingError::cancelled), and the comparer while it pairs and
// before it analyses (TaskCancelled). Neither returns a partial result.

#include "engine/comparison/AutosomalComparison.h"
#include "engine/comparison/GenotypeLoader.h"
#include "engine/comparison/Genotypes.h"
#include "engine/comparison/SegmentFinder.h"
#include "engine/coordinates/LiftOverChain.h"
#include "platform/tasks/Cancellation.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace sorvid {
class GeneticMap;
} // namespace sorvid

namespace sorvid::AutosomalComparer {

/// One marker both files measured: its key and the genotype codes of file A and of file B.
struct MarkerPair {
    MarkerKey key = 0;
    GenotypeCode a = 0;
    GenotypeCode b = 0;

    bool operator==(const MarkerPair&) const = default;
};

/// The number of markers of a segment at which both people carry an allele that is rare in the
/// population, from the marker pairs of the comparison (sorted by key). Given a GRCh37 allele-frequency
/// table, the comparison asks it for every half-identical segment.
using RareAlleleCounter = std::function<int(const std::vector<MarkerPair>& pairs, const IBDSegment& segment)>;

/// Maps a 1-based position of file B's build on chromosome 1 to 23 to file A's build, or gives none.
using LiftFunction = std::function<std::optional<LiftedCoordinate>(int chromosome, std::int64_t position)>;

/// Two variant-only VCFs are filled from each other when both hold at least this many autosomal calls:
/// a genome's variant calls then stand for the whole genome.
constexpr std::int64_t wholeGenomeMinimumCalls = 300'000;
/// Markers are paired by name when fewer pairs than this fraction of the smaller file meet by position.
constexpr std::int64_t nameFallbackDivisor = 20;
/// Cancellation is checked every this many keys while pairing.
constexpr std::size_t pairingCancellationStride = 16'384;

/// The detail of the error for two files that cannot be compared.
QString notComparableDetail();

/// File form. Loads A (progress 0 to 0.4) and then B (0.4 to 0.8) without names and pairs them:
/// - with liftB, B's markers are moved to A's build (a marker that does not lift, lands on another
///   chromosome or outside 1 to 2^32 - 1 is dropped; one on the reverse strand is complemented; of two
///   markers that land on one key the later in key order stands); "liftover";
/// - without it, by position, when at least a twentieth of the smaller file's markers meet; two
///   variant-only VCFs of at least wholeGenomeMinimumCalls each are first filled from each other
///   (fillReference), "wholeGenomeVCF"; otherwise "position";
/// - by name (both files read again with names) when matchByName is set, or without liftB when fewer
///   than a twentieth meet by position; "name".
/// Two VCFs that are not filled and of which neither holds a homozygous-reference call would show no
/// opposite homozygotes at all; they fail with FileStreamingError::invalidFormat and the detail
/// "Diese Dateien sind nicht vergleichbar.". geneticMap (of A's build) may be null. With rareAlleles,
/// every half-identical segment gets its rareSharedAlleles from it; without, every segment keeps none.
AutosomalComparison compare(const std::filesystem::path& fileA, const std::filesystem::path& fileB,
                            const LiftFunction& liftB, bool matchByName, const GeneticMap* geneticMap,
                            const RareAlleleCounter& rareAlleles, const ProgressFn& progress);

/// In-memory form, for maps already in one build: pairs by position, reports no progress.
AutosomalComparison compare(const Genotypes& a, const Genotypes& b, MarkerPairing matchedBy,
                            const GeneticMap* geneticMap);

/// What two maps of one build paired by position need before they are compared: nothing (asLoaded, any
/// pair with a chip file), filling from each other (filled: two variant-only maps of at least
/// wholeGenomeMinimumCalls autosomal calls each, of which at least a twentieth of the smaller meet), or
/// nothing can be compared (refused: two variant-only maps that are not filled and of which neither holds
/// a homozygous-reference call, since they could show no opposite homozygotes). pairs is the number of
/// markers both maps hold; the file form decides by the same rule.
enum class VariantOnlyRule { asLoaded, filled, refused };
VariantOnlyRule variantOnlyRule(const Genotypes& a, const Genotypes& b, std::size_t pairs);

/// The in-memory comparison under that rule: filled copies of both maps are compared ("wholeGenomeVCF"),
/// refused maps fail with FileStreamingError::invalidFormat and notComparableDetail(), the rest pair as
/// they are ("position").
AutosomalComparison compareByPosition(const Genotypes& a, const Genotypes& b, const GeneticMap* geneticMap);
/// Pairs form, for markers paired by the caller (by position, after a lift-over or by name): classifies
/// and analyses them as the other forms do; counts are the two files' marker counts. Reports no progress
/// and leaves the sexes unknown.
AutosomalComparison compare(std::vector<MarkerPair> pairs, std::int64_t countA, std::int64_t countB,
                            MarkerPairing matchedBy, const GeneticMap* geneticMap);

/// The markers of both maps by key, in key order.
std::vector<MarkerPair> pairByPosition(const GenotypeMap& a, const GenotypeMap& b);

/// The markers of both name maps by name: (A's key, A's code, B's code), in name order.
std::vector<MarkerPair> pairByName(const NameMap& a, const NameMap& b);

/// B's map moved through lift; see the file form.
GenotypeMap liftedPositions(const GenotypeMap& map, const LiftFunction& lift);

/// The identity-by-state class of two genotypes: 2 when equal, 1 when they share a base, 0 when both
/// are homozygous for different bases; none when no base is shared and one is heterozygous (A/C against
/// G/T), which cannot happen between true genotypes of one site.
std::optional<std::uint8_t> identityByState(GenotypeCode a, GenotypeCode b);

/// The sex a file's X counters show: unknown below minimumXMarkers markers; male below a heterozygous
/// share of maleHeterozygousShare, female above femaleHeterozygousShare, unknown between (inclusive).
constexpr std::int64_t minimumXMarkers = 500;
constexpr double maleHeterozygousShare = 0.03;
constexpr double femaleHeterozygousShare = 0.08;
InferredSex inferSex(std::int64_t xCount, std::int64_t xHeterozygous);

/// The centiMorgans between neighbouring markers of every list, summed over gaps of at most
/// maximumMarkerGap; map may be null.
double comparableCentiMorgans(const ChromosomeStates& lists, const GeneticMap* map);

} // namespace sorvid::AutosomalComparer
