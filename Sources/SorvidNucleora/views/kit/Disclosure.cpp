#include "views/kit/Disclosure.h"

#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Theme.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

namespace sorvid::kit {

namespace {

/// The header: a chevron and the caller's widget, one button for mouse, keyboard and screen readers.
class DisclosureToggle : public QAbstractButton {
public:
    DisclosureToggle(QWidget* header, QWidget* parent)
        : QAbstractButton(parent)
        , m_chevron(new QLabel)
    {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setLayout(hbox({m_chevron, grow(header)}, 8, QMargins(2, 2, 2, 2)));
        header->setAttribute(Qt::WA_TransparentForMouseEvents);
        // As tall as its header needs at its width: a header whose text wraps takes more than one line.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        connect(this, &QAbstractButton::toggled, this, [this] { refresh(); });
        connect(&Theme::current(), &Theme::changed, this, [this] { refresh(); });
        refresh();
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QAbstractButton::focusInEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus() || !m_keyboardFocus)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::current().accent(), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }

private:
    void refresh()
    {
        const int size = QFontMetrics(Theme::current().font(TextStyle::body)).height();
        m_chevron->setPixmap(iconPixmap(isChecked() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                                        Theme::current().secondaryText(), size * 3 / 4, devicePixelRatioF()));
        m_chevron->setFixedWidth(size);
    }
    QLabel* m_chevron;
    bool m_keyboardFocus = false;
};

} // namespace

DisclosureGroup::DisclosureGroup(QWidget* header, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_toggle(new DisclosureToggle(header, this))
    , m_content(content)
{
    m_layout = vbox({m_toggle, m_content}, 0);
    setLayout(m_layout);
    m_toggle->setChecked(true);
    connect(m_toggle, &QAbstractButton::clicked, this, [this](bool checked) {
        setExpanded(checked);
        Q_EMIT toggled(checked);
    });
}

void DisclosureGroup::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_toggle->setChecked(expanded);
    if (m_content)
        m_content->setVisible(expanded);
}

void DisclosureGroup::setContent(QWidget* content)
{
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (m_content) {
        m_layout->addWidget(m_content);
        m_content->setVisible(m_expanded);
    }
}

} // namespace sorvid::kit
