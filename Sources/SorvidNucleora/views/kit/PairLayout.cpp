#include "views/kit/PairLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace sorvid::kit {

PairLayout::PairLayout(QWidget* first, QWidget* second, int spacing, QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
    addChildWidget(first);
    addChildWidget(second);
    m_items[0] = new QWidgetItem(first);
    m_items[1] = new QWidgetItem(second);
}

PairLayout::~PairLayout()
{
    delete m_items[0];
    delete m_items[1];
}

void PairLayout::addItem(QLayoutItem* item)
{
    // The layout holds its two widgets only.
    delete item;
}

QLayoutItem* PairLayout::itemAt(int index) const
{
    return index == 0 || index == 1 ? m_items[index] : nullptr;
}

QLayoutItem* PairLayout::takeAt(int)
{
    // The two items belong to the layout for its whole life.
    return nullptr;
}

QSize PairLayout::sizeHint() const
{
    const QSize a = m_items[0]->sizeHint(), b = m_items[1]->sizeHint();
    return {2 * std::max(a.width(), b.width()) + spacing(), std::max(a.height(), b.height())};
}

QSize PairLayout::minimumSize() const
{
    const QSize a = m_items[0]->minimumSize(), b = m_items[1]->minimumSize();
    return {std::max(a.width(), b.width()), std::max(a.height(), b.height())};
}

bool PairLayout::stacksAt(int width) const
{
    const int half = (width - spacing()) / 2;
    // Each half must hold its widget at its natural width: a table squeezed below it would hide columns.
    return half < m_items[0]->sizeHint().width() || half < m_items[1]->sizeHint().width();
}

int PairLayout::heightOf(QLayoutItem* item, int width) const
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

int PairLayout::heightForWidth(int width) const
{
    if (stacksAt(width))
        return heightOf(m_items[0], width) + spacing() + heightOf(m_items[1], width);
    const int half = (width - spacing()) / 2;
    return std::max(heightOf(m_items[0], half), heightOf(m_items[1], width - spacing() - half));
}

void PairLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    if (stacksAt(rect.width())) {
        const int first = heightOf(m_items[0], rect.width());
        m_items[0]->setGeometry(QRect(rect.left(), rect.top(), rect.width(), first));
        m_items[1]->setGeometry(
            QRect(rect.left(), rect.top() + first + spacing(), rect.width(), heightOf(m_items[1], rect.width())));
        return;
    }
    const int half = (rect.width() - spacing()) / 2;
    const int second = rect.width() - spacing() - half;
    m_items[0]->setGeometry(QRect(rect.left(), rect.top(), half, heightOf(m_items[0], half)));
    m_items[1]->setGeometry(QRect(rect.left() + half + spacing(), rect.top(), second, heightOf(m_items[1], second)));
}

} // namespace sorvid::kit
