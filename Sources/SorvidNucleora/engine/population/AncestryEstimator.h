#pragma once
// AncestryEstimator: which mixture of the five super-populations best explains one person's autosomal
// genotypes. A supervised admixture model: the population allele frequencies are fixed (the allele-
// frequency table), the mixture proportions q are unknown, and q maximises the likelihood
//   prod over markers of p^k (1 - p)^(2 - k),  p = sum_j q_j f_j,
// where k is the number of ALT copies the person carries and f_j the ALT frequency in population j.
// The likelihood is log-concave in q, so the optimum is one point of the simplex; it is found by
// expectation-maximisation, accelerated by squared extrapolation (a step along the path of two EM
// updates, kept only while it stays inside the simplex and does not lower the likelihood), and the run
// ends only when one plain EM update moves no proportion by convergenceChange or more. Plain EM needs
// thousands of rounds there near a boundary; stopping it early leaves weight on the wrong populations.
//
// Genotypes come as marker keys (chromosome << 32 | 1-based position; X = 23) in ascending order with
// their genotype codes (two ASCII bases, the smaller in the high byte), as the genotype maps hold them.

#include "engine/coordinates/GenomeBuild.h"
#include "engine/population/AlleleFrequencyTable.h"
#include "engine/population/SuperPopulation.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sorvid {

struct AncestryEstimate {
    /// By raw value of SuperPopulation; the five sum to 1 up to rounding.
    std::array<double, superPopulationCount> proportions{};
    /// Observations the estimate was computed from, informative or not.
    int markersUsed = 0;

    double proportion(SuperPopulation population) const { return proportions[std::size_t(rawValue(population))]; }
    bool operator==(const AncestryEstimate&) const = default;
};

namespace AncestryEstimator {

struct Observation {
    int altCount = 0; ///< 0, 1 or 2 copies of the site's ALT allele
    std::array<double, superPopulationCount> frequencies{}; ///< ALT frequency in AFR, AMR, EAS, EUR, SAS
};

/// Fewer observations give no estimate.
inline constexpr std::size_t fewestObservations = 1000;
/// Frequencies are held inside [lowestFrequency, highestFrequency], so that every allele keeps a small
/// probability under every population and no single marker can exclude one.
inline constexpr double lowestFrequency = 0.001;
inline constexpr double highestFrequency = 0.999;
/// The run ends when one EM update moves no proportion by this much.
inline constexpr double convergenceChange = 1e-6;
/// Rounds enough for convergence from any start on a chip kit (the accelerated run needs a few hundred
/// EM updates at most); a cap, not a target.
inline constexpr int convergenceRounds = 100'000;
/// Markers visited of a kit: a kit with more is thinned in whole strides.
inline constexpr int observationLimit = 200'000;

/// {A, T} or {C, G} in either order (upper-case ASCII): such sites read the same on both strands and
/// cannot be oriented. Equal bases are not palindromic.
bool isPalindromic(char first, char second);

/// The observations of a person's genotypes. Only autosomes are used (never X); with more than
/// 2 * limit - 1 autosomal markers every stride-th is visited, stride = count / limit. A visited marker is
/// kept when the table has a site there that is not palindromic and both genotype bases are the site's
/// REF or ALT (no strand flipping: an opposite-strand call, a no-call or a third base is skipped).
/// The table holds GRCh37 positions: keys of any other build give no observations, never a lookup at a
/// wrong place. keys ascending; codes[i] belongs to keys[i]; limit at least 1.
std::vector<Observation> observations(std::span<const std::uint64_t> keys, std::span<const std::uint16_t> codes,
                                      GenomeBuild keysBuild, const AlleleFrequencyTable& table,
                                      int limit = observationLimit);

/// The maximum-likelihood proportions, from (0.2, ..., 0.2), after at most rounds EM updates (0 returns
/// the start). None for fewer than fewestObservations observations or a degenerate likelihood.
std::optional<AncestryEstimate> estimate(const std::vector<Observation>& observations, int rounds = convergenceRounds);

} // namespace AncestryEstimator

} // namespace sorvid
