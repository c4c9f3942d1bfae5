#pragma once
// The message boxes of the windows: window-modal over their parent, plain text (a message may hold a file's
// name), and deleted when closed. Their title, text and buttons are written now and again after every
// change of language, so a box that stays open while the language changes speaks the new one.

#include <QMessageBox>
#include <QString>

#include <functional>
#include <string_view>

class QPushButton;

namespace sorvid::kit {

/// A box over parent named objectName, with title and text as the functions write them; not yet shown:
/// add its buttons with addButton(), then open() it.
QMessageBox* alert(QWidget* parent, QMessageBox::Icon icon, std::function<QString()> title,
                   std::function<QString()> text, const QString& objectName);

/// A button of box with the text of key, shown literally and kept in the current language.
QPushButton* addButton(QMessageBox* box, std::string_view key, QMessageBox::ButtonRole role);

} // namespace sorvid::kit
