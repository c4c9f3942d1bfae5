#include "views/multicomparison/SideBrowser.h"

#include "engine/comparison/SegmentFinder.h"
#include "platform/text/Format.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/multicomparison/MultiFormat.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace sorvid {

using kit::TextStyle;
using kit::Theme;
using kit::Tint;

namespace {

constexpr int chromosomes = 22;
constexpr double referenceLength = 249'250'621; ///< GRCh37 chromosome 1
constexpr double segmentOpacity = 0.8;
constexpr double laneOpacity = 0.08;

} // namespace

SideBrowser::SideBrowser(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void SideBrowser::setSide(const SideComparison& side)
{
    m_side = side;
    update();
}

int SideBrowser::rowHeight() const
{
    const int label = QFontMetrics(Theme::current().font(TextStyle::caption)).height();
    return std::max(2 * laneHeight + laneGap, label);
}

QSize SideBrowser::sizeHint() const
{
    return {600, chromosomes * rowHeight() + (chromosomes - 1) * rowSpacing};
}

QSize SideBrowser::minimumSizeHint() const
{
    return {200, sizeHint().height()};
}

double SideBrowser::laneAreaWidth() const
{
    return std::max(0, width() - labelWidth - labelGap);
}

QRectF SideBrowser::segmentRect(const IBDSegment& segment, double laneWidth, double length)
{
    const double x = laneWidth * double(segment.start) / length;
    const double w = std::max(laneWidth * double(segment.end - segment.start) / length, minimumSegmentWidth);
    return {x, 0, w, double(laneHeight)};
}

void SideBrowser::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = Theme::current().monospaced(TextStyle::caption);
    font.setBold(true);
    painter.setFont(font);
    const double area = laneAreaWidth();
    const int h = rowHeight();
    QColor background = Theme::current().text();
    background.setAlphaF(laneOpacity);
    const auto laneColor = [](Tint tint) {
        QColor color = Theme::current().tint(tint);
        color.setAlphaF(segmentOpacity);
        return color;
    };
    for (int c = 1; c <= chromosomes; ++c) {
        const int top = (c - 1) * (h + rowSpacing);
        painter.setPen(Theme::current().text());
        painter.drawText(QRect(0, top, labelWidth, h), Qt::AlignRight | Qt::AlignVCenter, QString::number(c));
        const double length = double(AutosomalComparer::lengthBP[std::size_t(c - 1)]);
        const double w = area * length / referenceLength;
        const double laneTop = top + (h - (2 * laneHeight + laneGap)) / 2.0;
        const auto drawLane = [&](const std::vector<IBDSegment>& segments, double y, Tint tint) {
            const QRectF lane(labelWidth + labelGap, y, w, laneHeight);
            QPainterPath capsule;
            capsule.addRoundedRect(lane, laneHeight / 2.0, laneHeight / 2.0);
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.fillPath(capsule, background);
            painter.setClipPath(capsule);
            for (const IBDSegment& segment : segments)
                if (segment.chromosome == c)
                    painter.fillRect(segmentRect(segment, w, length).translated(lane.topLeft()), laneColor(tint));
            painter.restore();
        };
        drawLane(m_side.testedSide, laneTop, Tint::blue);
        drawLane(m_side.otherSide, laneTop + laneHeight + laneGap, Tint::pink);
    }
}

QString SideBrowser::tipAt(QPoint point) const
{
    const int h = rowHeight();
    const int c = point.y() / (h + rowSpacing) + 1;
    if (c < 1 || c > chromosomes)
        return {};
    const double length = double(AutosomalComparer::lengthBP[std::size_t(c - 1)]);
    const double w = laneAreaWidth() * length / referenceLength;
    const double laneTop = (c - 1) * (h + rowSpacing) + (h - (2 * laneHeight + laneGap)) / 2.0;
    const double x = point.x() - labelWidth - labelGap;
    const auto find = [&](const std::vector<IBDSegment>& segments, double y) -> QString {
        if (point.y() < y || point.y() >= y + laneHeight)
            return {};
        // Later segments are drawn over earlier ones, so the last one under the pointer answers.
        for (auto it = segments.rbegin(); it != segments.rend(); ++it)
            if (it->chromosome == c) {
                const QRectF r = segmentRect(*it, w, length);
                if (x >= r.left() && x <= r.right())
                    return formatText(
                        QStringLiteral("%.1f cM \u00B7 %@\u2013%@"),
                        {it->centiMorgan, MultiFormat::localeInteger(it->start), MultiFormat::localeInteger(it->end)});
            }
        return {};
    };
    if (QString tip = find(m_side.testedSide, laneTop); !tip.isEmpty())
        return tip;
    return find(m_side.otherSide, laneTop + laneHeight + laneGap);
}

bool SideBrowser::event(QEvent* event)
{
    if (kit::answerToolTip(this, event, [this](QPoint point) { return tipAt(point); }))
        return true;
    return QWidget::event(event);
}

} // namespace sorvid
