#include "views/kit/PairLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace sorvid::kit {

PairLayout::PairLayout(QWidget* first, QWidget* second, int spacing, QWidget* parent)
    : PairLayout(Share::Halves, first, second, spacing, parent)
{
}

PairLayout::PairLayout(Share share, QWidget* first, QWidget* second, int spacing, QWidget* parent)
    : QLayout(parent)
    , m_share(share)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
    addChildWidget(first);
    addChildWidget(second);
    m_first = new QWidgetItem(first);
    m_second = new QWidgetItem(second);
}

PairLayout::~PairLayout()
{
    delete m_first;
    delete m_second;
}

void PairLayout::addItem(QLayoutItem* item)
{
    // The layout holds its two widgets only.
    delete item;
}

int PairLayout::count() const
{
    return int(m_first != nullptr) + int(m_second != nullptr);
}

QLayoutItem* PairLayout::itemAt(int index) const
{
    QLayoutItem* items[] = {m_first, m_second};
    int found = 0;
    for (QLayoutItem* item : items)
        if (item && found++ == index)
            return item;
    return nullptr;
}

QLayoutItem* PairLayout::takeAt(int index)
{
    QLayoutItem* item = itemAt(index);
    if (item == m_first)
        m_first = nullptr;
    else if (item == m_second)
        m_second = nullptr;
    return item;
}

int PairLayout::heightOf(const QLayoutItem* item, int width)
{
    if (!item)
        return 0;
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

QSize PairLayout::hintOf(const QLayoutItem* item)
{
    return item ? item->sizeHint() : QSize();
}

QSize PairLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QSize a = hintOf(m_first), b = hintOf(m_second);
    const int width = m_share == Share::Halves ? 2 * std::max(a.width(), b.width()) : a.width() + b.width();
    return {width + spacing() + m.left() + m.right(), std::max(a.height(), b.height()) + m.top() + m.bottom()};
}

QSize PairLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    const QSize a = m_first ? m_first->minimumSize() : QSize();
    const QSize b = m_second ? m_second->minimumSize() : QSize();
    return {std::max(a.width(), b.width()) + m.left() + m.right(),
            std::max(a.height(), b.height()) + m.top() + m.bottom()};
}

bool PairLayout::stacksAt(int width) const
{
    if (!m_first || !m_second)
        return false;
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    if (m_share == Share::Header)
        return m_first->minimumSize().width() + spacing() + m_second->sizeHint().width() > inner;
    // Each half must hold its widget at its natural width: a table squeezed below it would hide columns.
    const int half = (inner - spacing()) / 2;
    return half < m_first->sizeHint().width() || half < m_second->sizeHint().width();
}

std::pair<int, int> PairLayout::widthsOnOneLine(int inner) const
{
    if (m_share == Share::Halves) {
        const int half = (inner - spacing()) / 2;
        return {half, inner - spacing() - half};
    }
    const int actions = hintOf(m_second).width();
    return {inner - (m_second ? actions + spacing() : 0), actions};
}

int PairLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    if (stacksAt(width)) {
        const int second = m_share == Share::Halves ? heightOf(m_second, inner)
                                                    : heightOf(m_second, std::min(hintOf(m_second).width(), inner));
        return heightOf(m_first, inner) + spacing() + second + m.top() + m.bottom();
    }
    const auto [first, second] = widthsOnOneLine(inner);
    const int secondHeight = m_share == Share::Halves ? heightOf(m_second, second) : hintOf(m_second).height();
    return std::max(heightOf(m_first, first), secondHeight) + m.top() + m.bottom();
}

void PairLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    if (stacksAt(rect.width())) {
        const int first = heightOf(m_first, area.width());
        if (m_first)
            m_first->setGeometry(QRect(area.left(), area.top(), area.width(), first));
        if (!m_second)
            return;
        const int top = area.top() + first + spacing();
        if (m_share == Share::Halves) {
            m_second->setGeometry(QRect(area.left(), top, area.width(), heightOf(m_second, area.width())));
        } else {
            // Actions that wrap (a flow of buttons) take more lines where the line is narrower than they are.
            const int width = std::min(m_second->sizeHint().width(), area.width());
            m_second->setGeometry(QRect(area.right() + 1 - width, top, width, heightOf(m_second, width)));
        }
        return;
    }
    const auto [first, second] = widthsOnOneLine(area.width());
    const int left = area.left(), right = area.right() + 1 - second;
    if (m_share == Share::Halves) {
        if (m_first)
            m_first->setGeometry(QRect(left, area.top(), first, heightOf(m_first, first)));
        if (m_second)
            m_second->setGeometry(QRect(right, area.top(), second, heightOf(m_second, second)));
        return;
    }
    const int height = area.height();
    if (m_first) {
        const int titleHeight = std::min(height, heightOf(m_first, first));
        m_first->setGeometry(QRect(left, area.top() + (height - titleHeight) / 2, first, titleHeight));
    }
    if (m_second) {
        const QSize actions = m_second->sizeHint();
        m_second->setGeometry(QRect(QPoint(right, area.top() + (height - actions.height()) / 2), actions));
    }
}

} // namespace sorvid::kit
