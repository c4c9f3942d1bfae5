#include "views/haplogroups/STRMarkerGrid.h"

#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace sorvid {

using kit::TextStyle;
using kit::Theme;

namespace {

QFont nameFont()
{
    QFont font = Theme::current().font(TextStyle::caption);
    font.setBold(true);
    return font;
}

QFont valueFont()
{
    QFont font = Theme::current().monospaced(TextStyle::callout);
    font.setBold(true);
    return font;
}

} // namespace

STRMarkerGrid::STRMarkerGrid(std::vector<YSTRMarker> markers, QWidget* parent)
    : QWidget(parent)
    , m_markers(std::move(markers))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QStringList spoken;
    for (const YSTRMarker& marker : m_markers)
        spoken.append(marker.marker + QLatin1Char(' ') + marker.value);
    setAccessibleDescription(spoken.join(QStringLiteral(", ")));
    connect(&Theme::current(), &Theme::changed, this, [this] {
        updateGeometry();
        update();
    });
}

int STRMarkerGrid::columnsFor(int width)
{
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int STRMarkerGrid::tileHeight() const
{
    return 2 * padding + QFontMetrics(nameFont()).height() + lineGap + QFontMetrics(valueFont()).height();
}

int STRMarkerGrid::rowsFor(int width) const
{
    const int columns = columnsFor(width);
    return (int(m_markers.size()) + columns - 1) / columns;
}

QRect STRMarkerGrid::tileRect(std::size_t index, int width) const
{
    const int columns = columnsFor(width);
    const int column = int(index) % columns;
    const int row = int(index) / columns;
    // Equal columns fill the width; the last one takes the pixels that do not divide evenly.
    const int available = std::max(width - (columns - 1) * spacing, columns);
    const int left = column * available / columns + column * spacing;
    const int right = (column + 1) * available / columns + column * spacing;
    return {left, row * (tileHeight() + spacing), right - left, tileHeight()};
}

int STRMarkerGrid::heightForWidth(int width) const
{
    const int rows = rowsFor(width);
    return rows == 0 ? 0 : rows * tileHeight() + (rows - 1) * spacing;
}

QSize STRMarkerGrid::sizeHint() const
{
    const int width = 4 * minimumColumnWidth + 3 * spacing;
    return {width, heightForWidth(width)};
}

QSize STRMarkerGrid::minimumSizeHint() const
{
    // The height follows the width through heightForWidth; a single column's height is no minimum.
    return {minimumColumnWidth, m_markers.empty() ? 0 : tileHeight()};
}

void STRMarkerGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::current();
    const QFont name = nameFont();
    const QFont value = valueFont();
    const QFontMetrics nameMetrics(name);
    const QFontMetrics valueMetrics(value);
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        const QRect tile = tileRect(i, width());
        if (!tile.intersects(event->rect()))
            continue;
        QPainterPath path;
        path.addRoundedRect(QRectF(tile), radius, radius);
        painter.fillPath(path, theme.window());
        const QRect inner = tile.adjusted(padding, padding, -padding, -padding);
        painter.setFont(name);
        painter.setPen(theme.secondaryText());
        painter.drawText(QRect(inner.left(), inner.top(), inner.width(), nameMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(m_markers[i].marker, Qt::ElideRight, inner.width()));
        painter.setFont(value);
        painter.setPen(theme.text());
        painter.drawText(
            QRect(inner.left(), inner.top() + nameMetrics.height() + lineGap, inner.width(), valueMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            valueMetrics.elidedText(m_markers[i].value, Qt::ElideRight, inner.width()));
    }
}

bool STRMarkerGrid::event(QEvent* event)
{
    const bool answered = kit::answerToolTip(this, event, [this](QPoint point) {
        for (std::size_t i = 0; i < m_markers.size(); ++i)
            if (tileRect(i, width()).contains(point))
                return m_markers[i].marker + QStringLiteral(": ") + m_markers[i].value;
        return QString();
    });
    return answered || QWidget::event(event);
}

} // namespace sorvid
