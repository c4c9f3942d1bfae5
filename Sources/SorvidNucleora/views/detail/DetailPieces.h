#pragma once
// Small pieces that several sections of the detail pane share: the card panel, the labelled value tile,
// the titled disclosure group and a symbol sized to a text style.

#include "views/kit/Cards.h"
#include "views/kit/Text.h"

#include <QWidget>

#include <functional>
#include <string_view>

namespace sorvid::kit {
class DisclosureGroup;
}

namespace sorvid::detail {

/// A card on the control background: rounded corners, hairline outline, content inset by padding.
kit::RoundedPanel* cardPanel(QWidget* content, int padding, qreal radius = 12);

/// A small box with a label above its value (bold monospaced, selectable).
QWidget* fieldTile(const QString& label, const QString& value);
/// The same with a translated label that follows the language.
QWidget* keyedFieldTile(std::string_view labelKey, const QString& value);

/// A disclosure group titled by the translation of titleKey in bold (following the language) over
/// content; open until the caller closes it.
kit::DisclosureGroup* disclosure(std::string_view titleKey, QWidget* content);

/// A symbol as a fixed picture in a tint, sized to a text style.
QLabel* symbolImage(const QString& symbol, kit::Tint tint, kit::TextStyle style);

} // namespace sorvid::detail
