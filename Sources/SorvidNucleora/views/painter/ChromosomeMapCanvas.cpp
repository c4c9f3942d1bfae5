#include "views/painter/ChromosomeMapCanvas.h"

#include "engine/comparison/SegmentFinder.h"
#include "engine/content/Localization.h"
#include "engine/coordinates/CytobandStore.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/painter/PainterColors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace sorvid {

namespace {

constexpr double segmentOpacity = 0.85;
constexpr double dimmedOpacity = 0.3;
constexpr double outlineWidth = 1.5;
constexpr double minimumBarWidth = 2;
constexpr double centromereOpacity = 0.7;

/// What lies outside a capsule's round ends within its rectangle: the left end's corners (from x = 0) and
/// the right end's (from x = 0 for the last half lane height), for one lane height.
const std::pair<QPainterPath, QPainterPath>& capsuleEnds()
{
    static const std::pair<QPainterPath, QPainterPath> ends = [] {
        const double r = ChromosomeMapCanvas::laneHeight / 2.0;
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(0, 0, 4 * r, 2 * r), r, r);
        QPainterPath left;
        left.addRect(QRectF(0, 0, r, 2 * r));
        QPainterPath right;
        right.addRect(QRectF(3 * r, 0, r, 2 * r));
        return std::pair{left.subtracted(capsule), right.subtracted(capsule).translated(-3 * r, 0)};
    }();
    return ends;
}

double lengthOf(int chromosome)
{
    return double(AutosomalComparer::lengthBP[std::size_t(chromosome - 1)]);
}

} // namespace

ChromosomeMapCanvas::ChromosomeMapCanvas(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(t("painter.title"));
    connect(&kit::Theme::current(), &kit::Theme::changed, this, [this] {
        m_rendered = false; // the palette has a shade per theme
        update();
    });
    m_bands = CytobandStore::shared().map(GenomeBuild::grch37);
}

void ChromosomeMapCanvas::setDocument(const ChromosomeMapDocument* document)
{
    setDocument(document, document ? ChromosomePainter::mapLanes(*document) : ChromosomePainter::MapLanes{});
}

void ChromosomeMapCanvas::setDocument(const ChromosomeMapDocument* document, ChromosomePainter::MapLanes lanes)
{
    m_document = document;
    m_lanes = std::move(lanes);
    m_bands = CytobandStore::shared().map(GenomeBuild::grch37); // may have been installed meanwhile
    setHighlightMask({}, false);
}

void ChromosomeMapCanvas::setHighlighted(const QSet<QUuid>& highlighted)
{
    std::vector<std::uint8_t> mask(m_document ? m_document->segments.size() : 0, 0);
    if (m_document)
        for (std::size_t i = 0; i < m_document->segments.size(); ++i)
            mask[i] = highlighted.contains(m_document->segments[i].id) ? 1 : 0;
    setHighlightMask(std::move(mask), !highlighted.isEmpty());
}

void ChromosomeMapCanvas::setHighlightMask(std::vector<std::uint8_t> mask, bool active)
{
    m_isHighlighted = std::move(mask);
    m_isHighlighted.resize(m_document ? m_document->segments.size() : 0, 0);
    m_anyHighlighted = active;
    m_rendered = false;
    update();
}

void ChromosomeMapCanvas::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    update();
}

double ChromosomeMapCanvas::scaleWidth() const
{
    return std::max(0, width() - numberWidth - numberGap);
}

QRectF ChromosomeMapCanvas::lanesRect(int chromosome) const
{
    const double w = scaleWidth() * lengthOf(chromosome) / fullScale;
    return QRectF(numberWidth + numberGap, (chromosome - 1) * (rowHeight + rowSpacing), w, rowHeight);
}

std::optional<std::pair<int, bool>> ChromosomeMapCanvas::hit(QPointF point) const
{
    const int chromosome = int(point.y() / (rowHeight + rowSpacing)) + 1;
    if (point.y() < 0 || chromosome < 1 || chromosome > 23)
        return std::nullopt;
    const QRectF lanes = lanesRect(chromosome);
    if (point.y() > lanes.bottom())
        return std::nullopt;
    if (point.x() >= 0 && point.x() < numberWidth)
        return std::pair{chromosome, true};
    if (point.x() >= lanes.left() && point.x() <= lanes.right())
        return std::pair{chromosome, false};
    return std::nullopt;
}

std::optional<ChromosomeMapCanvas::SpotQuery> ChromosomeMapCanvas::spotAt(int chromosome, double x) const
{
    const QRectF lanes = lanesRect(chromosome);
    const double w = lanes.width();
    if (w <= 0)
        return std::nullopt;
    const double fraction = std::clamp((x - lanes.left()) / w, 0.0, 1.0);
    const double length = lengthOf(chromosome);
    return SpotQuery{std::int64_t(length * fraction), std::int64_t(clickTolerancePoints / w * length), fraction};
}

QSize ChromosomeMapCanvas::sizeHint() const
{
    return {900, 23 * rowHeight + 22 * rowSpacing};
}

QSize ChromosomeMapCanvas::minimumSizeHint() const
{
    return {300, 23 * rowHeight + 22 * rowSpacing};
}

// Each lane is composited here, pixel column by pixel column, in document order: a bar covers the pixels
// from its rounded left edge to its rounded right edge (at least minimumBarWidth), source over what the
// bars before it left, exactly as filling the rectangles one by one would, but at a cost that grows with
// the pixels covered instead of with the number of fills. A lane is two lines of pixels: the outline rows
// (a highlighted bar in the primary colour across its width) and the rows between (the fill, with the
// outline's left and right strips). Painting then only scales these lines to the lane's height.
void ChromosomeMapCanvas::renderLanes()
{
    const double dpr = devicePixelRatioF();
    const double W = scaleWidth();
    const QColor primary = kit::Theme::current().text();
    const bool anyHighlighted = m_anyHighlighted;
    // The fill of each palette slot, and of no ancestor first, at both opacities.
    std::array<std::pair<QColor, QColor>, ChromosomePainter::paletteSize + 1> fills;
    for (int slot = ChromosomePainter::noAncestorSlot; slot < ChromosomePainter::paletteSize; ++slot) {
        QColor color =
            slot == ChromosomePainter::noAncestorSlot ? PainterColors::unassigned() : PainterColors::palette(slot);
        QColor dimmed = color;
        color.setAlphaF(float(segmentOpacity));
        dimmed.setAlphaF(float(dimmedOpacity));
        fills[std::size_t(slot + 1)] = {color, dimmed};
    }
    struct Pixel {
        float r = 0, g = 0, b = 0, a = 0; // premultiplied
    };
    std::vector<Pixel> middle;
    std::vector<Pixel> edge;
    auto over = [](std::vector<Pixel>& line, int from, int to, const QColor& color) {
        const float a = float(color.alphaF());
        const float r = float(color.redF()) * a, g = float(color.greenF()) * a, b = float(color.blueF()) * a;
        const float keep = 1 - a;
        for (int x = std::max(from, 0); x < std::min(to, int(line.size())); ++x) {
            Pixel& p = line[std::size_t(x)];
            p.r = r + p.r * keep;
            p.g = g + p.g * keep;
            p.b = b + p.b * keep;
            p.a = a + p.a * keep;
        }
    };
    auto toImage = [](const std::vector<Pixel>& line) {
        QImage image(int(line.size()), 1, QImage::Format_ARGB32_Premultiplied);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(0));
        for (std::size_t x = 0; x < line.size(); ++x) {
            const Pixel& p = line[x];
            out[x] = qRgba(int(p.r * 255 + 0.5f), int(p.g * 255 + 0.5f), int(p.b * 255 + 0.5f), int(p.a * 255 + 0.5f));
        }
        return image;
    };
    for (int chromosome = 1; chromosome <= 23; ++chromosome) {
        const double w = lanesRect(chromosome).width();
        const int pixels = int(std::ceil(w * dpr));
        for (int lane = 0; lane < 3; ++lane) {
            const std::size_t index = std::size_t((chromosome - 1) * 3 + lane);
            LaneImages& images = m_images[index];
            images = {};
            const auto& bars = m_lanes[index];
            if (bars.empty() || pixels <= 0)
                continue;
            middle.assign(std::size_t(pixels), {});
            edge.assign(std::size_t(pixels), {});
            const int minimum = int(std::lround(minimumBarWidth * dpr));
            const int strip = std::max(1, int(std::lround(outlineWidth * dpr)));
            for (const MapBar& bar : bars) {
                const int from = int(std::lround(bar.start * W * dpr));
                const int to = std::max(from + minimum, int(std::lround(bar.end * W * dpr)));
                if (from >= pixels || to <= 0)
                    continue;
                const bool lit = anyHighlighted && m_isHighlighted[bar.segment];
                const auto& [color, dimmed] = fills[std::size_t(bar.slot + 1)];
                const QColor& fill = !anyHighlighted || lit ? color : dimmed;
                over(middle, from, to, fill);
                if (lit) {
                    over(edge, from, to, fill);
                    over(edge, from, to, primary);
                    over(middle, from, std::min(to, from + strip), primary);
                    over(middle, std::max(from, to - strip), to, primary);
                } else {
                    over(edge, from, to, fill);
                }
            }
            images.width = double(pixels) / dpr;
            images.middle = toImage(middle);
            images.edge = toImage(edge);
        }
    }
    m_rendered = true;
}

void ChromosomeMapCanvas::paintEvent(QPaintEvent* event)
{
    if (!m_rendered)
        renderLanes();
    const kit::Theme& theme = kit::Theme::current();
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QColor primary = theme.text();
    const QFont numberFont = [&] {
        QFont font = theme.monospaced(kit::TextStyle::callout);
        font.setBold(true);
        return font;
    }();
    for (int chromosome = 1; chromosome <= 23; ++chromosome) {
        const QRectF lanes = lanesRect(chromosome);
        if (lanes.bottom() < dirty.top() || lanes.top() > dirty.bottom())
            continue;
        // The number, trailing-aligned; dimmed when it takes no clicks.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(numberFont);
        QColor numberColor =
            m_interactive ? (m_hoverNumber == chromosome ? theme.accent() : primary) : theme.secondaryText();
        painter.setPen(numberColor);
        const QRectF numberRect(0, lanes.top(), numberWidth, rowHeight);
        painter.drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, PainterColors::chromosomeLabel(chromosome));
        if (hasFocus() && m_interactive && chromosome == m_focusNumber) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(theme.accent(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(numberRect.adjusted(1, 5, 2, -5), 5, 5);
        }
        const double w = lanes.width();
        for (int lane = 0; lane < 3; ++lane) {
            const QRectF laneRect(lanes.left(), lanes.top() + lane * (laneHeight + laneGap), w, laneHeight);
            QPainterPath capsule;
            capsule.addRoundedRect(laneRect, laneHeight / 2.0, laneHeight / 2.0);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.fillPath(capsule, PainterColors::emptyTrack(allParentalSides[std::size_t(lane)]));
            const LaneImages& images = m_images[std::size_t((chromosome - 1) * 3 + lane)];
            if (images.middle.isNull())
                continue;
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            const double edge = outlineWidth;
            painter.drawImage(QRectF(laneRect.left(), laneRect.top(), images.width, edge), images.edge);
            painter.drawImage(QRectF(laneRect.left(), laneRect.top() + edge, images.width, laneHeight - 2 * edge),
                              images.middle);
            painter.drawImage(QRectF(laneRect.left(), laneRect.bottom() - edge, images.width, edge), images.edge);
            // The capsule's round ends: the window colour over the corners of the bars' rectangle.
            const auto& [leftEnd, rightEnd] = capsuleEnds();
            painter.fillPath(leftEnd.translated(laneRect.topLeft()), theme.window());
            painter.fillPath(rightEnd.translated(laneRect.right() - laneHeight / 2.0, laneRect.top()), theme.window());
        }
        if (m_bands)
            if (const auto centromere = m_bands->centromere(chromosome)) {
                const double length = lengthOf(chromosome);
                QColor red = theme.tint(kit::Tint::red);
                red.setAlphaF(float(centromereOpacity));
                const double x = lanes.left() + w * double(centromere->first) / length;
                const double markWidth = std::max(w * double(centromere->second - centromere->first) / length, 2.0);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::NoPen);
                painter.setBrush(red);
                painter.drawRoundedRect(QRectF(x, lanes.top() - 1, markWidth, rowHeight + 2), 1, 1);
            }
    }
}

void ChromosomeMapCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_rendered = false;
}

void ChromosomeMapCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!m_interactive || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const auto target = hit(event->position());
    if (!target)
        return;
    const auto [chromosome, isNumber] = *target;
    if (isNumber) {
        Q_EMIT zoomRequested(chromosome);
        return;
    }
    if (const auto spot = spotAt(chromosome, event->position().x())) {
        const QRectF lanes = lanesRect(chromosome);
        const QPoint anchor(int(lanes.left() + spot->fraction * lanes.width()), int(lanes.center().y()));
        Q_EMIT spotRequested(chromosome, spot->position, spot->tolerance, anchor);
    }
}

void ChromosomeMapCanvas::keyPressEvent(QKeyEvent* event)
{
    if (!m_interactive)
        return QWidget::keyPressEvent(event);
    int next = m_focusNumber;
    switch (event->key()) {
    case Qt::Key_Up: next = std::max(1, m_focusNumber - 1); break;
    case Qt::Key_Down: next = std::min(23, m_focusNumber + 1); break;
    case Qt::Key_Home: next = 1; break;
    case Qt::Key_End: next = 23; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Q_EMIT zoomRequested(m_focusNumber); return;
    default: return QWidget::keyPressEvent(event);
    }
    m_focusNumber = next;
    update(0, 0, numberWidth, height());
    showFocusedRow();
}

void ChromosomeMapCanvas::showFocusedRow()
{
    // The map is taller than the window: the row the keyboard stands on is scrolled into sight, with the
    // spacing around it.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up); scroll && scroll->widget()) {
            const QRectF row = lanesRect(m_focusNumber);
            const QPoint centre = mapTo(scroll->widget(), QPoint(numberWidth / 2, int(row.center().y())));
            scroll->ensureVisible(centre.x(), centre.y(), 0, rowHeight / 2 + rowSpacing);
            return;
        }
}

void ChromosomeMapCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const auto target = m_interactive ? hit(event->position()) : std::nullopt;
    const int number = target && target->second ? target->first : 0;
    setCursor(target ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (number != m_hoverNumber) {
        m_hoverNumber = number;
        update(0, 0, numberWidth, height());
    }
    QWidget::mouseMoveEvent(event);
}

bool ChromosomeMapCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::Leave && m_hoverNumber) {
        m_hoverNumber = 0;
        update(0, 0, numberWidth, height());
    }
    if (kit::answerToolTip(this, event, [this](QPoint point) { return toolTipAt(point); }))
        return true;
    return QWidget::event(event);
}

QString ChromosomeMapCanvas::toolTipAt(QPoint point) const
{
    const auto target = hit(point);
    if (!target)
        return {};
    const auto [chromosome, isNumber] = *target;
    if (isNumber)
        return t("painter.zoom");
    const QRectF lanes = lanesRect(chromosome);
    const double w = lanes.width();
    const double length = lengthOf(chromosome);
    // The topmost bar under the point (the last drawn), else the centromere.
    const int lane = int((point.y() - lanes.top()) / (laneHeight + laneGap));
    const double laneTop = lanes.top() + lane * (laneHeight + laneGap);
    if (m_document && lane >= 0 && lane < 3 && point.y() <= laneTop + laneHeight) {
        const double W = scaleWidth();
        const auto& bars = m_lanes[std::size_t((chromosome - 1) * 3 + lane)];
        for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
            const double x = lanes.left() + bar->start * W;
            const double barWidth = std::max((bar->end - bar->start) * W, minimumBarWidth);
            if (point.x() >= x && point.x() <= x + barWidth && point.x() <= lanes.right()) {
                const PaintedSegment& segment = m_document->segments[bar->segment];
                return segment.matchName + QStringLiteral(" \u00B7 ") + decimalNumber(segment.centiMorgans, 1)
                     + QStringLiteral(" cM");
            }
        }
    }
    if (m_bands)
        if (const auto centromere = m_bands->centromere(chromosome)) {
            const double x = lanes.left() + w * double(centromere->first) / length;
            const double markWidth = std::max(w * double(centromere->second - centromere->first) / length, 2.0);
            if (point.x() >= x && point.x() <= x + markWidth)
                return t("painter.centromere");
        }
    return {};
}

} // namespace sorvid
