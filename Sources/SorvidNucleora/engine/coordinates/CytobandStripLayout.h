#pragma once
// Where the bands of one chromosome lie in a strip of a given width, and how strongly each is shaded:
// the plain geometry behind the band strip of the painter's zoom view, so that the widget only paints.
// Widths and offsets are in points; lengths in base pairs.

#include "engine/coordinates/CytobandMap.h"

#include <QString>

#include <vector>

namespace sorvid {

struct CytobandStripItem {
    double x = 0; ///< left edge
    double width = 0; ///< at least minimumBandWidth
    bool centromere = false; ///< an "acen" band: drawn in red
    double opacity = 0; ///< of red for a centromere, of the text colour otherwise
    QString toolTip; ///< the band name, with " · centromere" for an "acen" band
    bool showsName = false; ///< the name fits below the band (only when names are asked for)

    bool operator==(const CytobandStripItem&) const = default;
};

/// Narrowest band drawn, in points, so that short bands stay visible.
inline constexpr double minimumBandWidth = 1.0;
/// A band must be wider than this, in points, to carry its name.
inline constexpr double bandNameMinimumWidth = 34.0;

/// The stain's share of full shading: the number after "gpos" divided by 100, 0.6 for "gvar" and
/// "stalk", 0 for everything else ("gneg", a bare "gpos").
double cytobandStainDensity(const QString& stain);

/// One item per band, in list order. A length of 0 or less gives no items.
std::vector<CytobandStripItem> layoutCytobandStrip(const std::vector<CytobandMap::Band>& bands, double width,
                                                   double length, bool showNames);

} // namespace sorvid
