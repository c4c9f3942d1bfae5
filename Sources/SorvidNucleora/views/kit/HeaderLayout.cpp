#include "views/kit/HeaderLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace sorvid::kit {

HeaderLayout::HeaderLayout(QWidget* title, QWidget* actions, int spacing, QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
    addChildWidget(title);
    addChildWidget(actions);
    m_title = new QWidgetItem(title);
    m_actions = new QWidgetItem(actions);
}

HeaderLayout::~HeaderLayout()
{
    delete m_title;
    delete m_actions;
}

void HeaderLayout::addItem(QLayoutItem* item)
{
    // The layout holds its title and its actions only.
    delete item;
}

int HeaderLayout::count() const
{
    return int(m_title != nullptr) + int(m_actions != nullptr);
}

QLayoutItem* HeaderLayout::itemAt(int index) const
{
    QLayoutItem* items[] = {m_title, m_actions};
    int found = 0;
    for (QLayoutItem* item : items)
        if (item && found++ == index)
            return item;
    return nullptr;
}

QLayoutItem* HeaderLayout::takeAt(int index)
{
    QLayoutItem* item = itemAt(index);
    if (item == m_title)
        m_title = nullptr;
    else if (item == m_actions)
        m_actions = nullptr;
    return item;
}

QSize HeaderLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QSize title = m_title ? m_title->sizeHint() : QSize();
    const QSize actions = m_actions ? m_actions->sizeHint() : QSize();
    return {title.width() + spacing() + actions.width() + m.left() + m.right(),
            std::max(title.height(), actions.height()) + m.top() + m.bottom()};
}

QSize HeaderLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    const QSize title = m_title ? m_title->minimumSize() : QSize();
    const QSize actions = m_actions ? m_actions->minimumSize() : QSize();
    return {std::max(title.width(), actions.width()) + m.left() + m.right(),
            std::max(title.height(), actions.height()) + m.top() + m.bottom()};
}

bool HeaderLayout::stacksAt(int width) const
{
    if (!m_title || !m_actions)
        return false;
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    return m_title->minimumSize().width() + spacing() + m_actions->sizeHint().width() > inner;
}

int HeaderLayout::titleHeight(int width) const
{
    if (!m_title)
        return 0;
    return m_title->hasHeightForWidth() ? m_title->heightForWidth(width) : m_title->sizeHint().height();
}

int HeaderLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    const int actions = m_actions ? m_actions->sizeHint().height() : 0;
    if (stacksAt(width))
        return titleHeight(inner) + spacing() + actions + m.top() + m.bottom();
    const int titleWidth = inner - (m_actions ? m_actions->sizeHint().width() + spacing() : 0);
    return std::max(titleHeight(titleWidth), actions) + m.top() + m.bottom();
}

void HeaderLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QSize actions = m_actions ? m_actions->sizeHint() : QSize();
    if (stacksAt(rect.width())) {
        const int titleHeight = this->titleHeight(area.width());
        if (m_title)
            m_title->setGeometry(QRect(area.left(), area.top(), area.width(), titleHeight));
        if (m_actions)
            m_actions->setGeometry(QRect(QPoint(area.right() + 1 - std::min(actions.width(), area.width()),
                                                area.top() + titleHeight + spacing()),
                                         QSize(std::min(actions.width(), area.width()), actions.height())));
        return;
    }
    const int titleWidth = area.width() - (m_actions ? actions.width() + spacing() : 0);
    const int height = area.height();
    if (m_title) {
        const int titleHeight = std::min(height, this->titleHeight(titleWidth));
        m_title->setGeometry(QRect(area.left(), area.top() + (height - titleHeight) / 2, titleWidth, titleHeight));
    }
    if (m_actions)
        m_actions->setGeometry(
            QRect(QPoint(area.right() + 1 - actions.width(), area.top() + (height - actions.height()) / 2), actions));
}

} // namespace sorvid::kit
