#include "views/kit/Controls.h"

#include "views/kit/Text.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorvid::kit {

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT changed(id); });
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void SegmentedControl::setSegments(const QStringList& titles)
{
    const int previous = current();
    for (QAbstractButton* button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(this);
        setLiteralText(button, titles[i]);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(titles[i]);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_group->addButton(button, i);
        m_layout->addWidget(button);
    }
    if (!titles.isEmpty())
        m_group->button(previous >= 0 && previous < titles.size() ? previous : 0)->setChecked(true);
}

void SegmentedControl::setCurrent(int index)
{
    if (QAbstractButton* button = m_group->button(index)) {
        if (!button->isChecked()) {
            button->setChecked(true);
            Q_EMIT changed(index);
        }
    }
}

int SegmentedControl::current() const
{
    return m_group->checkedId();
}

int SegmentedControl::count() const
{
    return int(m_group->buttons().size());
}

AdaptiveGrid::AdaptiveGrid(int minimumColumnWidth, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
    , m_minimum(minimumColumnWidth)
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
}

void AdaptiveGrid::setWidgets(const std::vector<QWidget*>& widgets)
{
    for (QWidget* w : m_widgets) {
        m_grid->removeWidget(w);
        w->deleteLater();
    }
    m_widgets = widgets;
    for (QWidget* w : m_widgets)
        w->setParent(this);
    m_columns = 0;
    relayout(width() > 0 ? width() : m_minimum * 3);
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout(event->size().width());
}

void AdaptiveGrid::relayout(int width)
{
    const int spacing = m_grid->horizontalSpacing();
    const int columns = std::max(1, std::min(int(m_widgets.size()), (width + spacing) / (m_minimum + spacing)));
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget* w : m_widgets)
        m_grid->removeWidget(w);
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    for (std::size_t i = 0; i < m_widgets.size(); ++i)
        m_grid->addWidget(m_widgets[i], int(i) / columns, int(i) % columns);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);
    for (QWidget* w : m_widgets)
        w->show();
}

Popover::Popover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(content);
}

void Popover::showBeside(QWidget* anchor)
{
    adjustSize();
    const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    QRect frame(below, sizeHint());
    QScreen* screen = anchor->screen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        if (frame.bottom() > available.bottom())
            frame.moveBottom(anchor->mapToGlobal(QPoint(0, -4)).y());
        if (frame.right() > available.right())
            frame.moveRight(available.right());
        if (frame.left() < available.left())
            frame.moveLeft(available.left());
    }
    setGeometry(frame);
    show();
}

} // namespace sorvid::kit
