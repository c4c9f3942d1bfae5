#include "views/kit/Text.h"

#include "engine/content/Localization.h"
#include "platform/text/TextUtil.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHelpEvent>
#include <QResizeEvent>
#include <QToolTip>

namespace sorvid::kit {

Label::Label(const QString& text, TextStyle style, QWidget* parent)
    : QLabel(parent)
    , m_text(text)
    , m_style(style)
{
    setTextFormat(Qt::PlainText);
    applyFont();
    connect(&Theme::current(), &Theme::changed, this, [this] {
        applyFont();
        refresh();
    });
    refresh();
}

void Label::applyFont()
{
    // Bold and monospaced are choices of the view; a theme change keeps them.
    QFont f = m_monospaced ? Theme::current().monospaced(m_style) : Theme::current().font(m_style);
    if (m_bold)
        f.setBold(true);
    setFont(f);
}

Label* Label::wrap(bool on)
{
    setWordWrap(on);
    if (on) {
        // Wrapped text takes the height its width needs, from the top-left, never more.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    return this;
}

Label* Label::secondary()
{
    m_secondary = true;
    refresh();
    return this;
}

Label* Label::tinted(Tint tint)
{
    m_tint = tint;
    refresh();
    return this;
}

Label* Label::selectable()
{
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return this;
}

Label* Label::bold()
{
    m_bold = true;
    applyFont();
    return this;
}

Label* Label::monospaced()
{
    m_monospaced = true;
    applyFont();
    return this;
}

Label* Label::elide(Qt::TextElideMode mode)
{
    m_elide = mode;
    setMinimumWidth(20);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    refresh();
    return this;
}

void Label::setText(const QString& text)
{
    m_text = text;
    refresh();
}

void Label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_elide != Qt::ElideNone)
        refresh();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_elide != Qt::ElideNone)
        refresh();
}

void Label::refresh()
{
    const Theme& theme = Theme::current();
    QPalette p = palette();
    QColor color = theme.text();
    if (m_tint)
        color = theme.tint(*m_tint);
    else if (m_secondary)
        color = theme.secondaryText();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    if (m_elide != Qt::ElideNone) {
        // The room for the text is what margins leave of the width: an indented label would otherwise
        // elide too little and have its end cut off.
        const int room = contentsRect().width() - 2 * margin();
        QLabel::setText(fontMetrics().elidedText(m_text, m_elide, std::max(0, room)));
        setPlainToolTip(this, m_text);
    } else {
        QLabel::setText(m_text);
    }
}

Label* translated(std::string_view key, TextStyle style)
{
    auto* label = new Label({}, style);
    const std::string k(key);
    onLanguageChanged(label, [label, k] { label->setText(t(k)); });
    return label;
}

void onLanguageChanged(QObject* owner, std::function<void()> apply)
{
    apply();
    QObject::connect(&Localization::shared(), &Localization::languageChanged, owner, [apply] { apply(); });
}

void setPlainToolTip(QWidget* widget, const QString& text)
{
    widget->setToolTip(plainToolTipText(text));
}

QString plainToolTipText(const QString& text)
{
    // Tool tips guess HTML; escaped text inside <qt> is always read as rich text, so it shows literally.
    return text.isEmpty() ? QString() : QStringLiteral("<qt>") + htmlEscape(text) + QStringLiteral("</qt>");
}

QString literalButtonText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

void setLiteralText(QAbstractButton* button, const QString& text)
{
    button->setText(literalButtonText(text));
}

} // namespace sorvid::kit

namespace sorvid::kit {

bool answerToolTip(QWidget* widget, QEvent* event, const std::function<QString(QPoint)>& tipAt)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tipAt(help->pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), plainToolTipText(tip), widget);
    return true;
}

} // namespace sorvid::kit
