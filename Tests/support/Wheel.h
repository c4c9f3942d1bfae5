#pragma once
// Turns the mouse wheel as a person does: the turn arrives, marked as coming from the window system, at the
// innermost widget under the pointer, and Qt hands it on to the parents that do not take it.

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include <optional>

namespace sorvid::test {

/// Turns the wheel notches steps (negative: towards the user, which scrolls down) with the pointer at the
/// centre of over, or at point of over when given. Returns whether a widget took the turn.
inline bool turnWheel(QWidget* over, int notches = -1, std::optional<QPoint> point = std::nullopt)
{
    const QPoint local = point.value_or(over->rect().center());
    QWidget* window = over->window();
    const QPoint inWindow = over->mapTo(window, local);
    QWidget* target = window->childAt(inWindow);
    if (!target)
        target = window;
    const QPoint at = target->mapFrom(window, inWindow);
    QWheelEvent wheel(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
    return wheel.isAccepted();
}

} // namespace sorvid::test
