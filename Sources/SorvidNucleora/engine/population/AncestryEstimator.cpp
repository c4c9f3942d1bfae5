#include "engine/population/AncestryEstimator.h"

#include <algorithm>
#include <cmath>

namespace sorvid::AncestryEstimator {

namespace {

using Proportions = std::array<double, superPopulationCount>;

/// Likelihood terms multiplied before one logarithm is taken. Each term is at least 1e-6 (p lies in
/// [0.001, 0.999]), so a product of 32 stays far above the smallest double.
constexpr int termsPerLogarithm = 32;
/// Halvings of an extrapolation step before the plain double EM update is taken instead.
constexpr int largestStepHalvings = 30;

constexpr std::uint64_t firstNonAutosomalKey = std::uint64_t(23) << 32;

/// The observations with their frequencies clamped once, one array per population.
struct Prepared {
    std::array<std::vector<double>, superPopulationCount> frequencies;
    std::vector<double> altCounts;
};

Prepared prepare(const std::vector<Observation>& observations)
{
    Prepared prepared;
    for (auto& column : prepared.frequencies)
        column.reserve(observations.size());
    prepared.altCounts.reserve(observations.size());
    for (const Observation& observation : observations) {
        for (std::size_t j = 0; j < superPopulationCount; ++j) {
            double f = observation.frequencies[j];
            if (!(f > lowestFrequency)) // also takes NaN to the bound
                f = lowestFrequency;
            if (f > highestFrequency)
                f = highestFrequency;
            prepared.frequencies[j].push_back(f);
        }
        prepared.altCounts.push_back(double(observation.altCount));
    }
    return prepared;
}

struct Update {
    Proportions next{};
    double logLikelihood = 0; ///< of the proportions the update started from
    bool valid = false;
};

/// One EM update from q: each of the k ALT copies of a marker is shared among the populations in
/// proportion to q_j f_j, each of the 2 - k REF copies in proportion to q_j (1 - f_j); the new q is the
/// average share per copy.
Update emUpdate(const Prepared& data, const Proportions& q)
{
    const double* f0 = data.frequencies[0].data();
    const double* f1 = data.frequencies[1].data();
    const double* f2 = data.frequencies[2].data();
    const double* f3 = data.frequencies[3].data();
    const double* f4 = data.frequencies[4].data();
    const double* k = data.altCounts.data();
    const std::size_t n = data.altCounts.size();
    Proportions counts{};
    double logSum = 0;
    double product = 1;
    int terms = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double p = ((((0 + q[0] * f0[i]) + q[1] * f1[i]) + q[2] * f2[i]) + q[3] * f3[i]) + q[4] * f4[i];
        const double alt = k[i] / p;
        const double ref = (2 - k[i]) / (1 - p);
        counts[0] += q[0] * (alt * f0[i] + ref * (1 - f0[i]));
        counts[1] += q[1] * (alt * f1[i] + ref * (1 - f1[i]));
        counts[2] += q[2] * (alt * f2[i] + ref * (1 - f2[i]));
        counts[3] += q[3] * (alt * f3[i] + ref * (1 - f3[i]));
        counts[4] += q[4] * (alt * f4[i] + ref * (1 - f4[i]));
        // p^k (1 - p)^(2 - k), k in {0, 1, 2}
        product *= (k[i] >= 1 ? p : 1 - p) * (k[i] >= 2 ? p : 1 - p);
        if (++terms == termsPerLogarithm) {
            logSum += std::log(product);
            product = 1;
            terms = 0;
        }
    }
    logSum += std::log(product);
    Update update;
    double total = 0;
    for (const double count : counts)
        total += count;
    if (!(total > 0) || !std::isfinite(total))
        return update;
    for (std::size_t j = 0; j < superPopulationCount; ++j)
        update.next[j] = counts[j] / total;
    update.logLikelihood = logSum;
    update.valid = true;
    return update;
}

double largestChange(const Proportions& a, const Proportions& b)
{
    double change = 0;
    for (std::size_t j = 0; j < superPopulationCount; ++j)
        change = std::max(change, std::abs(a[j] - b[j]));
    return change;
}

double norm(const Proportions& v)
{
    double sum = 0;
    for (const double x : v)
        sum += x * x;
    return std::sqrt(sum);
}

/// The squared-extrapolation point q - 2 a r + a^2 v for the two EM updates q -> q1 -> q2, with the step a
/// halved towards -1 until every proportion is positive; none when only the plain double update q2 (a = -1)
/// remains. A proportion is never set to exactly 0: EM could not move it off again.
std::optional<Proportions> extrapolate(const Proportions& q, const Proportions& q1, const Proportions& q2)
{
    Proportions r{}, v{};
    for (std::size_t j = 0; j < superPopulationCount; ++j) {
        r[j] = q1[j] - q[j];
        v[j] = q2[j] - 2 * q1[j] + q[j];
    }
    const double vn = norm(v);
    if (!(vn > 0))
        return std::nullopt;
    double alpha = std::min(-norm(r) / vn, -1.0);
    for (int halving = 0; halving < largestStepHalvings && alpha < -1.0001; ++halving) {
        Proportions x{};
        bool inside = true;
        for (std::size_t j = 0; j < superPopulationCount; ++j) {
            x[j] = q[j] - 2 * alpha * r[j] + alpha * alpha * v[j];
            inside = inside && x[j] > 0 && std::isfinite(x[j]);
        }
        if (inside)
            return x;
        alpha = (alpha - 1) / 2;
    }
    return std::nullopt;
}

} // namespace

bool isPalindromic(char first, char second)
{
    return (first == 'A' && second == 'T') || (first == 'T' && second == 'A') || (first == 'C' && second == 'G')
        || (first == 'G' && second == 'C');
}

std::vector<Observation> observations(std::span<const std::uint64_t> keys, std::span<const std::uint16_t> codes,
                                      GenomeBuild keysBuild, const AlleleFrequencyTable& table, int limit)
{
    std::vector<Observation> result;
    if (keysBuild != GenomeBuild::grch37 || codes.size() != keys.size())
        return result;
    // Keys ascend, so the autosomes are the keys before chromosome 23.
    const auto autosomal = std::size_t(std::lower_bound(keys.begin(), keys.end(), firstNonAutosomalKey) - keys.begin());
    if (autosomal == 0)
        return result;
    const std::size_t stride = std::max<std::size_t>(1, autosomal / std::size_t(std::max(1, limit)));
    result.reserve(std::min(autosomal, autosomal / stride + 1));
    for (std::size_t i = 0; i < autosomal; i += stride) {
        const std::uint64_t key = keys[i];
        const auto site = table.site(int(key >> 32), std::int64_t(key & 0xFFFFFFFFu));
        if (!site || isPalindromic(site->ref, site->alt))
            continue;
        const char high = char(codes[i] >> 8);
        const char low = char(codes[i] & 0xFF);
        if ((high != site->ref && high != site->alt) || (low != site->ref && low != site->alt))
            continue;
        Observation observation;
        observation.altCount = int(high == site->alt) + int(low == site->alt);
        for (std::size_t j = 0; j < superPopulationCount; ++j)
            observation.frequencies[j] = site->frequencies[j + 1];
        result.push_back(observation);
    }
    return result;
}

std::optional<AncestryEstimate> estimate(const std::vector<Observation>& observations, int rounds)
{
    if (observations.size() < fewestObservations)
        return std::nullopt;
    Proportions q;
    q.fill(1.0 / superPopulationCount);
    if (rounds > 0) {
        const Prepared data = prepare(observations);
        int used = 0;
        // Each pass: two EM updates, each checked against the stop rule and the round budget, then one
        // update from the extrapolated point when that point is no worse than where the pass began.
        for (;;) {
            const Update first = emUpdate(data, q);
            ++used;
            if (!first.valid)
                return std::nullopt;
            if (largestChange(first.next, q) < convergenceChange || used >= rounds) {
                q = first.next;
                break;
            }
            const Update second = emUpdate(data, first.next);
            ++used;
            if (!second.valid)
                return std::nullopt;
            if (largestChange(second.next, first.next) < convergenceChange || used >= rounds) {
                q = second.next;
                break;
            }
            const auto jump = extrapolate(q, first.next, second.next);
            if (!jump) {
                q = second.next;
                continue;
            }
            const Update third = emUpdate(data, *jump);
            ++used;
            q = third.valid && third.logLikelihood >= first.logLikelihood ? third.next : second.next;
            if (used >= rounds)
                break;
        }
    }
    AncestryEstimate result;
    result.proportions = q;
    result.markersUsed = int(observations.size());
    return result;
}

} // namespace sorvid::AncestryEstimator
