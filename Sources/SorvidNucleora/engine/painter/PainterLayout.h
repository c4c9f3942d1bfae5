#pragma once
// What the painter window shows of a document, derived in one pass that may run off the main thread: the
// segment table's rows in the table's sort order, the painted map's bars per chromosome and lane, and the
// painted length of both sides. Pure data: nothing here touches a widget, the theme or the translation
// tables (the side labels come in as texts, colours as palette slots), so a document read in the
// background arrives with all of it and the window only takes it over.

#include "engine/painter/PainterOperations.h"

#include <QtGlobal>

#include <array>

namespace sorvid {

class GeneticMap;

enum class SegmentColumn { match, chromosome, start, end, centiMorgans, assignment };

struct SegmentSortKey {
    SegmentColumn column;
    Qt::SortOrder order;
    bool operator==(const SegmentSortKey&) const = default;
};

/// One bar of the painted map: a segment's stretch in fractions of ChromosomePainter::mapScale, the palette
/// slot of its ancestor (ChromosomePainter::noAncestorSlot without one) and its index in the document.
struct MapBar {
    double start;
    double end;
    int slot;
    std::uint32_t segment;
};

namespace ChromosomePainter {

/// The map's scale in bases: the GRCh37 length of chromosome 1, which fills the width.
constexpr double mapScale = 249'250'621;
/// The slot of a bar whose segment has no known ancestor.
constexpr int noAncestorSlot = -1;
/// Three lanes per chromosome 1 … 23: paternal, maternal, no known side.
constexpr std::size_t mapLaneCount = 23 * 3;
using MapLanes = std::array<std::vector<MapBar>, mapLaneCount>;

/// The lane of a chromosome (1 to 23) and an effective side.
constexpr std::size_t mapLane(std::int64_t chromosome, ParentalSide side)
{
    return std::size_t((chromosome - 1) * 3
                       + (side == ParentalSide::paternal   ? 0
                          : side == ParentalSide::maternal ? 1
                                                           : 2));
}

/// The bars of every segment on chromosomes 1 to 23, each in the lane of its effective side, in document
/// order (the order they are drawn in, so later segments lie on top).
MapLanes mapLanes(const ChromosomeMapDocument& document);

/// Sorts rows stably by the keys in order: names and assignments in natural order, figures by value.
void sortRows(std::vector<PaintedSegmentRow>& rows, const std::vector<SegmentSortKey>& keys);

/// The side labels in the order of allParentalSides.
using SideLabels = std::array<QString, 3>;

struct PainterLayout {
    std::vector<SegmentSortKey> order; ///< the keys the rows are sorted by
    SideLabels sideLabels; ///< the labels the rows' assignments were made with
    std::vector<PaintedSegmentRow> rows;
    MapLanes lanes;
    double paternalCM = 0;
    double maternalCM = 0;
};

/// Everything above for document; the painted lengths are measured on map when given (see paintedCM).
PainterLayout layout(const ChromosomeMapDocument& document, std::vector<SegmentSortKey> order, SideLabels sideLabels,
                     const GeneticMap* map);

} // namespace ChromosomePainter
} // namespace sorvid
