#pragma once
// What the painter's views ask of a document: the effective side of a segment, the table rows and their
// search, the lanes of overlapping segments, the colour slot of a new ancestor, the segments under a spot
// and the painted length per side; and the conversion of phasing results into painted segments. Pure
// functions; nothing here reads a file or changes its arguments.
//
// Positions may come from hand-edited files: every sum and difference of positions is taken in doubles or
// with saturation, so a huge value cannot overflow.

#include "engine/comparison/IBDSegment.h"
#include "engine/painter/PainterDocument.h"

#include <QHash>

#include <functional>

namespace sorvid {

class GeneticMap;

/// One row of the segment table: a copy of the segment, the name of its ancestor or the label of its side,
/// and both texts folded for the search.
struct PaintedSegmentRow {
    PaintedSegment segment;
    QString assignment;
    QString foldedMatchName;
    QString foldedAssignment;
    std::size_t documentIndex = 0; ///< of the segment in the document's list
};

/// The ancestors of a document by id, the first of equal ids winning; built once for a pass over many
/// segments.
class AncestorIndex {
public:
    explicit AncestorIndex(const ChromosomeMapDocument& document);
    /// The ancestor the segment is assigned to; null when none or the id names no ancestor.
    const PaintedAncestor* ancestorOf(const PaintedSegment& segment) const;
    /// The ancestor's side when assigned to an existing ancestor, else the segment's own side.
    ParentalSide sideOf(const PaintedSegment& segment) const;

private:
    const ChromosomeMapDocument& m_document;
    QHash<QUuid, std::size_t> m_byID;
};

namespace ChromosomePainter {

/// Effective side of segment in document.
ParentalSide side(const ChromosomeMapDocument& document, const PaintedSegment& segment);

/// One row per segment, in document order.
std::vector<PaintedSegmentRow> rows(const ChromosomeMapDocument& document,
                                    const std::function<QString(ParentalSide)>& label);

/// Case-, accent- and width-insensitive form of text for searching ("Müller" and "MULLER" both "muller").
QString foldForSearch(const QString& text);

/// The rows whose match name or assignment contains search (trimmed of blanks; folded); all rows when
/// nothing remains of it.
std::vector<PaintedSegmentRow> filter(const std::vector<PaintedSegmentRow>& rows, const QString& search);
/// The same as positions in rows, for views that keep one list of rows and show a part of it.
std::vector<std::uint32_t> filterIndices(const std::vector<PaintedSegmentRow>& rows, const QString& search);

/// Lanes of non-overlapping segments: sorted by start then end (stable); each goes into the first lane
/// whose last segment ends strictly before it starts, else into a new lane.
std::vector<std::vector<PaintedSegment>> tracks(std::vector<PaintedSegment> segments);

/// The smallest palette slot no ancestor uses; when all twelve are used, the number of ancestors mod 12.
int nextColorIndex(const std::vector<PaintedAncestor>& ancestors);

/// The segments of chromosome with start - tolerance <= position <= end + tolerance, paternal before
/// maternal before unknown (effective side), then by cM descending, ties in document order.
std::vector<PaintedSegment> segmentsAround(const ChromosomeMapDocument& document, std::int64_t chromosome,
                                           std::int64_t position, std::int64_t tolerance);

/// Painted cM of side on the autosomes: the side's segments merged per chromosome into disjoint intervals
/// (touching ones joined), each measured on map when it knows both ends, else at the flat rate.
double paintedCM(const ChromosomeMapDocument& document, ParentalSide side, const GeneticMap* map);

/// One match of a phasing run: its person name and the segments it shares with the tested parent's side
/// and with the other side.
struct PhasedMatch {
    QString matchName;
    std::vector<IBDSegment> testedSide;
    std::vector<IBDSegment> otherSide;
};

/// New painted segments from phasing: per match its tested-side segments (side testedParentSide) then its
/// other-side segments (the opposite side; unknown stays unknown), with source phasingSource.
std::vector<PaintedSegment> segmentsFromPhasing(const std::vector<PhasedMatch>& matches, ParentalSide testedParentSide);

} // namespace ChromosomePainter
} // namespace sorvid
