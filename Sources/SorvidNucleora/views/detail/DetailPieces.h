#pragma once
// Small pieces that several sections of the detail pane share: the card panel, the labelled value tile,
// a capsule badge, the disclosure header and a plain-text button.

#include "views/kit/Cards.h"
#include "views/kit/Text.h"

#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <string_view>

namespace sorvid::detail {

/// A card on the control background: rounded corners, hairline outline, content inset by padding.
kit::RoundedPanel* cardPanel(QWidget* content, int padding, qreal radius = 12);

/// A small box with a label above its value (bold monospaced, selectable).
QWidget* fieldTile(const QString& label, const QString& value);
/// The same with a translated label that follows the language.
QWidget* keyedFieldTile(std::string_view labelKey, const QString& value);

/// A disclosure button: a chevron and a bold title; toggled() opens and closes what it governs.
QToolButton* disclosureButton(std::string_view titleKey, bool open);

/// A button whose text is the translation of key (and follows the language), with a symbol.
QPushButton* textButton(std::string_view key, const QString& symbol);

/// A symbol as a fixed picture in a tint, sized to a text style.
QLabel* symbolImage(const QString& symbol, kit::Tint tint, kit::TextStyle style);

} // namespace sorvid::detail
