#include "engine/painter/PainterLayout.h"

#include "platform/text/TextUtil.h"

#include <algorithm>
#include <numeric>

namespace sorvid::ChromosomePainter {

namespace {

int compare(const PaintedSegmentRow& a, const PaintedSegmentRow& b, SegmentColumn column)
{
    auto three = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    switch (column) {
    case SegmentColumn::match: return naturalCompare(a.segment.matchName, b.segment.matchName);
    case SegmentColumn::chromosome: return three(a.segment.chromosome, b.segment.chromosome);
    case SegmentColumn::start: return three(a.segment.start, b.segment.start);
    case SegmentColumn::end: return three(a.segment.end, b.segment.end);
    case SegmentColumn::centiMorgans: return three(a.segment.centiMorgans, b.segment.centiMorgans);
    case SegmentColumn::assignment: return naturalCompare(a.assignment, b.assignment);
    }
    return 0;
}

} // namespace

MapLanes mapLanes(const ChromosomeMapDocument& document)
{
    MapLanes lanes;
    const AncestorIndex ancestors(document);
    const auto& segments = document.segments;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const PaintedSegment& segment = segments[i];
        if (segment.chromosome < 1 || segment.chromosome > 23)
            continue;
        const PaintedAncestor* ancestor = ancestors.ancestorOf(segment);
        lanes[mapLane(segment.chromosome, ancestor ? ancestor->side : segment.side)].push_back(
            {double(segment.start) / mapScale, double(segment.end) / mapScale,
             ancestor ? paletteSlot(ancestor->colorIndex) : noAncestorSlot, std::uint32_t(i)});
    }
    return lanes;
}

void sortRows(std::vector<PaintedSegmentRow>& rows, const std::vector<SegmentSortKey>& keys)
{
    // The rows are large; sorting their positions and moving each row once is several times faster than
    // sorting the rows themselves.
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        for (const SegmentSortKey& key : keys) {
            const int result = compare(rows[x], rows[y], key.column);
            if (result != 0)
                return key.order == Qt::AscendingOrder ? result < 0 : result > 0;
        }
        return false;
    });
    std::vector<PaintedSegmentRow> sorted;
    sorted.reserve(rows.size());
    for (const std::uint32_t index : order)
        sorted.push_back(std::move(rows[index]));
    rows = std::move(sorted);
}

PainterLayout layout(const ChromosomeMapDocument& document, std::vector<SegmentSortKey> order, SideLabels sideLabels,
                     const GeneticMap* map)
{
    PainterLayout result;
    result.rows = rows(document, [&](ParentalSide side) {
        return sideLabels[std::size_t(std::find(allParentalSides.begin(), allParentalSides.end(), side)
                                      - allParentalSides.begin())];
    });
    sortRows(result.rows, order);
    result.order = std::move(order);
    result.sideLabels = std::move(sideLabels);
    result.lanes = mapLanes(document);
    result.paternalCM = paintedCM(document, ParentalSide::paternal, map);
    result.maternalCM = paintedCM(document, ParentalSide::maternal, map);
    return result;
}

} // namespace sorvid::ChromosomePainter
