#pragma once
// AppWindows opens every window other than the main one. A window id is open at most once: showing it
// again only brings it to the front. Each window is titled from a translation key (plus a fixed suffix,
// " – suffix"), retitled when the language changes, and remembers its frame under "SorvidWindow.<id>" in
// the settings; a restored frame is fitted to the screens at hand. The caller's onClose runs once when the
// window closes, however it closes. Main thread only.

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace sorvid::kit {

namespace AppWindows {

/// Opens the window id with the widget that content builds (called only when the window is not open), or
/// brings the open one to the front.
void show(const QString& id, const std::string& titleKey, const QString& titleSuffix, QSize size,
          std::function<void()> onClose, const std::function<QWidget*()>& content);

/// Asks the open window id to close; nothing when it is not open.
void close(const QString& id);

/// The open window of id, or nullptr.
QWidget* window(const QString& id);

/// Ids of the open windows, in no particular order; for the tests and the gallery.
QStringList openIds();

/// The title of a window from its key and suffix, in the current language.
QString titleText(const std::string& titleKey, const QString& titleSuffix);

} // namespace AppWindows

/// Moves and shrinks a window's frame so that it lies on one of the screens at hand.
void fitToScreens(QWidget* window);

/// The settings key of a window's remembered frame: "SorvidWindow." + id.
QString frameKey(const QString& id);

/// Closes the secondary window that holds widget; does nothing inside the main window.
void closeWindow(QWidget* widget);

} // namespace sorvid::kit
