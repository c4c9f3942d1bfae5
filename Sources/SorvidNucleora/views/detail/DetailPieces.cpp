#include "views/detail/DetailPieces.h"

#include "engine/content/Localization.h"
#include "views/kit/Disclosure.h"
#include "views/kit/Icons.h"
#include "views/kit/Layout.h"
#include "views/kit/Theme.h"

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

kit::DisclosureGroup* disclosure(std::string_view titleKey, QWidget* content)
{
    auto* title = translated(titleKey, TextStyle::subheadline)->bold();
    auto* group = new DisclosureGroup(title, content);
    const std::string key(titleKey);
    onLanguageChanged(group, [group, key] { group->toggle()->setAccessibleName(t(key)); });
    return group;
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
