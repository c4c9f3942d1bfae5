// The segment finder: where breaking markers end a run, the tests a run must pass, and the lengths.

#include "engine/comparison/SegmentFinder.h"
#include "engine/coordinates/GeneticMap.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::AutosomalComparer;

namespace {

const BreakPredicate opposite = [](std::uint8_t state) { return state == 0; };

/// count markers of state 2 from first, step bp apart, with state 0 at the given indexes.
StateList evenList(int count, std::int64_t step, std::vector<int> breaking = {}, std::int64_t first = 1'000'000)
{
    StateList list;
    for (int i = 0; i < count; ++i)
        list.add(first + i * step, std::find(breaking.begin(), breaking.end(), i) != breaking.end() ? 0 : 2);
    return list;
}

std::vector<IBDSegment> halfSegments(const ChromosomeStates& lists, const GeneticMap* map = nullptr)
{
    return segments(lists, opposite, 100, 7.0, 200, map);
}

/// The (first, last) marker indexes of each segment of a list made by evenList(…, 30'000).
std::vector<std::pair<int, int>> runs(const std::vector<IBDSegment>& found)
{
    std::vector<std::pair<int, int>> out;
    for (const IBDSegment& s : found)
        out.emplace_back(int((s.start - 1'000'000) / 30'000), int((s.end - 1'000'000) / 30'000));
    return out;
}

} // namespace

TEST(SegmentFinder, ConfirmedBreaksCutRuns)
{
    using Runs = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::vector<int> breaking;
        Runs expected;
    };
    // 1,000 markers 30 kb apart: 30 Mb, about 34 cM on chromosome 1.
    const Case cases[] = {
        {"none", {}, {{0, 999}}},
        {"one isolated", {500}, {{0, 999}}},
        {"two within the window", {300, 400}, {{0, 299}, {401, 999}}},
        {"two just beyond it", {300, 401}, {{0, 999}}},
        {"the first ignored, the last two confirmed", {10, 500, 505}, {{0, 499}, {506, 999}}},
        {"a pair at the very start", {0, 1}, {{2, 999}}},
    };
    for (const Case& c : cases) {
        const auto found = halfSegments({{1, evenList(1000, 30'000, c.breaking)}});
        EXPECT_EQ(runs(found), c.expected) << c.what;
    }
}

TEST(SegmentFinder, RunTestsAndLengths)
{
    struct Case {
        const char* what;
        int markers;
        std::int64_t step;
        std::optional<double> cM; // none: no segment
    };
    const double rate1 = 286.0 / 249'250'621.0;
    const Case cases[] = {
        {"250 markers over 5 Mb are too short", 251, 20'000, std::nullopt},
        {"250 markers over 7 Mb are kept", 251, 28'000, 7'000'000 * rate1},
        {"199 markers are too few", 199, 50'000, std::nullopt},
        {"200 markers over 11 Mb are too sparse", 201, 55'000, std::nullopt},
        {"200 markers over 10 Mb are dense enough", 201, 50'000, 10'000'000 * rate1},
    };
    for (const Case& c : cases) {
        const auto found = halfSegments({{1, evenList(c.markers, c.step)}});
        if (!c.cM) {
            EXPECT_TRUE(found.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.what;
        EXPECT_NEAR(found[0].centiMorgan, *c.cM, 1e-9) << c.what;
        EXPECT_EQ(found[0].snps, c.markers) << c.what;
        EXPECT_EQ(found[0].end - found[0].start, (c.markers - 1) * c.step) << c.what;
        EXPECT_FALSE(found[0].rareSharedAlleles) << c.what;
    }
}

TEST(SegmentFinder, GapsCutPiecesAndChromosomesComeInOrder)
{
    // Two halves of 600 markers, 20 kb apart within each, joined by a gap of exactly 1 Mb or one more.
    const auto halves = [](std::int64_t gap) {
        StateList list = evenList(600, 20'000);
        const StateList second = evenList(600, 20'000, {}, list.positions.back() + gap);
        list.positions.insert(list.positions.end(), second.positions.begin(), second.positions.end());
        list.states.insert(list.states.end(), second.states.begin(), second.states.end());
        return list;
    };
    EXPECT_EQ(halfSegments({{1, halves(1'000'000)}}).size(), 1u);
    const auto split = halfSegments({{1, halves(1'000'001)}});
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].snps, 600);
    EXPECT_LT(split[0].end, split[1].start);

    const auto ordered = halfSegments({{10, evenList(1000, 10'000)}, {2, evenList(1000, 10'000)}, {5, {}}});
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].chromosome, 2);
    EXPECT_EQ(ordered[1].chromosome, 10);
    EXPECT_NE(ordered[0].id, ordered[1].id);
    EXPECT_TRUE(halfSegments({}).empty());
}

TEST(SegmentFinder, GeneticMapGivesLengthsWhereItKnowsTheChromosome)
{
    // Chromosome 1 only: 1 cM per 100 kb from 0 to 200 Mb.
    GeneticMap map;
    for (std::int32_t p = 0; p <= 200'000'000; p += 1'000'000) {
        map.positions[0].push_back(p);
        map.centiMorgans[0].push_back(float(p / 100'000));
    }
    const auto found = halfSegments({{1, evenList(1000, 10'000)}, {2, evenList(1000, 10'000)}}, &map);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].centiMorgan, 99.9, 1e-3);
    EXPECT_NEAR(found[1].centiMorgan, 9'990'000 * 269.0 / 243'199'373.0, 1e-9); // flat rate of chromosome 2
}
