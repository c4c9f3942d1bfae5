#include "engine/painter/PainterLayout.h"
#include "support/PaintedSegments.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::ChromosomePainter;

namespace {

PaintedSegment segment(std::int64_t chromosome, std::int64_t start, std::int64_t end, const char* name,
                       ParentalSide side = ParentalSide::unknown)
{
    return test::paintedSegment(chromosome, start, end,
                                {.matchName = name, .centiMorgans = double(end - start) / 1e6, .side = side});
}

const SideLabels labels{QStringLiteral("Father's"), QStringLiteral("Mother's"), QStringLiteral("Open")};

std::vector<std::string> names(const std::vector<PaintedSegmentRow>& rows)
{
    std::vector<std::string> result;
    for (const PaintedSegmentRow& row : rows)
        result.push_back(row.segment.matchName.toStdString());
    return result;
}

} // namespace

TEST(PainterLayout, RowsSortByEveryKeyInTurnAndKeepTheDocumentOrderOfTies)
{
    ChromosomeMapDocument document;
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Grandpa"), ParentalSide::paternal, 0});
    document.segments = {segment(2, 500, 900, "Match 10"), segment(1, 100, 300, "match 9"),
                         segment(1, 100, 200, "Match 10"), segment(2, 100, 900, "Anna")};
    document.segments[3].ancestorID = document.ancestors[0].id;
    auto byKeys = [&](std::vector<SegmentSortKey> keys) {
        return names(layout(document, std::move(keys), labels, nullptr).rows);
    };
    using K = SegmentSortKey;
    struct Case {
        std::vector<SegmentSortKey> keys;
        std::vector<std::string> names;
    } cases[] = {
        {{}, {"Match 10", "match 9", "Match 10", "Anna"}},
        {{K{SegmentColumn::chromosome, Qt::AscendingOrder}, K{SegmentColumn::start, Qt::AscendingOrder}},
         {"match 9", "Match 10", "Anna", "Match 10"}}, // chromosome 1's two segments tie on start
        {{K{SegmentColumn::match, Qt::AscendingOrder}}, {"Anna", "match 9", "Match 10", "Match 10"}}, // 9 before 10
        {{K{SegmentColumn::end, Qt::DescendingOrder}, K{SegmentColumn::start, Qt::AscendingOrder}},
         {"Anna", "Match 10", "match 9", "Match 10"}},
        {{K{SegmentColumn::assignment, Qt::AscendingOrder}}, {"Anna", "Match 10", "match 9", "Match 10"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(byKeys(c.keys), c.names);
    const auto made = layout(document, {K{SegmentColumn::assignment, Qt::AscendingOrder}}, labels, nullptr);
    EXPECT_EQ(made.rows[0].assignment, QStringLiteral("Grandpa"));
    EXPECT_EQ(made.rows[1].assignment, QStringLiteral("Open"));
    EXPECT_EQ(made.rows[1].documentIndex, 0u);
    EXPECT_EQ(made.sideLabels, labels);
}

TEST(PainterLayout, BarsLieInTheLaneOfTheEffectiveSideInTheAncestorsSlot)
{
    ChromosomeMapDocument document;
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("Oma"), ParentalSide::maternal, 14});
    document.segments = {segment(1, 0, 249'250'621, "A", ParentalSide::paternal),
                         segment(3, 10, 20, "B", ParentalSide::paternal),
                         segment(23, 10, 20, "C"),
                         segment(24, 10, 20, "D"),
                         segment(0, 10, 20, "E"),
                         segment(3, 30, 40, "F", ParentalSide::paternal)};
    document.segments[0].ancestorID = document.ancestors[0].id;
    document.segments[5].ancestorID = QUuid::createUuid(); // names no ancestor: its own side, no colour

    const auto made = layout(document, {}, labels, nullptr);
    const auto& maternal1 = made.lanes[mapLane(1, ParentalSide::maternal)];
    ASSERT_EQ(maternal1.size(), 1u);
    EXPECT_DOUBLE_EQ(maternal1[0].end, 1.0); // chromosome 1 fills the scale
    EXPECT_EQ(maternal1[0].slot, 2);
    EXPECT_TRUE(made.lanes[mapLane(1, ParentalSide::paternal)].empty());
    const auto& paternal3 = made.lanes[mapLane(3, ParentalSide::paternal)];
    ASSERT_EQ(paternal3.size(), 2u);
    EXPECT_EQ(paternal3[0].segment, 1u); // document order, the order of drawing
    EXPECT_EQ(paternal3[1].segment, 5u);
    EXPECT_EQ(paternal3[1].slot, noAncestorSlot);
    EXPECT_EQ(made.lanes[mapLane(23, ParentalSide::unknown)].size(), 1u);
    std::size_t bars = 0;
    for (const auto& lane : made.lanes)
        bars += lane.size();
    EXPECT_EQ(bars, 4u); // chromosomes 0 and 24 have no row
    EXPECT_DOUBLE_EQ(made.maternalCM, paintedCM(document, ParentalSide::maternal, nullptr));
    EXPECT_DOUBLE_EQ(made.paternalCM, paintedCM(document, ParentalSide::paternal, nullptr));
}
