#include "views/comparison/ChromosomeBrowser.h"

#include "engine/content/Localization.h"
#include "engine/coordinates/ChromosomeLengths.h"
#include "engine/foundation/MarkerKey.h"
#include "platform/text/Format.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace sorvid {

using namespace kit;

namespace {

constexpr double backgroundOpacity = 0.1;
constexpr double halfOpacity = 0.75;
constexpr double fullOpacity = 0.9;
/// The narrowest lane area at which the lanes still read as lanes.
constexpr int minimumLaneArea = 240;

QString chromosomeLabel(int chromosome)
{
    return chromosome == chromosomeX ? QStringLiteral("X") : QString::number(chromosome);
}

} // namespace

ChromosomeBrowser::ChromosomeBrowser(AutosomalComparison result, QWidget* parent)
    : QWidget(parent)
    , m_result(std::move(result))
    , m_rows(rows(m_result))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

std::vector<int> ChromosomeBrowser::rows(const AutosomalComparison& result)
{
    std::vector<int> list;
    for (int c = 1; c <= 22; ++c)
        list.push_back(c);
    if (result.xOverlap >= 1)
        list.push_back(chromosomeX);
    return list;
}

std::int64_t ChromosomeBrowser::chromosomeLength(const AutosomalComparison& result, int chromosome)
{
    const auto& lengths = ChromosomeLengths::forBuild(result.build.value_or(GenomeBuild::grch37));
    const auto it = lengths.find(chromosomeLabel(chromosome));
    return it == lengths.end() ? 0 : it->second;
}

double ChromosomeBrowser::laneWidth(const AutosomalComparison& result, int chromosome, double width)
{
    const std::int64_t reference = chromosomeLength(result, 1);
    if (reference <= 0)
        return 0;
    return width * double(chromosomeLength(result, chromosome)) / double(reference);
}

QRectF ChromosomeBrowser::barRect(const IBDSegment& segment, double lane, std::int64_t length, double height)
{
    if (length <= 0)
        return {};
    const double x = lane * double(segment.start) / double(length);
    const double w = std::max(minimumBarWidth, lane * double(segment.end - segment.start) / double(length));
    return {x, 0, w, height};
}

QString ChromosomeBrowser::barTip(const IBDSegment& segment)
{
    const QString language = rawValue(Localization::shared().language());
    return formatText(QStringLiteral("%.1f cM · %@–%@"), {segment.centiMorgan, groupedNumber(segment.start, language),
                                                          groupedNumber(segment.end, language)});
}

QSize ChromosomeBrowser::sizeHint() const
{
    const int count = int(m_rows.size());
    return {labelWidth + labelGap + 600, count * laneHeight + std::max(0, count - 1) * rowSpacing};
}

QSize ChromosomeBrowser::minimumSizeHint() const
{
    return {labelWidth + labelGap + minimumLaneArea, sizeHint().height()};
}

QRectF ChromosomeBrowser::laneArea(int rowIndex) const
{
    const double left = labelWidth + labelGap;
    return {left, double(rowIndex * (laneHeight + rowSpacing)), std::max(0.0, width() - left), double(laneHeight)};
}

std::vector<const IBDSegment*> ChromosomeBrowser::halfBars(int chromosome) const
{
    const auto& source = chromosome == chromosomeX ? m_result.xSegments : m_result.halfIdentical;
    std::vector<const IBDSegment*> bars;
    for (const IBDSegment& segment : source)
        if (segment.chromosome == chromosome)
            bars.push_back(&segment);
    return bars;
}

void ChromosomeBrowser::paintEvent(QPaintEvent*)
{
    const Theme& theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont labelFont = theme.monospaced(TextStyle::caption);
    labelFont.setBold(true);
    p.setFont(labelFont);

    QColor background = theme.text();
    background.setAlphaF(backgroundOpacity);
    QColor half = theme.tint(Tint::blue);
    half.setAlphaF(halfOpacity);
    QColor full = theme.tint(Tint::green);
    full.setAlphaF(fullOpacity);

    for (int i = 0; i < int(m_rows.size()); ++i) {
        const int chromosome = m_rows[std::size_t(i)];
        const QRectF area = laneArea(i);
        p.setPen(theme.text());
        p.drawText(QRectF(0, area.top() - 2, labelWidth, area.height() + 4), Qt::AlignRight | Qt::AlignVCenter,
                   chromosomeLabel(chromosome));

        const double lane = laneWidth(m_result, chromosome, area.width());
        const std::int64_t length = chromosomeLength(m_result, chromosome);
        const QRectF laneRect(area.left(), area.top(), lane, area.height());
        QPainterPath capsule;
        capsule.addRoundedRect(laneRect, area.height() / 2, area.height() / 2);
        p.save();
        p.setClipPath(capsule);
        p.setPen(Qt::NoPen);
        p.fillPath(capsule, background);
        for (const IBDSegment* segment : halfBars(chromosome))
            p.fillRect(barRect(*segment, lane, length, area.height()).translated(area.topLeft()), half);
        for (const IBDSegment& segment : m_result.fullyIdentical) {
            if (segment.chromosome != chromosome)
                continue;
            const QPointF origin(area.left(), area.top() + (area.height() - fullBarHeight) / 2);
            p.fillRect(barRect(segment, lane, length, fullBarHeight).translated(origin), full);
        }
        p.restore();
    }
}

QString ChromosomeBrowser::tipAt(QPoint point) const
{
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const QRectF area = laneArea(i);
        if (point.y() < area.top() || point.y() > area.bottom())
            continue;
        const int chromosome = m_rows[std::size_t(i)];
        const double lane = laneWidth(m_result, chromosome, area.width());
        const std::int64_t length = chromosomeLength(m_result, chromosome);
        // The bar drawn last lies on top, so it answers first.
        const auto bars = halfBars(chromosome);
        for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
            const QRectF bar = barRect(**it, lane, length, area.height()).translated(area.topLeft());
            if (point.x() >= bar.left() && point.x() <= bar.right() && point.x() <= area.left() + lane)
                return barTip(**it);
        }
        return {};
    }
    return {};
}

bool ChromosomeBrowser::event(QEvent* event)
{
    if (answerToolTip(this, event, [this](QPoint point) { return tipAt(point); }))
        return true;
    return QWidget::event(event);
}

} // namespace sorvid
