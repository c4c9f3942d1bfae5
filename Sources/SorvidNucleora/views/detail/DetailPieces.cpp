#include "views/detail/DetailPieces.h"

#include "engine/content/Localization.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Theme.h"

#include <QPushButton>

namespace sorvid::detail {

using namespace kit;

RoundedPanel* cardPanel(QWidget* content, int padding, qreal radius)
{
    auto* panel = new RoundedPanel;
    panel->setFill([] { return Theme::current().controlBackground(); });
    panel->setStroke([] { return Theme::current().separator(); });
    panel->setRadius(radius);
    panel->setLayout(vbox({content}, 0, margins(padding)));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return panel;
}

namespace {

QWidget* tileWith(Label* label, const QString& value)
{
    label->bold();
    auto* shown = (new Label(value, TextStyle::body))->bold()->monospaced()->selectable()->wrap();
    auto* tile = new RoundedPanel;
    tile->setFill([] { return Theme::current().window(); });
    tile->setStroke([] { return Theme::current().separator(); });
    tile->setRadius(6);
    tile->setLayout(vbox({label, shown}, 3, margins(8)));
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return tile;
}

} // namespace

QWidget* fieldTile(const QString& label, const QString& value)
{
    return tileWith(new Label(label, TextStyle::footnote), value);
}

QWidget* keyedFieldTile(std::string_view labelKey, const QString& value)
{
    return tileWith(translated(labelKey, TextStyle::footnote), value);
}

QToolButton* disclosureButton(std::string_view titleKey, bool open)
{
    auto* button = new QToolButton;
    button->setCheckable(true);
    button->setChecked(open);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFont(Theme::current().font(TextStyle::subheadline));
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    const QString key = QString::fromUtf8(titleKey.data(), qsizetype(titleKey.size()));
    auto refresh = [button, key] {
        button->setIcon(icon(button->isChecked() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right")));
        const QString title = t(key);
        setLiteralText(button, title);
        button->setAccessibleName(title);
    };
    QObject::connect(button, &QToolButton::toggled, button, refresh);
    onLanguageChanged(button, refresh);
    return button;
}

QPushButton* textButton(std::string_view key, const QString& symbol)
{
    auto* button = new QPushButton;
    if (!symbol.isEmpty())
        button->setIcon(icon(symbol));
    const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
    onLanguageChanged(button, [button, k] {
        setLiteralText(button, t(k));
        button->setAccessibleName(t(k));
    });
    return button;
}

QLabel* symbolImage(const QString& symbol, Tint tint, TextStyle style)
{
    auto* label = new QLabel;
    auto refresh = [label, symbol, tint, style] {
        const int size = QFontMetrics(Theme::current().font(style)).height();
        label->setPixmap(iconPixmap(symbol, Theme::current().tint(tint), size, label->devicePixelRatioF()));
    };
    refresh();
    QObject::connect(&Theme::current(), &Theme::changed, label, refresh);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

} // namespace sorvid::detail
