#include "engine/coordinates/GeneticMap.h"
#include "engine/painter/PainterOperations.h"
#include "support/PaintedSegments.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sorvid;
using namespace sorvid::ChromosomePainter;

namespace {

PaintedSegment segment(std::int64_t chromosome, std::int64_t start, std::int64_t end,
                       ParentalSide side = ParentalSide::unknown, double cM = 1, const char* name = "M")
{
    return test::paintedSegment(chromosome, start, end, {.matchName = name, .centiMorgans = cM, .side = side});
}

QString label(ParentalSide side)
{
    return QStringLiteral("side ") + rawValue(side);
}

} // namespace

TEST(PainterOperations, AnAssignedAncestorDecidesTheSideUntilItIsRemoved)
{
    ChromosomeMapDocument document;
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Grandma Doe"), ParentalSide::maternal, 0});
    PaintedSegment s = segment(1, 1'000'000, 2'000'000, ParentalSide::paternal);
    s.ancestorID = document.ancestors[0].id;
    document.segments.push_back(s);
    EXPECT_EQ(side(document, s), ParentalSide::maternal);
    EXPECT_GT(paintedCM(document, ParentalSide::maternal, nullptr), 0);
    EXPECT_EQ(paintedCM(document, ParentalSide::paternal, nullptr), 0);
    EXPECT_EQ(rows(document, label)[0].assignment, QStringLiteral("Grandma Doe"));

    document.ancestors.clear();
    EXPECT_EQ(side(document, s), ParentalSide::paternal);
    EXPECT_EQ(rows(document, label)[0].assignment, QStringLiteral("side paternal"));
}

TEST(PainterOperations, SearchIgnoresBlanksCaseAndAccents)
{
    ChromosomeMapDocument document;
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Grandpa Doe"), ParentalSide::paternal, 0});
    document.segments = {segment(1, 1, 2, ParentalSide::unknown, 1, "Jane Doe"),
                         segment(1, 1, 2, ParentalSide::unknown, 1, "Hans Müller"),
                         segment(1, 1, 2, ParentalSide::unknown, 1, "John Smith")};
    document.segments[2].ancestorID = document.ancestors[0].id;
    const auto all = rows(document, label);
    EXPECT_EQ(filter(all, QStringLiteral(" \t ")).size(), 3u);
    const std::pair<const char*, std::vector<std::size_t>> cases[] = {
        {"doe ", {0, 2}}, {"muller", {1}}, {"MÜLLER", {1}}, {"SMITH", {2}}, {"side unk", {0, 1}}, {"zzz", {}}};
    for (const auto& [search, expected] : cases) {
        std::vector<std::size_t> found;
        for (const auto& row : filter(all, QString::fromUtf8(search)))
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i].segment.id == row.segment.id)
                    found.push_back(i);
        EXPECT_EQ(found, expected) << search;
    }
}

TEST(PainterOperations, LanesNeverLetSegmentsTouch)
{
    const auto lanes = tracks({segment(1, 200, 300), segment(1, 260, 400), segment(1, 100, 200), segment(1, 150, 250)});
    ASSERT_EQ(lanes.size(), 3u);
    auto starts = [](const std::vector<PaintedSegment>& lane) {
        std::vector<std::int64_t> result;
        for (const auto& s : lane)
            result.push_back(s.start);
        return result;
    };
    EXPECT_EQ(starts(lanes[0]), (std::vector<std::int64_t>{100, 260}));
    EXPECT_EQ(starts(lanes[1]), (std::vector<std::int64_t>{150}));
    EXPECT_EQ(starts(lanes[2]), (std::vector<std::int64_t>{200}));
    EXPECT_TRUE(tracks({}).empty());
}

TEST(PainterOperations, NewAncestorsTakeTheFirstFreeColour)
{
    auto withIndexes = [](std::initializer_list<std::int64_t> indexes) {
        std::vector<PaintedAncestor> ancestors;
        for (const auto index : indexes)
            ancestors.push_back({QUuid::createUuid(), QStringLiteral("A"), ParentalSide::paternal, index});
        return ancestors;
    };
    EXPECT_EQ(nextColorIndex({}), 0);
    EXPECT_EQ(nextColorIndex(withIndexes({0, 1, 3})), 2);
    EXPECT_EQ(nextColorIndex(withIndexes({12, 13, -1})), 2); // 12 and 13 use 0 and 1, -1 uses 11
    EXPECT_EQ(nextColorIndex(withIndexes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})), 0);
    EXPECT_EQ(nextColorIndex(withIndexes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1})), 2);
    EXPECT_EQ(paletteSlot(-1), 11);
    EXPECT_EQ(paletteSlot(std::numeric_limits<std::int64_t>::min()),
              paletteSlot(std::numeric_limits<std::int64_t>::min() % 12 + 12));
}

TEST(PainterOperations, ASpotListsPaternalFirstThenLongest)
{
    ChromosomeMapDocument document;
    document.segments = {
        segment(1, 1040, 2000, ParentalSide::unknown, 9),   segment(1, 500, 960, ParentalSide::maternal, 3),
        segment(1, 1051, 2000, ParentalSide::paternal, 99), segment(2, 900, 1100, ParentalSide::paternal, 5),
        segment(1, 900, 1100, ParentalSide::paternal, 5),   segment(1, 800, 1200, ParentalSide::paternal, 8),
        segment(1, 700, 1300, ParentalSide::paternal, 5)};
    const auto found = segmentsAround(document, 1, 1000, 50);
    std::vector<QUuid> ids;
    for (const auto& s : found)
        ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<QUuid>{document.segments[5].id, document.segments[4].id, document.segments[6].id,
                                       document.segments[1].id, document.segments[0].id}));
    // Tolerances and positions at the ends of the 64-bit range do not wrap around.
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    document.segments = {segment(1, top - 10, top, ParentalSide::paternal), segment(1, -top, -top + 5)};
    EXPECT_EQ(segmentsAround(document, 1, 0, top).size(), 2u);
    EXPECT_EQ(segmentsAround(document, 1, 0, 10).size(), 0u);
}

TEST(PainterOperations, PaintedLengthMergesOverlapsAndUsesTheMapWhereItCan)
{
    ChromosomeMapDocument document;
    document.segments = {segment(1, 1'000'000, 2'000'000, ParentalSide::paternal),
                         segment(1, 1'500'000, 3'000'000, ParentalSide::paternal),
                         segment(1, 5'000'000, 6'000'000, ParentalSide::maternal),
                         segment(23, 1'000'000, 9'000'000, ParentalSide::paternal)};
    const double flat1 = 286.0 / 249250621.0 * 2'000'000;
    EXPECT_DOUBLE_EQ(paintedCM(document, ParentalSide::paternal, nullptr), flat1);

    GeneticMap map; // chromosome 1 known, chromosome 5 not
    map.positions[0] = {1'000'000, 3'000'000};
    map.centiMorgans[0] = {1.0f, 4.5f};
    document.segments.push_back(segment(5, 0, 10'000'000, ParentalSide::paternal));
    const double flat5 = 204.0 / 180915260.0 * 10'000'000;
    EXPECT_NEAR(paintedCM(document, ParentalSide::paternal, &map), 3.5 + flat5, 1e-9);

    // Huge positions from a hand-edited file give a large number, not an overflow.
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    document.segments = {segment(2, -top, top, ParentalSide::maternal)};
    EXPECT_GT(paintedCM(document, ParentalSide::maternal, nullptr), 0);
}

TEST(PainterOperations, PhasingResultsBecomePaintedSegmentsPerSide)
{
    PhasedMatch match;
    match.matchName = QStringLiteral("Cousin Ann");
    match.testedSide = {IBDSegment{QUuid::createUuid(), 1, 100, 200, 300, 8.5, std::nullopt},
                        IBDSegment{QUuid::createUuid(), 2, 100, 200, 400, 9.5, std::nullopt}};
    match.otherSide = {IBDSegment{QUuid::createUuid(), 3, 100, 200, 500, 10.5, std::nullopt}};
    const auto segments = segmentsFromPhasing({match}, ParentalSide::maternal);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].side, ParentalSide::maternal);
    EXPECT_EQ(segments[1].side, ParentalSide::maternal);
    EXPECT_EQ(segments[2].side, ParentalSide::paternal);
    EXPECT_EQ(segments[2].snps, 500);
    EXPECT_EQ(segments[2].source, QStringLiteral("Sorvid phasing"));
    EXPECT_EQ(segments[2].matchName, QStringLiteral("Cousin Ann"));
    EXPECT_FALSE(segments[2].ancestorID);
    for (const auto& s : segmentsFromPhasing({match}, ParentalSide::unknown))
        EXPECT_EQ(s.side, ParentalSide::unknown);
}
