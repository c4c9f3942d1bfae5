#include "views/kit/Controls.h"

#include "engine/content/Localization.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace sorvid::kit {

namespace {

/// One segment: a checkable tool button that paints itself as a pill when chosen.
class SegmentButton : public QToolButton {
public:
    explicit SegmentButton(QWidget* parent)
        : QToolButton(parent)
    {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        // Measured in the weight of the chosen segment, the wider one, so that choosing it cuts nothing off.
        QFont f = font();
        f.setWeight(QFont::DemiBold);
        const QFontMetrics fm(f);
        return {fm.horizontalAdvance(text().replace(QLatin1String("&&"), QLatin1String("&"))) + 24, fm.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = Theme::current();
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (isChecked()) {
            QPainterPath pill;
            pill.addRoundedRect(r, 6, 6);
            painter.fillPath(pill, theme.controlBackground());
            painter.setPen(QPen(theme.separator(), 1));
            painter.drawPath(pill);
        } else if (underMouse()) {
            QPainterPath pill;
            pill.addRoundedRect(r, 6, 6);
            painter.fillPath(pill, theme.separator());
        }
        if (hasFocus()) {
            painter.setPen(QPen(theme.accent(), 1.5));
            painter.drawRoundedRect(r, 6, 6);
        }
        QFont f = font();
        f.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
        painter.setFont(f);
        painter.setPen(isEnabled() ? theme.text() : theme.tertiaryText());
        QString label = text();
        label.replace(QLatin1String("&&"), QLatin1String("&"));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, label);
    }
};

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 2, 2, 2);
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
        auto* button = new SegmentButton(this);
        setLiteralText(button, titles[i]);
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

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(track, Theme::current().separator());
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
    , m_host(new QWidget(this))
    , m_grid(new QGridLayout(m_host))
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
        w->setParent(m_host);
    m_columns = 0;
    relayout(width() > 0 ? width() : m_minimum * 3);
}

QSize AdaptiveGrid::sizeHint() const
{
    return m_grid->totalSizeHint();
}

QSize AdaptiveGrid::minimumSizeHint() const
{
    int width = 0;
    for (const QWidget* w : m_widgets)
        width = std::max(width, w->minimumSizeHint().width());
    return {width, m_grid->totalMinimumSize().height()};
}

int AdaptiveGrid::heightForWidth(int width) const
{
    if (m_widgets.empty())
        return 0;
    const int columns = columnsFor(width);
    // With the columns it has, the grid's own layout knows; with others, the rows are added up.
    if (columns == m_columns)
        return m_grid->totalHeightForWidth(width);
    const int spacing = m_grid->horizontalSpacing();
    const int columnWidth = std::max(1, (width - (columns - 1) * spacing) / columns);
    int height = 0;
    for (std::size_t first = 0; first < m_widgets.size(); first += std::size_t(columns)) {
        int row = 0;
        for (std::size_t i = first; i < std::min(m_widgets.size(), first + std::size_t(columns)); ++i) {
            const QWidget* w = m_widgets[i];
            row = std::max(row, w->hasHeightForWidth() ? w->heightForWidth(columnWidth) : w->sizeHint().height());
        }
        height += row + (first > 0 ? m_grid->verticalSpacing() : 0);
    }
    return height;
}

int AdaptiveGrid::columnsFor(int width) const
{
    const int spacing = m_grid->horizontalSpacing();
    return std::max(1, std::min(int(m_widgets.size()), (width + spacing) / (m_minimum + spacing)));
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout(event->size().width());
    m_host->setGeometry(rect());
}

bool AdaptiveGrid::event(QEvent* event)
{
    // The tiles' sizes changed: the grid's own size follows, as a layout on the grid would make it.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void AdaptiveGrid::relayout(int width)
{
    const int columns = columnsFor(width);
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
    updateGeometry();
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

void Popover::mousePressEvent(QMouseEvent* event)
{
    // A press outside closes the popover and is then replayed to the widget below; on the anchor that
    // would open the popover again.
    const QPoint global = event->globalPosition().toPoint();
    if (!rect().contains(event->position().toPoint()) && m_anchor
        && QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size()).contains(global))
        setAttribute(Qt::WA_NoMouseReplay);
    QFrame::mousePressEvent(event);
}

void Popover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

void Popover::showBeside(QWidget* anchor)
{
    m_anchor = anchor;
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

namespace {

/// Toggles a check box when its label is clicked.
class LabelClick : public QObject {
public:
    LabelClick(QCheckBox* box, QObject* parent)
        : QObject(parent)
        , m_box(box)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && m_box->isEnabled()
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_box->click();
        return false;
    }

private:
    QCheckBox* m_box;
};

} // namespace

QWidget* wrappingCheckBox(QCheckBox* box, std::string_view key)
{
    auto* label = translated(key)->wrap();
    label->installEventFilter(new LabelClick(box, label));
    label->setCursor(Qt::PointingHandCursor);
    const std::string k(key);
    onLanguageChanged(box, [box, k] { box->setAccessibleName(t(k)); });
    return row({aligned(box, Qt::AlignTop), grow(label)}, 6);
}

void MiddleElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int iconRoom = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width() - iconRoom);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace sorvid::kit
