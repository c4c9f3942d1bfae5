#include "PopulationFixtures.h"
#include "engine/population/AncestryEstimator.h"
#include "engine/population/RareAlleleScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace sorvid;
using AncestryEstimator::Observation;
using test::SimulatedPanel;
using test::siteLine;
using test::tableOf;

namespace {

std::uint64_t key(int chromosome, std::int64_t position)
{
    return (std::uint64_t(chromosome) << 32) | std::uint64_t(position);
}

std::uint16_t code(char a, char b)
{
    const auto x = std::uint8_t(a), y = std::uint8_t(b);
    return x <= y ? std::uint16_t((x << 8) | y) : std::uint16_t((y << 8) | x);
}

std::vector<Observation> repeated(int count, int altCount, std::array<double, 5> frequencies)
{
    return std::vector<Observation>(std::size_t(count), Observation{altCount, frequencies});
}

} // namespace

TEST(AncestryEstimator, RecoversTheMixtureAGenomeWasDrawnFrom)
{
    SimulatedPanel panel(150'000);
    const AlleleFrequencyTable table = tableOf(panel.lines());
    struct Case {
        const char* name;
        std::array<double, 5> mixture; // AFR, AMR, EAS, EUR, SAS
    };
    const Case cases[] = {
        {"70 % Europe, 30 % Africa", {0.3, 0, 0, 0.7, 0}},
        {"Europe alone", {0, 0, 0, 1, 0}},
        {"East and South Asia", {0, 0, 0.5, 0, 0.5}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> keys;
        std::vector<std::uint16_t> codes;
        panel.draw(c.mixture, keys, codes);
        const auto observations = AncestryEstimator::observations(keys, codes, GenomeBuild::grch37, table);
        // 150,000 markers are below twice the limit: every one with a site is visited.
        EXPECT_EQ(std::int64_t(observations.size()), table.siteCount()) << c.name;
        const auto estimate = AncestryEstimator::estimate(observations);
        ASSERT_TRUE(estimate) << c.name;
        double sum = 0;
        for (std::size_t j = 0; j < 5; ++j) {
            EXPECT_NEAR(estimate->proportions[j], c.mixture[j], 0.02) << c.name << ", population " << j;
            sum += estimate->proportions[j];
        }
        EXPECT_NEAR(sum, 1.0, 1e-9);
        EXPECT_EQ(estimate->markersUsed, int(observations.size()));
    }
}

TEST(AncestryEstimator, ReachesTheOptimumThatPlainEMApproachesSlowly)
{
    SimulatedPanel panel(3'000, 7);
    const AlleleFrequencyTable table = tableOf(panel.lines());
    std::vector<std::uint64_t> keys;
    std::vector<std::uint16_t> codes;
    panel.draw({0.05, 0.15, 0, 0.8, 0}, keys, codes);
    const auto observations = AncestryEstimator::observations(keys, codes, GenomeBuild::grch37, table);

    // Plain EM as the model defines it, run far past the point where its steps fall below 1e-6.
    std::array<double, 5> q = {0.2, 0.2, 0.2, 0.2, 0.2};
    for (int round = 0; round < 50'000; ++round) {
        std::array<double, 5> counts{};
        for (const Observation& o : observations) {
            std::array<double, 5> f{};
            double p = 0;
            for (std::size_t j = 0; j < 5; ++j) {
                f[j] = std::min(std::max(o.frequencies[j], 0.001), 0.999);
                p += q[j] * f[j];
            }
            for (std::size_t j = 0; j < 5; ++j)
                counts[j] += q[j] * o.altCount * f[j] / p + (2 - o.altCount) * q[j] * (1 - f[j]) / (1 - p);
        }
        double change = 0;
        for (std::size_t j = 0; j < 5; ++j) {
            const double next = counts[j] / (2.0 * double(observations.size()));
            change = std::max(change, std::abs(next - q[j]));
            q[j] = next;
        }
        if (change < 1e-11)
            break;
    }
    const auto estimate = AncestryEstimator::estimate(observations);
    ASSERT_TRUE(estimate);
    for (std::size_t j = 0; j < 5; ++j)
        EXPECT_NEAR(estimate->proportions[j], q[j], 2e-3) << j;
}

TEST(AncestryEstimator, NeedsAThousandObservationsAndKeepsEveryPopulationPossible)
{
    const std::array<double, 5> africanAllele = {0.9, 0.1, 0.1, 0.1, 0.1};
    EXPECT_FALSE(AncestryEstimator::estimate(repeated(999, 2, africanAllele)));

    const auto african = AncestryEstimator::estimate(repeated(1000, 2, africanAllele));
    ASSERT_TRUE(african);
    EXPECT_GT(african->proportion(SuperPopulation::afr), 0.99);
    EXPECT_EQ(african->markersUsed, 1000);

    const auto start = AncestryEstimator::estimate(repeated(1000, 2, africanAllele), 0);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->proportions, (std::array<double, 5>{0.2, 0.2, 0.2, 0.2, 0.2}));
    EXPECT_EQ(start->markersUsed, 1000);

    // One round is one EM update: each ALT copy is shared among the populations as q_j f_j.
    const auto one = AncestryEstimator::estimate(repeated(1000, 2, africanAllele), 1);
    ASSERT_TRUE(one);
    EXPECT_NEAR(one->proportion(SuperPopulation::afr), 0.9 / 1.3, 1e-12);

    // Frequencies of exactly 0 and 1 are held at 0.001 and 0.999: an allele that a population is said
    // never to carry lowers its share but leaves the estimate defined.
    auto observations = repeated(1000, 1, {0.0, 1.0, 0.5, 0.5, 0.5});
    const auto bounded = AncestryEstimator::estimate(observations);
    ASSERT_TRUE(bounded);
    for (const double share : bounded->proportions)
        EXPECT_TRUE(std::isfinite(share));
}

TEST(AncestryEstimator, ObservesOnlyOrientableAutosomalCallsOfTheTablesBuild)
{
    const test::SixFrequencies f = {0.3, 0.1, 0.2, 0.3, 0.4, 0.5};
    const AlleleFrequencyTable table = tableOf({
        siteLine("1", 100, 'C', 'T', f),
        siteLine("1", 200, 'A', 'T', f), // palindromic
        siteLine("1", 300, 'G', 'C', f), // palindromic
        siteLine("1", 400, 'A', 'G', f),
        siteLine("2", 500, 'G', 'A', f),
        siteLine("2", 600, 'C', 'A', f),
        siteLine("X", 700, 'C', 'T', f),
    });
    const std::vector<std::uint64_t> keys = {key(1, 100), key(1, 150), key(1, 200), key(1, 300),
                                             key(1, 400), key(2, 500), key(2, 600), key(23, 700)};
    const std::vector<std::uint16_t> codes = {code('C', 'T'), code('C', 'T'), code('A', 'T'), code('G', 'G'),
                                              code('C', 'T'), code('A', 'A'), code('-', '-'), code('T', 'T')};
    const auto observations = AncestryEstimator::observations(keys, codes, GenomeBuild::grch37, table, 200'000);
    // 1:100 heterozygous; 1:150 has no site; 1:200 and 1:300 cannot be oriented; 1:400 is C/T at an A/G
    // site (the other strand, not flipped); 2:500 two ALT copies; 2:600 a no-call; X is never used.
    ASSERT_EQ(observations.size(), 2u);
    EXPECT_EQ(observations[0].altCount, 1);
    EXPECT_EQ(observations[0].frequencies, (std::array<double, 5>{0.1, 0.2, 0.3, 0.4, 0.5}));
    EXPECT_EQ(observations[1].altCount, 2);

    EXPECT_TRUE(AncestryEstimator::observations(keys, codes, GenomeBuild::grch38, table).empty());

    // Thinning in whole strides: 7 autosomal keys, limit 3, stride 2 visits 1:100, 1:200, 1:400 and 2:600.
    const auto thinned = AncestryEstimator::observations(keys, codes, GenomeBuild::grch37, table, 3);
    ASSERT_EQ(thinned.size(), 1u);
    EXPECT_EQ(thinned[0].altCount, 1);
    EXPECT_EQ(AncestryEstimator::observations(keys, codes, GenomeBuild::grch37, table, 4).size(), 2u);
}

TEST(AncestryEstimator, TellsPalindromicPairs)
{
    struct Case {
        char a, b;
        bool palindromic;
    };
    const Case cases[] = {{'A', 'T', true},  {'T', 'A', true},  {'C', 'G', true},  {'G', 'C', true}, {'A', 'G', false},
                          {'C', 'T', false}, {'A', 'A', false}, {'a', 't', false}, {'G', 'G', false}};
    for (const Case& c : cases)
        EXPECT_EQ(AncestryEstimator::isPalindromic(c.a, c.b), c.palindromic) << c.a << c.b;
}

TEST(RareAlleleScore, CountsRareAllelesBothPeopleCarryInsideTheSegment)
{
    const AlleleFrequencyTable table = tableOf({
        siteLine("2", 1000, 'A', 'G', {0.048, 0.1, 0.02, 0.02, 0.05, 0.05}), // ALT rare
        siteLine("2", 1500, 'C', 'T', {0.052, 0.1, 0.02, 0.02, 0.05, 0.05}), // nothing rare
        siteLine("2", 1600, 'C', 'T', {0.952, 0.9, 0.98, 0.98, 0.95, 0.95}), // REF rare
        siteLine("2", 1700, 'A', 'G', {0.02, 0.1, 0.02, 0.02, 0.05, 0.05}),
        siteLine("2", 2000, 'A', 'C', {0.01, 0.1, 0.02, 0.02, 0.05, 0.05}),
        siteLine("2", 999, 'A', 'G', {0.01, 0.1, 0.02, 0.02, 0.05, 0.05}),
        siteLine("2", 2001, 'A', 'G', {0.01, 0.1, 0.02, 0.02, 0.05, 0.05}),
        siteLine("3", 1200, 'A', 'G', {0.01, 0.1, 0.02, 0.02, 0.05, 0.05}),
    });
    const std::vector<RareAlleleScore::Pair> pairs = {
        {key(2, 999), code('G', 'G'), code('A', 'G')}, // before the segment
        {key(2, 1000), code('A', 'G'), code('G', 'G')}, // at its start
        {key(2, 1500), code('T', 'T'), code('T', 'T')}, {key(2, 1600), code('C', 'T'), code('C', 'C')},
        {key(2, 1700), code('A', 'G'), code('A', 'A')}, // only one carries the rare G
        {key(2, 2000), code('A', 'C'), code('C', 'C')}, // at its end
        {key(2, 2001), code('G', 'G'), code('G', 'G')}, // after it
        {key(3, 1200), code('G', 'G'), code('G', 'G')}, // another chromosome
    };
    EXPECT_EQ(RareAlleleScore::count(pairs, 2, 1000, 2000, table), 3);
    EXPECT_EQ(RareAlleleScore::count(pairs, 2, 1001, 1999, table), 1);
    EXPECT_EQ(RareAlleleScore::count(pairs, 3, 1, 4294967295, table), 1);
    EXPECT_EQ(RareAlleleScore::count(pairs, 2, 2000, 1000, table), 0);
    EXPECT_EQ(RareAlleleScore::count({}, 2, 1000, 2000, table), 0);
}
