#pragma once
// The application's one rule for the mouse wheel: a combo box, spin box or slider takes the wheel only
// while it has the keyboard focus. Without the focus the wheel goes on to the list or page around it, so
// scrolling past a control never changes a value. Such controls also no longer take the focus from the
// wheel itself, which would otherwise let the first turn over them count as focused. Scroll bars keep the
// wheel. Installed once on the application at start, by the program, its tests and the gallery alike.

class QApplication;

namespace sorvid::kit {

/// Installs the rule on app; a second call does nothing.
void installWheelRule(QApplication& app);

} // namespace sorvid::kit
