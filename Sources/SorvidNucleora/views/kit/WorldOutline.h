#pragma once
// The world outline that maps draw: the land of Natural Earth's 1:50m countries as rings to fill with the
// even-odd rule, and the borders between countries as lines. Points are in degrees, x the longitude and
// y the latitude (-90 to 90), so a projection is one transform away. A shape that crosses the
// antimeridian is one piece whose longitudes run past 180 or below -180: a map draws it once more a turn
// over. A ring around a pole jumps from one side of the map to the other; its coast leaves that jump out.
//
// The outline is embedded as ":/world/world-outline.bin" (written by Tools/worldoutline from the
// world-atlas TopoJSON); its layout is described there.

#include <QByteArray>
#include <QPolygonF>
#include <QRectF>

#include <optional>
#include <vector>

namespace sorvid::kit {

struct WorldOutline {
    struct Shape {
        QPolygonF points;
        QRectF bounds;
        /// The coast of a land ring that jumps across the map, in pieces without the jump; empty when the
        /// ring itself is its coast.
        std::vector<QPolygonF> coast;
    };
    std::vector<Shape> land;
    std::vector<Shape> borders;

    /// The embedded outline, decoded once; empty if the embedded bytes were damaged.
    static const WorldOutline& embedded();
    /// The outline in bytes; none for bytes that are not a whole outline (wrong magic, a cut or overlong
    /// number, a point outside the world, or bytes left over).
    static std::optional<WorldOutline> decode(const QByteArray& bytes);
};

} // namespace sorvid::kit
