#include "views/kit/WorldMapView.h"

#include "views/kit/Text.h"
#include "views/kit/WorldOutline.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace sorvid::kit {

namespace {

constexpr double cornerRadius = 8.0;
constexpr double markerRadius = 5.0;
/// How far from a marker's centre a pointer still names it, in pixels.
constexpr double markerReach = markerRadius + 3.0;
/// The narrowing of longitudes stops here, so a frame near a pole stays usable.
constexpr double minimumLongitudeFactor = 0.25;
constexpr double wheelStep = 1.2;
constexpr double keyZoomStep = 1.5;
constexpr double keyPanShare = 0.125;
constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;

QColor mix(const QColor& a, const QColor& b, double share)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

/// Points closer than this on screen to the last one kept are left out: a world view then draws a few
/// thousand points instead of the outline's eighty thousand.
constexpr double minimumStepPixels = 0.75;

/// points (degrees, shifted by a turn) on screen, thinned to steps of at least minimumStepPixels; the
/// last point is always kept, so rings stay closed and lines reach their ends.
QPolygonF onScreen(const QPolygonF& points, const MapViewport& viewport, double turn)
{
    QPolygonF out;
    out.reserve(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF at = viewport.toScreen(points[i].x() + turn, points[i].y());
        if (!out.isEmpty() && i + 1 < points.size()) {
            const QPointF step = at - out.back();
            if (std::abs(step.x()) < minimumStepPixels && std::abs(step.y()) < minimumStepPixels)
                continue;
        }
        out.append(at);
    }
    return out;
}

/// Bounds that touch or overlap; QRectF::intersects misses the zero-width bounds of a border on a meridian.
bool overlaps(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && a.right() >= b.left() && a.top() <= b.bottom() && a.bottom() >= b.top();
}

} // namespace

QPointF MapViewport::toScreen(double longitude, double latitude) const
{
    return {size.width() / 2 + (longitude - centre.x()) * pixelsPerDegree * longitudeFactor,
            size.height() / 2 - (latitude - centre.y()) * pixelsPerDegree};
}

QPointF MapViewport::toWorld(QPointF screen) const
{
    return {centre.x() + (screen.x() - size.width() / 2) / (pixelsPerDegree * longitudeFactor),
            centre.y() - (screen.y() - size.height() / 2) / pixelsPerDegree};
}

QRectF MapViewport::visibleWorld() const
{
    const QPointF topLeft = toWorld({0, 0});
    const QPointF bottomRight = toWorld({size.width(), size.height()});
    return QRectF(QPointF(topLeft.x(), bottomRight.y()), QPointF(bottomRight.x(), topLeft.y()));
}

namespace MapFraming {

MapViewport frame(const std::vector<MapMarker>& markers, QSizeF size)
{
    MapViewport viewport;
    viewport.size = size;
    if (markers.empty()) {
        viewport.pixelsPerDegree = 0; // clamp() raises it to the whole world
        return clamp(viewport);
    }
    double west = 180, east = -180, south = 90, north = -90;
    for (const MapMarker& m : markers) {
        west = std::min(west, m.longitude);
        east = std::max(east, m.longitude);
        south = std::min(south, m.latitude);
        north = std::max(north, m.latitude);
    }
    const double middleLatitude = (south + north) / 2;
    viewport.longitudeFactor = std::clamp(std::cos(middleLatitude * degreesToRadians), minimumLongitudeFactor, 1.0);
    viewport.centre = {(west + east) / 2, middleLatitude};
    const double width = std::max((east - west) * viewport.longitudeFactor, minimumSpanDegrees);
    const double height = std::max(north - south, minimumSpanDegrees);
    const double usableWidth = std::max(size.width() - 2 * marginPixels, 1.0);
    const double usableHeight = std::max(size.height() - 2 * marginPixels, 1.0);
    viewport.pixelsPerDegree = std::min(usableWidth / width, usableHeight / height);
    return clamp(viewport);
}

MapViewport clamp(MapViewport viewport)
{
    const double w = std::max(viewport.size.width(), 1.0);
    const double h = std::max(viewport.size.height(), 1.0);
    const double f = viewport.longitudeFactor;
    const double wholeWorld = std::min(w / (360.0 * f), h / 180.0);
    viewport.pixelsPerDegree =
        std::clamp(viewport.pixelsPerDegree, wholeWorld, std::max(maximumPixelsPerDegree, wholeWorld));
    const double halfWidth = w / 2 / (viewport.pixelsPerDegree * f);
    const double halfHeight = h / 2 / viewport.pixelsPerDegree;
    const double x = halfWidth >= 180 ? 0.0 : std::clamp(viewport.centre.x(), -180 + halfWidth, 180 - halfWidth);
    const double y = halfHeight >= 90 ? 0.0 : std::clamp(viewport.centre.y(), -90 + halfHeight, 90 - halfHeight);
    viewport.centre = {x, y};
    return viewport;
}

} // namespace MapFraming

WorldMapView::WorldMapView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::OpenHandCursor);
    setMouseTracking(false);
    connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
    m_viewport = MapFraming::frame({}, QSizeF(sizeHint()));
}

void WorldMapView::setMarkers(std::vector<MapMarker> markers)
{
    m_markers = std::move(markers);
    reframe();
}

void WorldMapView::reframe()
{
    m_viewport = MapFraming::frame(m_markers, QSizeF(size()));
    m_framed = true;
    update();
}

void WorldMapView::zoom(double factor, QPointF anchor)
{
    const QPointF place = m_viewport.toWorld(anchor);
    MapViewport next = m_viewport;
    next.pixelsPerDegree *= factor;
    next = MapFraming::clamp(next);
    const double sx = next.pixelsPerDegree * next.longitudeFactor;
    next.centre = {place.x() - (anchor.x() - next.size.width() / 2) / sx,
                   place.y() + (anchor.y() - next.size.height() / 2) / next.pixelsPerDegree};
    m_viewport = MapFraming::clamp(next);
    m_framed = false;
    update();
}

void WorldMapView::pan(QPointF pixels)
{
    MapViewport next = m_viewport;
    next.centre -=
        QPointF(pixels.x() / (next.pixelsPerDegree * next.longitudeFactor), -pixels.y() / next.pixelsPerDegree);
    m_viewport = MapFraming::clamp(next);
    m_framed = false;
    update();
}

QString WorldMapView::titlesAt(QPointF point) const
{
    QStringList titles;
    for (const MapMarker& m : m_markers) {
        const QPointF at = m_viewport.toScreen(m.longitude, m.latitude);
        if (std::hypot(at.x() - point.x(), at.y() - point.y()) <= markerReach && !m.title.isEmpty()
            && !titles.contains(m.title))
            titles << m.title;
    }
    return titles.join(QStringLiteral(", "));
}

void WorldMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_framed) {
        m_viewport = MapFraming::frame(m_markers, QSizeF(size()));
    } else {
        m_viewport.size = QSizeF(size());
        m_viewport = MapFraming::clamp(m_viewport);
    }
}

void WorldMapView::paintEvent(QPaintEvent*)
{
    const Theme& theme = Theme::current();
    const bool dark = theme.isDark();
    const QColor water = mix(theme.controlBackground(), theme.tint(Tint::blue), dark ? 0.20 : 0.13);
    const QColor land = dark ? mix(theme.controlBackground(), theme.text(), 0.14)
                             : mix(theme.controlBackground(), theme.tint(Tint::brown), 0.09);
    const QColor coast = mix(land, theme.text(), dark ? 0.30 : 0.28);
    const QColor border = mix(land, theme.text(), dark ? 0.22 : 0.18);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(area, water);

    // Only the shapes that reach into the view are drawn, a shape past the antimeridian also a turn over,
    // each projected and thinned to whole steps on screen.
    const QRectF visible = m_viewport.visibleWorld();
    const WorldOutline& outline = WorldOutline::embedded();
    QPainterPath landPath;
    landPath.setFillRule(Qt::OddEvenFill);
    QPainterPath coastPath;
    QPainterPath borderPath;
    for (const double turn : {0.0, -360.0, 360.0}) {
        const QRectF shifted = visible.translated(-turn, 0);
        for (const WorldOutline::Shape& shape : outline.land) {
            if (!overlaps(shape.bounds, shifted))
                continue;
            const QPolygonF ring = onScreen(shape.points, m_viewport, turn);
            landPath.addPolygon(ring);
            landPath.closeSubpath();
            if (shape.coast.empty()) {
                coastPath.addPolygon(ring);
                coastPath.closeSubpath();
            }
            for (const QPolygonF& piece : shape.coast)
                coastPath.addPolygon(onScreen(piece, m_viewport, turn));
        }
        for (const WorldOutline::Shape& shape : outline.borders)
            if (overlaps(shape.bounds, shifted))
                borderPath.addPolygon(onScreen(shape.points, m_viewport, turn));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(land);
    painter.drawPath(landPath);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border, 0.7));
    painter.drawPath(borderPath);
    painter.setPen(QPen(coast, 0.8));
    painter.drawPath(coastPath);

    const QRectF reach = area.adjusted(-markerRadius, -markerRadius, markerRadius, markerRadius);
    painter.setPen(QPen(theme.controlBackground(), 1.5));
    for (auto it = m_markers.rbegin(); it != m_markers.rend(); ++it) {
        const QPointF at = m_viewport.toScreen(it->longitude, it->latitude);
        if (!reach.contains(at))
            continue;
        painter.setBrush(theme.tint(it->tint));
        painter.drawEllipse(at, markerRadius, markerRadius);
    }
    paintLabels(painter);

    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(theme.separator(), 1));
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
}

void WorldMapView::paintLabels(QPainter& painter)
{
    // Titles go beside their markers in marker order, each only where it covers no earlier title and no
    // other marker; the tool tip names every marker under the pointer.
    const Theme& theme = Theme::current();
    const QFont font = theme.font(TextStyle::caption);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    std::vector<QRectF> dots;
    dots.reserve(m_markers.size());
    for (const MapMarker& m : m_markers) {
        const QPointF at = m_viewport.toScreen(m.longitude, m.latitude);
        dots.emplace_back(at.x() - markerRadius, at.y() - markerRadius, 2 * markerRadius, 2 * markerRadius);
    }
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    QColor pill = theme.controlBackground();
    pill.setAlphaF(0.82f);
    std::vector<QRectF> placed;
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        const QString& title = m_markers[i].title;
        if (title.isEmpty() || !area.contains(dots[i].center()))
            continue;
        const QSizeF textSize(metrics.horizontalAdvance(title) + 8, metrics.height() + 2);
        QRectF label(QPointF(dots[i].right() + 3, dots[i].center().y() - textSize.height() / 2), textSize);
        if (label.right() > area.right())
            label.moveRight(dots[i].left() - 3);
        bool free = area.contains(label);
        for (std::size_t j = 0; free && j < dots.size(); ++j)
            free = j == i || !label.intersects(dots[j]);
        for (std::size_t j = 0; free && j < placed.size(); ++j)
            free = !label.intersects(placed[j]);
        if (!free)
            continue;
        placed.push_back(label);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pill);
        painter.drawRoundedRect(label, 4, 4);
        painter.setPen(theme.text());
        painter.drawText(label, Qt::AlignCenter, title);
    }
}

bool WorldMapView::event(QEvent* event)
{
    if (answerToolTip(this, event, [this](QPoint point) { return titlesAt(QPointF(point)); }))
        return true;
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoom(1.0 + gesture->value(), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void WorldMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void WorldMapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragFrom)
        return QWidget::mouseMoveEvent(event);
    pan(event->position() - *m_dragFrom);
    m_dragFrom = event->position();
}

void WorldMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
}

void WorldMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    zoom(2.0, event->position());
}

void WorldMapView::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return QWidget::wheelEvent(event);
    zoom(std::pow(wheelStep, steps), event->position());
    event->accept();
}

void WorldMapView::keyPressEvent(QKeyEvent* event)
{
    const QPointF middle(width() / 2.0, height() / 2.0);
    const double stepX = width() * keyPanShare;
    const double stepY = height() * keyPanShare;
    switch (event->key()) {
    case Qt::Key_Left: pan({stepX, 0}); break;
    case Qt::Key_Right: pan({-stepX, 0}); break;
    case Qt::Key_Up: pan({0, stepY}); break;
    case Qt::Key_Down: pan({0, -stepY}); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoom(keyZoomStep, middle); break;
    case Qt::Key_Minus: zoom(1.0 / keyZoomStep, middle); break;
    case Qt::Key_0:
    case Qt::Key_Home: reframe(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

} // namespace sorvid::kit
