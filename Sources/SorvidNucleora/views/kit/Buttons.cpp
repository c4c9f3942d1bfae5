#include "views/kit/Buttons.h"

#include "engine/content/Localization.h"
#include "views/kit/Icons.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace sorvid::kit {

namespace {

void follow(QPushButton* button, void (*apply)(QPushButton*))
{
    apply(button);
    QObject::connect(&Theme::current(), &Theme::changed, button, [button, apply] { apply(button); });
}

void fitProminent(QPushButton* button);

/// Paints a prominent button in place of the style: a filled accent capsule with white text.
class ProminentPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            fitProminent(static_cast<QPushButton*>(watched));
        if (event->type() != QEvent::Paint)
            return false;
        auto* button = static_cast<QPushButton*>(watched);
        QPainter painter(button);
        painter.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = Theme::current();
        QColor fill = theme.accent();
        if (button->isDown())
            fill = fill.darker(120);
        if (!button->isEnabled())
            fill.setAlphaF(0.45f);
        const QRectF r = QRectF(button->rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        QPainterPath shape;
        shape.addRoundedRect(r, 6, 6);
        painter.fillPath(shape, fill);
        if (button->hasFocus()) {
            QColor ring = theme.accent();
            ring.setAlphaF(0.5f);
            painter.setPen(QPen(ring, 2));
            painter.drawRoundedRect(QRectF(button->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        }
        painter.setFont(button->font());
        const QColor ink = button->isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 170);
        painter.setPen(ink);
        QString text = button->text();
        text.replace(QLatin1String("&&"), QLatin1String("&"));
        // Icon and text are centred together, the icon drawn in the text's white.
        const QSize iconSize = button->icon().isNull() ? QSize() : button->iconSize();
        const int gap = iconSize.isEmpty() ? 0 : buttonIconGap;
        const int textWidth = button->fontMetrics().horizontalAdvance(text);
        const int total = iconSize.width() + gap + textWidth;
        int x = (button->width() - total) / 2;
        if (!iconSize.isEmpty()) {
            const QPixmap glyph = button->property("sorvidSymbol").isValid()
                                    ? iconPixmap(button->property("sorvidSymbol").toString(), ink, iconSize.width(),
                                                 button->devicePixelRatioF())
                                    : button->icon().pixmap(iconSize);
            painter.drawPixmap(x, (button->height() - iconSize.height()) / 2, glyph);
            x += iconSize.width() + gap;
        }
        painter.drawText(QRect(x, 0, textWidth + 1, button->height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        return true;
    }
};

void applyProminent(QPushButton* button)
{
    QFont f = Theme::current().font(TextStyle::body);
    f.setWeight(QFont::DemiBold);
    button->setFont(f);
    button->update();
}

void applyLink(QPushButton* button)
{
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, Theme::current().accent());
    button->setPalette(p);
}

// A small button's label keeps this much room to its frame on either side; the style alone leaves a long
// label touching it.
constexpr int smallLabelInset = 8;
// The width of the style's frame on either side.
constexpr int buttonFrame = 2;

// A prominent button's capsule keeps this much room around its label on either side, and is never
// narrower than prominentMinimumWidth.
constexpr int prominentLabelInset = 12;
constexpr int prominentMinimumWidth = 72;

const char* const smallProperty = "sorvidSmall";
const char* const prominentProperty = "sorvidProminent";

/// The width a button needs to keep inset between its label (with its icon) and its frame.
int labelWidth(QPushButton* button, int inset)
{
    QString label = button->text();
    label.replace(QLatin1String("&&"), QLatin1String("&"));
    int width = QFontMetrics(button->font()).horizontalAdvance(label) + 2 * (inset + buttonFrame);
    if (!button->icon().isNull())
        width += button->iconSize().width() + buttonIconGap;
    return width;
}

/// Widens a small button so that its label never meets the frame, for its current text, icon and font.
void fitSmall(QPushButton* button)
{
    button->setMinimumWidth(labelWidth(button, smallLabelInset));
}

/// Widens a prominent button so that its bold label sits inside the capsule with room on either side; the
/// style alone leaves it touching the rounded ends.
void fitProminent(QPushButton* button)
{
    button->setMinimumWidth(std::max(prominentMinimumWidth, labelWidth(button, prominentLabelInset)));
}

/// Fits a small button again whenever its font changes.
class SmallFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            fitSmall(static_cast<QPushButton*>(watched));
        return false;
    }
};

void applySmall(QPushButton* button)
{
    button->setFont(Theme::current().font(TextStyle::footnote));
    fitSmall(button);
}

void bind(QAbstractButton* button, std::initializer_list<int> keys)
{
    for (int key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), button);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
}

} // namespace

void prominent(QPushButton* button)
{
    button->setAutoDefault(false);
    button->setProperty(prominentProperty, true);
    button->installEventFilter(new ProminentPainter(button));
    follow(button, applyProminent);
    fitProminent(button);
}

void linkStyle(QPushButton* button)
{
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    follow(button, applyLink);
}

void smallControl(QPushButton* button)
{
    button->setProperty(smallProperty, true);
    button->installEventFilter(new SmallFitter(button));
    follow(button, applySmall);
}

QPushButton* button(const QString& text, const QString& symbol, ButtonKind kind)
{
    auto* b = new QPushButton;
    setButtonText(b, text);
    b->setAutoDefault(false);
    if (!symbol.isEmpty()) {
        b->setProperty("sorvidSymbol", symbol);
        auto applyIcon = [b, symbol, kind] {
            const Theme& theme = Theme::current();
            b->setIcon(icon(symbol, kind == ButtonKind::link ? theme.accent() : theme.text()));
        };
        applyIcon();
        QObject::connect(&Theme::current(), &Theme::changed, b, applyIcon);
    }
    if (kind == ButtonKind::prominent)
        prominent(b);
    else if (kind == ButtonKind::link)
        linkStyle(b);
    return b;
}

QPushButton* translatedButton(std::string_view key, const QString& symbol, ButtonKind kind)
{
    auto* b = button({}, symbol, kind);
    const std::string k(key);
    onLanguageChanged(b, [b, k] { setButtonText(b, t(k)); });
    return b;
}

void setButtonText(QPushButton* button, const QString& text)
{
    setLiteralText(button, text);
    button->setAccessibleName(text);
    if (button->property(smallProperty).toBool())
        fitSmall(button);
    else if (button->property(prominentProperty).toBool())
        fitProminent(button);
}

void setDefaultAction(QAbstractButton* button)
{
    bind(button, {Qt::Key_Return, Qt::Key_Enter});
}

void setCancelAction(QAbstractButton* button)
{
    bind(button, {Qt::Key_Escape});
}

QKeySequence standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback)
{
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    return bound.isEmpty() || bound.front().isEmpty() ? fallback : bound.front();
}

QKeySequence quitKeys()
{
    return standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

QString withShortcut(const QString& text, const QKeySequence& keys)
{
    const QString named = keys.toString(QKeySequence::NativeText);
    return named.isEmpty() ? text : text + QStringLiteral(" (") + named + QLatin1Char(')');
}

} // namespace sorvid::kit
