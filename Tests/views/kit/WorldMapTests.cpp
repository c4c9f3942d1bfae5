// The world map: the embedded outline and its decoding, framing, zoom and pan limits, the names under
// the pointer, and a drawing whose land and sea fall where the projection puts them.

#include "views/kit/Theme.h"
#include "views/kit/WorldMapView.h"
#include "views/kit/WorldOutline.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::kit;

namespace {

QByteArray leb(std::uint64_t value)
{
    QByteArray out;
    do {
        char byte = char(value & 0x7F);
        value >>= 7;
        if (value)
            byte = char(byte | 0x80);
        out.append(byte);
    } while (value);
    return out;
}

QByteArray zig(std::int64_t value)
{
    return leb((std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63));
}

QByteArray u32(std::uint32_t value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

/// One land ring (a square around 10 E, 50 N crossing nothing) and one border line across the antimeridian.
QByteArray smallOutline()
{
    QByteArray bytes = "SNWORLD1" + u32(1) + leb(4);
    bytes += zig(900) + zig(4900) + zig(200) + zig(0) + zig(0) + zig(200) + zig(-200) + zig(0);
    bytes += u32(1) + leb(2) + zig(17900) + zig(-1700) + zig(200) + zig(0);
    return bytes;
}

} // namespace

TEST(WorldOutlineTest, DecodesPointsInDegreesAndRefusesDamagedBytes)
{
    const auto outline = WorldOutline::decode(smallOutline());
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->land.size(), 1u);
    EXPECT_EQ(outline->land[0].points, QPolygonF({QPointF(9, 49), QPointF(11, 49), QPointF(11, 51), QPointF(9, 51)}));
    EXPECT_EQ(outline->land[0].bounds, QRectF(9, 49, 2, 2));
    ASSERT_EQ(outline->borders.size(), 1u);
    EXPECT_EQ(outline->borders[0].points, QPolygonF({QPointF(179, -17), QPointF(181, -17)}));

    const QByteArray good = smallOutline();
    const QByteArray damaged[] = {
        QByteArray("SNWORLD2") + good.mid(8), // another magic
        good.left(good.size() - 1), // cut
        good + '\0', // a byte left over
        QByteArray("SNWORLD1") + u32(1) + leb(1) + zig(99999) + zig(0) + u32(0), // outside the world
        QByteArray("SNWORLD1") + u32(1) + leb(1) + QByteArray(11, char(0xFF)) + u32(0), // overlong number
        QByteArray("SNWORLD1") + u32(0xFFFFFFFF), // a count no file holds
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_FALSE(WorldOutline::decode(bytes)) << bytes.toHex().toStdString();
}

TEST(WorldOutlineTest, TheEmbeddedOutlineHoldsTheWorld)
{
    const WorldOutline& outline = WorldOutline::embedded();
    ASSERT_GT(outline.land.size(), 1000u);
    ASSERT_GT(outline.borders.size(), 300u);
    QRectF all;
    for (const auto& shape : outline.land)
        all = all.united(shape.bounds);
    EXPECT_LE(all.left(), -179.9);
    EXPECT_GE(all.right(), 179.9);
    EXPECT_LE(all.top(), -89.9); // Antarctica
    EXPECT_GE(all.bottom(), 83.0); // Greenland's north coast
}

TEST(WorldMapFramingTest, FramesEveryMarkerWithinTheMarginAndKeepsTheLimits)
{
    const QSizeF size(600, 260);
    const std::vector<MapMarker> europe = {
        {55.3, -6.2, {}, Tint::red}, {53.6, 50.5, {}, Tint::red}, {38.8, -2.6, {}, Tint::red}};
    const MapViewport framed = MapFraming::frame(europe, size);
    const QRectF inner = QRectF(QPointF(0, 0), size)
                             .adjusted(MapFraming::marginPixels - 0.5, MapFraming::marginPixels - 0.5,
                                       -MapFraming::marginPixels + 0.5, -MapFraming::marginPixels + 0.5);
    for (const MapMarker& m : europe)
        EXPECT_TRUE(inner.contains(framed.toScreen(m.longitude, m.latitude))) << m.latitude;

    // One place shows its region; no place shows the whole world.
    const MapViewport single = MapFraming::frame({{48.0, 10.0, {}, Tint::red}}, size);
    EXPECT_GE(single.visibleWorld().height(), MapFraming::minimumSpanDegrees);
    EXPECT_NEAR(single.toScreen(10.0, 48.0).x(), 300.0, 1e-9);
    const QRectF world = MapFraming::frame({}, size).visibleWorld();
    EXPECT_TRUE(world.height() >= 180.0 - 1e-9 || world.width() >= 360.0 - 1e-9);

    // Zooming keeps the place under the pointer; zoom and pan stop at their limits.
    WorldMapView map;
    map.resize(600, 260);
    map.setMarkers(europe);
    const QPointF anchor(150, 80);
    const QPointF place = map.viewport().toWorld(anchor);
    map.zoom(1.7, anchor);
    const QPointF after = map.viewport().toScreen(place.x(), place.y());
    EXPECT_NEAR(after.x(), anchor.x(), 1e-6);
    EXPECT_NEAR(after.y(), anchor.y(), 1e-6);
    for (int i = 0; i < 40; ++i)
        map.zoom(2.0, anchor);
    EXPECT_DOUBLE_EQ(map.viewport().pixelsPerDegree, MapFraming::maximumPixelsPerDegree);
    for (int i = 0; i < 60; ++i)
        map.zoom(0.5, anchor);
    map.pan({100000, -100000});
    const QRectF visible = map.viewport().visibleWorld();
    EXPECT_GE(visible.top(), -90.0 - 1e-9);
    EXPECT_LE(visible.bottom(), 90.0 + 1e-9);
    map.reframe();
    EXPECT_EQ(map.viewport().centre, framed.centre);

    // The keyboard reaches the same moves: + zooms in, an arrow pans, Home frames the markers again.
    QTest::keyClick(&map, Qt::Key_Plus);
    EXPECT_GT(map.viewport().pixelsPerDegree, framed.pixelsPerDegree);
    QTest::keyClick(&map, Qt::Key_Left);
    EXPECT_LT(map.viewport().centre.x(), framed.centre.x());
    QTest::keyClick(&map, Qt::Key_Home);
    EXPECT_EQ(map.viewport().centre, framed.centre);
    EXPECT_EQ(map.viewport().pixelsPerDegree, framed.pixelsPerDegree);
}

TEST(WorldMapViewTest, NamesTheMarkersUnderThePointerOnce)
{
    WorldMapView map;
    map.resize(600, 260);
    map.setMarkers({{48.0, 10.0, QStringLiteral("Alburg"), Tint::red},
                    {48.0, 10.0, QStringLiteral("Alburg"), Tint::orange},
                    {48.0, 10.0, QString(), Tint::orange},
                    {48.01, 10.01, QStringLiteral("Landau"), Tint::orange},
                    {52.0, 4.0, QStringLiteral("Oostwoud"), Tint::orange}});
    const QPointF at = map.viewport().toScreen(10.0, 48.0);
    EXPECT_EQ(map.titlesAt(at), QStringLiteral("Alburg, Landau"));
    EXPECT_EQ(map.titlesAt(at + QPointF(60, 60)), QString());
}

TEST(WorldMapViewTest, DrawsLandAndSeaWhereTheProjectionPutsThemAndTheMarkersAbove)
{
    Theme::current().apply(Theme::Mode::light);
    WorldMapView map;
    map.resize(1440, 720);
    map.setMarkers({});
    const QImage image = map.grab().toImage();
    const auto colourAt = [&](double longitude, double latitude) {
        const QPointF p = map.viewport().toScreen(longitude, latitude);
        return image.pixelColor(int(p.x()), int(p.y())).rgb();
    };
    const QRgb sahara = colourAt(2, 27);
    const QRgb siberia = colourAt(100, 62);
    const QRgb atlantic = colourAt(-40, 30);
    const QRgb pacific = colourAt(-140, -10);
    EXPECT_EQ(sahara, siberia);
    EXPECT_EQ(atlantic, pacific);
    EXPECT_NE(sahara, atlantic);
    // Chukotka lies west of the antimeridian, drawn from the Russian shape a turn over, and no band of
    // land runs across the sea where that shape crosses the edge of the map.
    EXPECT_EQ(colourAt(-172, 66), sahara);
    EXPECT_EQ(colourAt(0, 67), atlantic);

    map.setMarkers({{30, -40, QString(), Tint::red}});
    const QImage marked = map.grab().toImage();
    const QPointF p = map.viewport().toScreen(-40, 30);
    EXPECT_EQ(marked.pixelColor(int(p.x()), int(p.y())), Theme::current().tint(Tint::red));
}
