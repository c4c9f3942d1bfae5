#pragma once
// A map of places: the embedded world outline (WorldOutline) drawn in one painted widget, with a marker
// for each place, titled and tinted by the caller. It opens no connection.
//
// The projection is equirectangular with one standard parallel (the latitude the markers centre on), so
// that the shapes near the markers keep their proportions. The map frames its markers by itself; the user
// can pan (drag, arrow keys) and zoom (wheel, pinch, double click, + and -), and 0 or Home frames the
// markers again. Rotation and tilt have no meaning on a flat drawn map and are not offered.
//
// Sizes are in pixels of the widget, places in decimal degrees.

#include "views/kit/Theme.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace sorvid::kit {

struct MapMarker {
    double latitude = 0; ///< -90 to 90
    double longitude = 0; ///< -180 to 180
    QString title; ///< may be empty: a marker without a title
    Tint tint = Tint::red;
};

/// What part of the world the map shows: a centre, a scale and the factor that narrows longitudes.
struct MapViewport {
    QPointF centre; ///< longitude, latitude
    double pixelsPerDegree = 1; ///< along a meridian
    double longitudeFactor = 1; ///< the cosine of the standard parallel
    QSizeF size;

    QPointF toScreen(double longitude, double latitude) const;
    QPointF toWorld(QPointF screen) const;
    /// The world rectangle on screen, in degrees (x longitude, y latitude, top the smaller latitude).
    QRectF visibleWorld() const;
};

namespace MapFraming {
/// The smallest span, in degrees, that a frame shows: one place alone shows its region, not a village.
inline constexpr double minimumSpanDegrees = 6.0;
/// Room kept between the outermost markers and the edge, in pixels.
inline constexpr double marginPixels = 28.0;
/// The closest zoom, in pixels per degree (about one pixel a kilometre), beyond what the outline holds.
inline constexpr double maximumPixelsPerDegree = 120.0;

/// The viewport of size that shows every marker; the whole world when there is none.
MapViewport frame(const std::vector<MapMarker>& markers, QSizeF size);
/// viewport held within the zoom limits and, where it shows less than the world, within the world.
MapViewport clamp(MapViewport viewport);
} // namespace MapFraming

class WorldMapView : public QWidget {
    Q_OBJECT
public:
    explicit WorldMapView(QWidget* parent = nullptr);

    /// Replaces the markers and frames them. Markers are drawn in reverse order, so the first lies on top.
    void setMarkers(std::vector<MapMarker> markers);
    const std::vector<MapMarker>& markers() const { return m_markers; }

    const MapViewport& viewport() const { return m_viewport; }
    /// Frames the markers again.
    void reframe();
    /// Zooms by factor (above 1 closer), keeping the place under anchor (widget pixels) where it is.
    void zoom(double factor, QPointF anchor);
    /// Moves the view by a distance in widget pixels.
    void pan(QPointF pixels);

    /// The titles of the markers within reach of a point, in marker order, each once, joined by ", ".
    QString titlesAt(QPointF point) const;

    QSize sizeHint() const override { return {480, 260}; }
    QSize minimumSizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintLabels(class QPainter& painter);

    std::vector<MapMarker> m_markers;
    MapViewport m_viewport;
    bool m_framed = false; ///< false until the user moves the view: a resize then frames again
    std::optional<QPointF> m_dragFrom;
};

} // namespace sorvid::kit
