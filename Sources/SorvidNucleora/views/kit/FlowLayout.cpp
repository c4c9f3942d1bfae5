#include "views/kit/FlowLayout.h"

#include <QWidget>

#include <climits>

namespace sorvid::kit {

FlowLayout::FlowLayout(int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
    , m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<FlowLayout::Row> FlowLayout::arrange(int maxWidth) const
{
    QList<Row> rows;
    Row current;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->isEmpty())
            continue;
        const QSize size = m_items[i]->sizeHint();
        const int candidate = current.indices.isEmpty() ? size.width() : current.width + m_spacing + size.width();
        if (candidate <= maxWidth || current.indices.isEmpty()) {
            current.width = candidate;
        } else {
            rows.append(current);
            current = Row{};
            current.width = size.width();
        }
        current.height = std::max(current.height, size.height());
        current.indices.append(i);
    }
    if (!current.indices.isEmpty())
        rows.append(current);
    return rows;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const QList<Row> rows = arrange(width - m.left() - m.right());
    int height = 0;
    for (const Row& row : rows)
        height += row.height;
    if (!rows.isEmpty())
        height += m_lineSpacing * int(rows.size() - 1);
    return height + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const
{
    // Without a width everything stands in one row.
    const QList<Row> rows = arrange(INT_MAX);
    const QMargins m = contentsMargins();
    int width = 0;
    int height = 0;
    for (const Row& row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.top();
    for (const Row& row : arrange(area.width())) {
        int x = area.left();
        for (int index : row.indices) {
            const QSize size = m_items[index]->sizeHint();
            m_items[index]->setGeometry(QRect(QPoint(x, y + (row.height - size.height()) / 2), size));
            x += size.width() + m_spacing;
        }
        y += row.height + m_lineSpacing;
    }
}

QWidget* flow(std::initializer_list<QWidget*> widgets, int spacing)
{
    auto* host = new QWidget;
    auto* layout = new FlowLayout(spacing, spacing, host);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return host;
}

} // namespace sorvid::kit
