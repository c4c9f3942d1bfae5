#include "views/kit/FoldingGrid.h"

#include <QGridLayout>
#include <QResizeEvent>

#include <algorithm>

namespace sorvid::kit {

namespace {

/// Extra room above each row when rows take more than one line, so the lines of one row read together.
constexpr int foldedRowGap = 6;

int neededWidth(const QWidget* widget)
{
    return widget->hasHeightForWidth() ? widget->minimumSizeHint().width() : widget->sizeHint().width();
}

/// Where a cell goes with perLine columns side by side: its line within the row, its column and how many
/// columns it spans.
struct Place {
    int line;
    int column;
    int span;
};

Place placeOf(std::size_t cell, std::size_t cells, int perLine)
{
    const int line = int(cell) / perLine;
    const int column = int(cell) % perLine;
    const bool folded = int(cells) > perLine;
    const bool last = cell + 1 == cells;
    return {line, column, folded && last ? perLine - column : 1};
}

} // namespace

FoldingGrid::FoldingGrid(int columnSpacing, int rowSpacing, QWidget* parent)
    : QWidget(parent)
    , m_host(new QWidget(this))
    , m_grid(new QGridLayout(m_host))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(columnSpacing);
    m_grid->setVerticalSpacing(rowSpacing);
}

void FoldingGrid::setRows(std::vector<std::vector<Cell>> rows, QWidget* footer)
{
    for (const auto& row : rows)
        for (const Cell& cell : row)
            if (cell.widget) {
                cell.widget->setParent(m_host);
                cell.widget->show();
            }
    if (footer) {
        footer->setParent(m_host);
        footer->show();
    }
    m_rows = std::move(rows);
    m_footer = footer;
    m_perLine = 0;
    relayout(columnsFor(m_sized ? width() : QWIDGETSIZE_MAX));
}

int FoldingGrid::columnCount() const
{
    std::size_t most = 0;
    for (const auto& row : m_rows)
        most = std::max(most, row.size());
    return int(most);
}

int FoldingGrid::widthFor(int perLine) const
{
    const int spacing = m_grid->horizontalSpacing();
    std::vector<int> widths(std::size_t(std::max(perLine, 1)), 0);
    // The cells of one column first; a spanning cell then widens the last column it spans if it needs to.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& row : m_rows)
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (!row[c].widget)
                    continue;
                const Place place = placeOf(c, row.size(), perLine);
                const int need = neededWidth(row[c].widget);
                if (pass == 0 && place.span == 1) {
                    widths[std::size_t(place.column)] = std::max(widths[std::size_t(place.column)], need);
                } else if (pass == 1 && place.span > 1) {
                    int have = (place.span - 1) * spacing;
                    for (int s = place.column; s < place.column + place.span; ++s)
                        have += widths[std::size_t(s)];
                    if (need > have)
                        widths[std::size_t(place.column + place.span - 1)] += need - have;
                }
            }
    int total = 0;
    for (const int w : widths)
        total += w;
    total += (perLine - 1) * spacing;
    if (m_footer)
        total = std::max(total, neededWidth(m_footer));
    return total;
}

int FoldingGrid::columnsFor(int width) const
{
    for (int perLine = columnCount(); perLine > 1; --perLine)
        if (widthFor(perLine) <= width)
            return perLine;
    return 1;
}

QSize FoldingGrid::sizeHint() const
{
    return m_grid->totalSizeHint();
}

QSize FoldingGrid::minimumSizeHint() const
{
    return {widthFor(1), m_grid->totalMinimumSize().height()};
}

int FoldingGrid::heightForWidth(int width) const
{
    const int perLine = columnsFor(width);
    // With the folding it has, the grid's own layout knows; with another, the lines are added up.
    if (perLine == m_perLine)
        return m_grid->hasHeightForWidth() ? m_grid->totalHeightForWidth(width) : m_grid->totalSizeHint().height();
    const int spacing = m_grid->verticalSpacing();
    const int columnWidth = std::max(1, (width - (perLine - 1) * m_grid->horizontalSpacing()) / perLine);
    const int lines = (columnCount() + perLine - 1) / std::max(perLine, 1);
    int height = 0;
    int count = 0;
    for (const auto& row : m_rows) {
        std::vector<int> lineHeights(std::size_t(std::max(lines, 1)), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            const QWidget* w = row[c].widget;
            if (!w)
                continue;
            const Place place = placeOf(c, row.size(), perLine);
            const int h = w->hasHeightForWidth() ? w->heightForWidth(columnWidth * place.span) : w->sizeHint().height();
            lineHeights[std::size_t(place.line)] = std::max(lineHeights[std::size_t(place.line)], h);
        }
        for (const int h : lineHeights)
            if (h > 0) {
                height += h;
                ++count;
            }
        if (lines > 1 && &row != &m_rows.front())
            height += foldedRowGap + spacing;
    }
    if (m_footer) {
        height += m_footer->hasHeightForWidth() ? m_footer->heightForWidth(width) : m_footer->sizeHint().height();
        ++count;
    }
    return height + std::max(0, count - 1) * spacing;
}

void FoldingGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sized = true;
    relayout(columnsFor(event->size().width()));
    m_host->setGeometry(rect());
}

bool FoldingGrid::event(QEvent* event)
{
    // The cells' sizes changed: the grid's own size follows, as a layout on the grid would make it.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void FoldingGrid::relayout(int perLine)
{
    if (perLine == m_perLine)
        return;
    m_perLine = perLine;
    while (QLayoutItem* item = m_grid->takeAt(0))
        delete item; // the widgets stay; only their places go
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    const int lines = (columnCount() + perLine - 1) / perLine;
    int first = 0;
    for (const auto& row : m_rows) {
        if (lines > 1 && first > 0)
            m_grid->addItem(new QSpacerItem(0, foldedRowGap, QSizePolicy::Minimum, QSizePolicy::Fixed), first++, 0);
        int used = 1;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Place place = placeOf(c, row.size(), perLine);
            used = std::max(used, place.line + 1);
            if (row[c].widget)
                m_grid->addWidget(row[c].widget, first + place.line, place.column, 1, place.span, row[c].alignment);
        }
        first += used;
    }
    if (m_footer)
        m_grid->addWidget(m_footer, first, 0, 1, perLine, Qt::AlignLeft);
    // The columns keep to their contents at the leading side.
    m_grid->setColumnStretch(perLine, 1);
    updateGeometry();
}

} // namespace sorvid::kit
