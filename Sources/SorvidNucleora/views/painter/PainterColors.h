#pragma once
// The painter's colours and labels: the twelve ancestor colours in a light and a dark shade (blue, red,
// green, orange, purple, teal, pink, brown, indigo, mint, yellow, cyan), grey for a segment without a known
// ancestor, and the chromosome label "X" for 23.

#include "engine/painter/PainterOperations.h"

#include <QColor>
#include <QString>

namespace sorvid::PainterColors {

/// The palette colour of any stored index (reduced by ChromosomePainter::paletteSlot), in the theme's shade.
QColor palette(std::int64_t colorIndex);
/// The colour of segments without a known ancestor.
QColor unassigned();
/// The colour of segment: its ancestor's palette colour, else grey. The side plays no part.
QColor of(const PaintedSegment& segment, const AncestorIndex& ancestors);
QColor of(const PaintedSegment& segment, const ChromosomeMapDocument& document);

/// The faint track of a lane or row without a segment drawn on it: the text colour, thin, over the window.
/// The lane of no known side is the fainter one; both stand out clearly enough in either theme, which the
/// dark one needs more strength for.
QColor emptyTrack(ParentalSide side);

/// "X" for 23, else the decimal number.
QString chromosomeLabel(std::int64_t chromosome);
/// The translated label of a side ("painter.side.<raw>").
QString sideLabel(ParentalSide side);

} // namespace sorvid::PainterColors
