#pragma once
// How buttons look and which keys they answer. A window's one confirming button is prominent (filled with
// the accent colour) and answers Return; a closing or cancelling button answers Escape. Link buttons are
// flat texts in the accent colour. The looks follow the theme.

#include <QKeySequence>
#include <QString>

#include <string_view>

class QAbstractButton;
class QPushButton;

namespace sorvid::kit {

/// How a push button looks: bordered (the default), prominent (filled in the accent colour: a window's one
/// confirming action) or link (flat, accent text).
enum class ButtonKind { bordered, prominent, link };

/// A push button with a literal text (no mnemonic), its symbol in the colour of its kind, and the text as
/// its screen-reader name; the colours follow the theme.
QPushButton* button(const QString& text, const QString& symbol = {}, ButtonKind kind = ButtonKind::bordered);
/// The same with the translation of key as its text, following the language.
QPushButton* translatedButton(std::string_view key, const QString& symbol = {}, ButtonKind kind = ButtonKind::bordered);
/// Sets the text of a button made by button(): literal, and its accessible name.
void setButtonText(QPushButton* button, const QString& text);

/// Fills the button with the accent colour and white text.
void prominent(QPushButton* button);
/// A flat button that reads like a link.
void linkStyle(QPushButton* button);
/// A button in the small control size (caption font, tighter padding).
void smallControl(QPushButton* button);

/// Return and Enter click the button while its window is active and the button is visible and enabled.
void setDefaultAction(QAbstractButton* button);
/// Escape clicks the button while its window is active and the button is visible and enabled.
void setCancelAction(QAbstractButton* button);

/// The platform's keys for a standard action, or the fallback where the platform names none (some Linux
/// platforms bind no key to Quit).
QKeySequence standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback);
/// The keys that quit the application: the platform's, else Ctrl+Q.
QKeySequence quitKeys();
/// A tool tip naming the keys after the text, "Settings (Ctrl+,)"; the text alone when there are no keys.
QString withShortcut(const QString& text, const QKeySequence& keys);

} // namespace sorvid::kit
