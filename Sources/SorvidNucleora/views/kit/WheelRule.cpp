#include "views/kit/WheelRule.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace sorvid::kit {

namespace {

/// A control whose value the wheel changes; scroll bars are what the wheel is for, so they are not one.
bool isValueControl(const QObject* object)
{
    if (qobject_cast<const QScrollBar*>(object))
        return false;
    return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object)
        || qobject_cast<const QAbstractSlider*>(object);
}

/// The control or its own editor holds the keyboard focus.
bool hasKeyboardFocus(const QWidget* control)
{
    const QWidget* focused = QApplication::focusWidget();
    return control->hasFocus() || (focused && control->isAncestorOf(focused));
}

class WheelRule : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && isValueControl(watched)) {
            // The wheel would give such a control the focus before it arrives, and the turn would count.
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->focusPolicy() == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel && isValueControl(watched)
                   && !hasKeyboardFocus(static_cast<QWidget*>(watched))) {
            // Ignored and filtered: Qt hands the turn on to the parents, up to the scrolling area.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void installWheelRule(QApplication& app)
{
    static QApplication* installedOn = nullptr;
    if (installedOn == &app)
        return;
    installedOn = &app;
    app.installEventFilter(new WheelRule(&app));
}

} // namespace sorvid::kit
