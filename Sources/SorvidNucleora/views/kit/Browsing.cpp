#include "views/kit/Browsing.h"

#include "engine/content/Localization.h"
#include "platform/text/Format.h"
#include "views/kit/Cards.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace sorvid::kit {

namespace {

QToolButton* iconButton(const QString& symbol)
{
    auto* button = new QToolButton;
    button->setIcon(icon(symbol));
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(&Theme::current(), &Theme::changed, button, [button, symbol] { button->setIcon(icon(symbol)); });
    return button;
}

} // namespace

SearchBox::SearchBox(const char* promptKey, QWidget* parent)
    : QWidget(parent)
{
    m_field = new QLineEdit;
    m_field->setFrame(false);
    m_field->setClearButtonEnabled(false);
    m_clear = iconButton(QStringLiteral("xmark.circle.fill"));
    m_clear->setAutoRaise(true);
    m_clear->setVisible(false);
    auto* glass = symbolLabel(
        QStringLiteral("magnifyingglass"), [] { return Theme::current().secondaryText(); }, 14);
    setLayout(hbox({glass, grow(m_field), m_clear}, 6, QMargins(8, 4, 6, 4)));
    const std::string key = promptKey;
    onLanguageChanged(this, [this, key] {
        m_field->setPlaceholderText(t(key));
        m_field->setAccessibleName(t(key));
        m_clear->setAccessibleName(t("cancel"));
    });
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    connect(m_field, &QLineEdit::textEdited, this, &SearchBox::textEdited);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchBox::submitted);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_field->clear();
        Q_EMIT textEdited(QString());
    });
    connect(&Theme::current(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString SearchBox::text() const
{
    return m_field->text();
}

void SearchBox::setText(const QString& text)
{
    if (m_field->text() != text)
        m_field->setText(text);
}

void SearchBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::current().separator(), 1));
    painter.setBrush(Theme::current().controlBackground());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

PageSwitcher::PageSwitcher(bool labelled, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_labelled(labelled)
{
    m_previous = iconButton(QStringLiteral("chevron.left"));
    m_next = iconButton(QStringLiteral("chevron.right"));
    m_text = new Label({}, labelled ? TextStyle::body : TextStyle::footnote);
    m_text->monospaced();
    if (labelled)
        m_text->bold();
    setLayout(hbox({m_previous, m_text, m_next}, spacing));
    connect(m_previous, &QToolButton::clicked, this, &PageSwitcher::previous);
    connect(m_next, &QToolButton::clicked, this, &PageSwitcher::next);
    onLanguageChanged(this, [this] { refresh(); });
}

void PageSwitcher::setPage(std::int64_t shown, std::int64_t count)
{
    m_shown = shown;
    m_count = count;
    refresh();
}

QString PageSwitcher::text() const
{
    return m_text->text();
}

void PageSwitcher::refresh()
{
    const QString shown = groupedNumber(m_shown);
    const QString count = groupedNumber(m_count);
    m_text->setText(m_labelled
                        ? t("page") + QLatin1Char(' ') + shown + QLatin1Char(' ') + t("of") + QLatin1Char(' ') + count
                        : shown + QStringLiteral(" / ") + count);
    m_previous->setEnabled(m_shown >= 2);
    m_next->setEnabled(m_shown < m_count);
    // Named for a screen reader by the page each button leads to.
    m_previous->setAccessibleName(t("page") + QLatin1Char(' ') + groupedNumber(std::max<std::int64_t>(m_shown - 1, 1)));
    m_next->setAccessibleName(t("page") + QLatin1Char(' ') + groupedNumber(std::min(m_shown + 1, m_count)));
}

QWidget* noSelectionHint()
{
    const int handSize = QFontMetrics(Theme::current().font(TextStyle::callout)).height();
    auto* hand = symbolLabel(
        QStringLiteral("hand.tap.fill"), [] { return Theme::current().accent(); }, handSize);
    auto* panel = new RoundedPanel;
    panel->setFill([] { return Theme::current().controlBackground(); });
    panel->setStroke([] { return Theme::current().separator(); });
    panel->setRadius(8);
    panel->setLayout(
        hbox({hand, grow(translated("noSelectionPrompt", TextStyle::callout)->bold()->wrap())}, 10, margins(14)));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return panel;
}

} // namespace sorvid::kit
