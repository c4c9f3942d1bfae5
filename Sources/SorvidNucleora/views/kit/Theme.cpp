#include "views/kit/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace sorvid::kit {

namespace {

/// The gap that Fusion puts between a push button's icon and its text, and adds to the button's size.
constexpr int styleIconGap = 4;

/// Fusion draws the frame of a check box and a radio button a shade darker than the window: on a dark
/// window that frame all but vanishes. This style draws it again in the tertiary text colour there. It
/// also sets a push button's label buttonIconGap away from its symbol.
class VisibleIndicators : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonLabel || !spacedLabel(button)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The symbol and the label are drawn apart, centred together in the contents as the style would.
        const QRect contents = button->rect;
        const int iconWidth = button->iconSize.width();
        const int textWidth = button->fontMetrics.horizontalAdvance(button->text);
        const int left = contents.x() + std::max(0, (contents.width() - iconWidth - buttonIconGap - textWidth) / 2);
        QStyleOptionButton symbol = *button;
        symbol.text.clear();
        symbol.rect = QRect(left, contents.y(), iconWidth, contents.height());
        QProxyStyle::drawControl(element, &symbol, painter, widget);
        // Without a symbol the style centres the text in its rectangle: one just as wide starts it here.
        QStyleOptionButton label = *button;
        label.icon = QIcon();
        label.rect = QRect(left + iconWidth + buttonIconGap, contents.y(), textWidth, contents.height());
        QProxyStyle::drawControl(element, &label, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize out = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_PushButton && spacedLabel(qstyleoption_cast<const QStyleOptionButton*>(option)))
            out.rwidth() += buttonIconGap - styleIconGap;
        return out;
    }

private:
    /// A left-to-right button with both a symbol and a text, and no menu arrow beside them.
    static bool spacedLabel(const QStyleOptionButton* button)
    {
        return button && !button->icon.isNull() && !button->text.isEmpty() && button->direction == Qt::LeftToRight
            && !(button->features & QStyleOptionButton::HasMenu);
    }

public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        const Theme& theme = Theme::current();
        if (!theme.isDark() || (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(theme.tertiaryText(), 1));
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton)
            painter->drawEllipse(box);
        else
            painter->drawRoundedRect(box, 2, 2);
        painter->restore();
    }
};

} // namespace

Theme& Theme::current()
{
    static Theme* instance = new Theme;
    return *instance;
}

void Theme::apply(Mode mode)
{
    m_mode = mode;
    if (mode == Mode::system) {
        // Qt 6.4 reports no colour scheme; the platform theme's window colour tells light from dark.
        const QColor systemWindow = QGuiApplication::palette().color(QPalette::Window);
        m_dark = systemWindow.lightness() < 110;
    } else {
        m_dark = mode == Mode::dark;
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyle(new VisibleIndicators(QStyleFactory::create(QStringLiteral("Fusion"))));
        QPalette p;
        p.setColor(QPalette::Window, window());
        p.setColor(QPalette::WindowText, text());
        p.setColor(QPalette::Base, controlBackground());
        p.setColor(QPalette::AlternateBase, m_dark ? QColor(0x2a, 0x2c, 0x31) : QColor(0xf5, 0xf6, 0xf8));
        p.setColor(QPalette::Text, text());
        p.setColor(QPalette::PlaceholderText, tertiaryText());
        p.setColor(QPalette::Button, m_dark ? QColor(0x3a, 0x3c, 0x42) : QColor(0xfb, 0xfb, 0xfc));
        p.setColor(QPalette::ButtonText, text());
        p.setColor(QPalette::Highlight, accent());
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::ToolTipBase, m_dark ? QColor(0x3a, 0x3c, 0x42) : QColor(0xff, 0xff, 0xf2));
        p.setColor(QPalette::ToolTipText, text());
        p.setColor(QPalette::Link, accent());
        p.setColor(QPalette::Mid, separator());
        p.setColor(QPalette::Dark, m_dark ? QColor(0x18, 0x19, 0x1c) : QColor(0xc9, 0xcc, 0xd1));
        p.setColor(QPalette::Light, m_dark ? QColor(0x4a, 0x4c, 0x52) : Qt::white);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, tertiaryText());
        app->setPalette(p);
        app->setFont(font(TextStyle::body));
    }
    Q_EMIT changed();
}

QColor Theme::window() const
{
    return m_dark ? QColor(0x1e, 0x1f, 0x23) : QColor(0xf2, 0xf3, 0xf5);
}

QColor Theme::controlBackground() const
{
    return m_dark ? QColor(0x28, 0x2a, 0x2f) : QColor(0xff, 0xff, 0xff);
}

QColor Theme::text() const
{
    return m_dark ? QColor(0xec, 0xed, 0xef) : QColor(0x1d, 0x1e, 0x21);
}

QColor Theme::secondaryText() const
{
    return m_dark ? QColor(0xa6, 0xa9, 0xb0) : QColor(0x5f, 0x63, 0x6b);
}

QColor Theme::tertiaryText() const
{
    return m_dark ? QColor(0x76, 0x7a, 0x82) : QColor(0x93, 0x97, 0x9e);
}

QColor Theme::separator() const
{
    QColor c = text();
    c.setAlphaF(0.12f);
    return c;
}

QColor Theme::accent() const
{
    return tint(Tint::blue);
}

QColor Theme::tint(Tint which) const
{
    // Two shades of each tint: darker on light backgrounds, lighter on dark ones, for readable text.
    switch (which) {
    case Tint::blue: return m_dark ? QColor(0x4d, 0x9d, 0xff) : QColor(0x1a, 0x6f, 0xdb);
    case Tint::green: return m_dark ? QColor(0x4c, 0xc9, 0x6e) : QColor(0x1f, 0x8f, 0x46);
    case Tint::orange: return m_dark ? QColor(0xff, 0xa3, 0x3d) : QColor(0xc7, 0x65, 0x00);
    case Tint::red: return m_dark ? QColor(0xff, 0x6b, 0x63) : QColor(0xc8, 0x2b, 0x25);
    case Tint::purple: return m_dark ? QColor(0xc3, 0x84, 0xf5) : QColor(0x86, 0x3d, 0xc4);
    case Tint::teal: return m_dark ? QColor(0x4f, 0xcf, 0xd8) : QColor(0x0b, 0x85, 0x8f);
    case Tint::yellow: return m_dark ? QColor(0xff, 0xd6, 0x4a) : QColor(0xb8, 0x86, 0x00);
    case Tint::pink: return m_dark ? QColor(0xff, 0x7a, 0xb0) : QColor(0xc4, 0x2d, 0x6e);
    case Tint::indigo: return m_dark ? QColor(0x8b, 0x8d, 0xff) : QColor(0x4b, 0x4d, 0xc8);
    case Tint::brown: return m_dark ? QColor(0xc9, 0xa0, 0x7a) : QColor(0x8a, 0x5e, 0x38);
    case Tint::gray: return m_dark ? QColor(0x9a, 0x9e, 0xa6) : QColor(0x6b, 0x70, 0x78);
    case Tint::secondary: return secondaryText();
    }
    return accent();
}

QFont Theme::font(TextStyle style) const
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const double base = 10.5; // body size in points on this platform's scale
    double size = base;
    int weight = QFont::Normal;
    switch (style) {
    case TextStyle::largeTitle:
        size = base * 2.0;
        weight = QFont::Bold;
        break;
    case TextStyle::title:
        size = base * 1.6;
        weight = QFont::Bold;
        break;
    case TextStyle::title2:
        size = base * 1.35;
        weight = QFont::DemiBold;
        break;
    case TextStyle::title3:
        size = base * 1.2;
        weight = QFont::DemiBold;
        break;
    case TextStyle::headline:
        size = base;
        weight = QFont::DemiBold;
        break;
    case TextStyle::body: size = base; break;
    case TextStyle::callout: size = base * 0.95; break;
    case TextStyle::subheadline: size = base * 0.92; break;
    case TextStyle::footnote: size = base * 0.86; break;
    case TextStyle::caption: size = base * 0.8; break;
    }
    f.setPointSizeF(size);
    f.setWeight(QFont::Weight(weight));
    return f;
}

QFont Theme::monospaced(TextStyle style) const
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont proportional = font(style);
    f.setPointSizeF(proportional.pointSizeF());
    f.setWeight(proportional.weight());
    return f;
}

} // namespace sorvid::kit
