#include "AutomationChannel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace sorvid {

namespace {

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

bool reallyVisible(const QWidget* widget)
{
    return widget->isVisible() && widget->window()->isVisible();
}

QList<QWidget*> visibleWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows << window;
    return windows;
}

/// The windows a name is looked up in: the one named before the slash, else every visible window.
QList<QWidget*> scope(const QString& spec, QString& name)
{
    const qsizetype slash = spec.indexOf(QLatin1Char('/'));
    name = slash < 0 ? spec : spec.mid(slash + 1);
    QList<QWidget*> windows = visibleWindows();
    if (slash < 0)
        return windows;
    const QString window = spec.left(slash);
    QList<QWidget*> named;
    for (QWidget* candidate : windows)
        if (candidate->objectName() == window || candidate->findChild<QWidget*>(window))
            named << candidate;
    return named;
}

QWidget* findWidget(const QString& spec)
{
    QString name;
    for (QWidget* window : scope(spec, name)) {
        if (window->objectName() == name)
            return window;
        for (QWidget* widget : window->findChildren<QWidget*>(name))
            if (reallyVisible(widget))
                return widget;
    }
    return nullptr;
}

QAction* findAction(const QString& spec)
{
    QString name;
    for (QWidget* window : scope(spec, name))
        if (auto* action = window->findChild<QAction*>(name); action && action->isVisible())
            return action;
    return nullptr;
}

/// A visible button whose text (without its mnemonic mark) or accessible name holds text.
QAbstractButton* findButton(const QString& spec)
{
    QString text;
    for (QWidget* window : scope(spec, text))
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            QString shown = button->text();
            shown.remove(QLatin1Char('&'));
            if (reallyVisible(button) && (shown.contains(text) || button->accessibleName().contains(text)))
                return button;
        }
    return nullptr;
}

/// The visible combo boxes of the window of that object name, in the order of the window's children.
QList<QComboBox*> visibleCombos(const QString& windowName)
{
    QList<QComboBox*> combos;
    for (QWidget* window : visibleWindows())
        if (window->objectName() == windowName)
            for (QComboBox* combo : window->findChildren<QComboBox*>())
                if (reallyVisible(combo))
                    combos << combo;
    return combos;
}

QString geometryText(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

QString textOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    // A drawn widget speaks through its accessible name.
    return widget->isWindow() ? widget->windowTitle() : widget->accessibleName();
}

void clickWidget(QWidget* widget, Qt::KeyboardModifiers modifiers = {}, QPoint at = {})
{
    // Scrolled into view first, as the user must before clicking.
    for (QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(outer))
            scroll->ensureWidgetVisible(widget);
    // A check box takes clicks on its box and label only, which start at its left edge however wide it is.
    if (at.isNull() && qobject_cast<QCheckBox*>(widget))
        at = QPoint(std::min(8, widget->width() / 2), widget->height() / 2);
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, at);
}

} // namespace

class AutomationChannel : public QObject {
public:
    AutomationChannel(const QString& socketPath, QObject* parent)
        : QObject(parent)
    {
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(socketPath);
        if (!m_server.listen(socketPath)) {
            std::fprintf(stderr, "Sorvid Nucleora: the automation socket could not be opened: %s\n",
                         qPrintable(m_server.errorString()));
            return;
        }
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            QLocalSocket* client = m_server.nextPendingConnection();
            if (!client)
                return;
            // One client only: nobody else gets in once the test is connected.
            m_server.close();
            m_client = client;
            connect(client, &QLocalSocket::readyRead, this, &AutomationChannel::serve);
        });
    }

private:
    void serve()
    {
        while (m_client && m_client->canReadLine()) {
            const QString line = QString::fromUtf8(m_client->readLine()).trimmed();
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            const QString command = space < 0 ? line : line.left(space);
            const QString argument = space < 0 ? QString() : line.mid(space + 1);
            // A click may open a modal loop (a dialog's exec) that serves the next request from inside
            // it; the reply goes out before the click so the test is never left waiting.
            if (command == QLatin1String("click") || command == QLatin1String("row")
                || command == QLatin1String("button") || command == QLatin1String("key")) {
                std::function<void()> act;
                const QString failure = prepareClick(command, argument, act);
                reply(failure.isEmpty() ? QStringLiteral("ok") : QStringLiteral("fail ") + failure);
                if (act)
                    QTimer::singleShot(0, this, act);
                continue;
            }
            reply(answer(command, argument));
        }
    }

    void reply(const QString& text)
    {
        if (!m_client)
            return;
        m_client->write(oneLine(text).toUtf8() + '\n');
        m_client->flush();
    }

    /// Sets act to click widget once the reply has gone, or says why it cannot be clicked.
    static QString clickLater(QWidget* widget, const QString& argument, std::function<void()>& act)
    {
        if (!widget->isEnabled())
            return QStringLiteral("disabled: ") + argument;
        QPointer<QWidget> target(widget);
        act = [target] {
            if (target)
                clickWidget(target);
        };
        return {};
    }

    /// Puts the last name of path into the name field of a file dialog.
    static bool enterFileName(QFileDialog* dialog, const QString& path)
    {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(QFileInfo(path).fileName());
        return true;
    }

    QString prepareClick(const QString& command, const QString& argument, std::function<void()>& act)
    {
        if (command == QLatin1String("key")) {
            const QKeySequence keys(argument, QKeySequence::PortableText);
            if (keys.isEmpty())
                return QStringLiteral("no such keys: ") + argument;
            act = [keys] {
                QWidget* target = QApplication::focusWidget();
                if (!target)
                    target = QApplication::activeWindow();
                if (target)
                    QTest::keySequence(target, keys);
            };
            return {};
        }
        if (command == QLatin1String("button")) {
            QAbstractButton* button = findButton(argument);
            if (!button)
                return QStringLiteral("no such button: ") + argument;
            return clickLater(button, argument, act);
        }
        if (command == QLatin1String("click")) {
            if (QWidget* widget = findWidget(argument))
                return clickLater(widget, argument, act);
            if (QAction* action = findAction(argument)) {
                if (!action->isEnabled())
                    return QStringLiteral("disabled: ") + argument;
                QPointer<QAction> target(action);
                act = [target] {
                    if (!target)
                        return;
                    for (QObject* object : target->associatedObjects())
                        if (auto* bar = qobject_cast<QToolBar*>(object))
                            if (QWidget* button = bar->widgetForAction(target); button && reallyVisible(button)) {
                                clickWidget(button);
                                return;
                            }
                    target->trigger();
                };
                return {};
            }
            return QStringLiteral("no such widget: ") + argument;
        }
        const QStringList parts = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            return QStringLiteral("row NAME INDEX [ctrl]");
        auto* view = qobject_cast<QAbstractItemView*>(findWidget(parts[0]));
        if (!view || !view->model())
            return QStringLiteral("no such item view: ") + parts[0];
        bool isNumber = false;
        const int row = parts[1].toInt(&isNumber);
        if (!isNumber || row < 0 || row >= view->model()->rowCount())
            return QStringLiteral("no such row: ") + parts[1];
        const QModelIndex index = view->model()->index(row, 0);
        const Qt::KeyboardModifiers modifiers =
            parts.size() > 2 && parts[2] == QLatin1String("ctrl") ? Qt::ControlModifier : Qt::NoModifier;
        QPointer<QAbstractItemView> target(view);
        act = [target, index, modifiers] {
            if (!target)
                return;
            target->scrollTo(index);
            clickWidget(target->viewport(), modifiers, target->visualRect(index).center());
        };
        return {};
    }

    QString answer(const QString& command, const QString& argument)
    {
        if (command == QLatin1String("windows")) {
            QStringList names;
            for (QWidget* window : visibleWindows())
                names << window->objectName();
            return QStringLiteral("ok ") + names.join(QLatin1Char(' '));
        }
        if (command == QLatin1String("names")) {
            QStringList names;
            for (QWidget* window : visibleWindows()) {
                if (!argument.isEmpty() && window->objectName() != argument)
                    continue;
                for (QObject* object : window->findChildren<QObject*>()) {
                    if (object->objectName().isEmpty() || object->objectName().startsWith(QLatin1String("qt_")))
                        continue;
                    auto* widget = qobject_cast<QWidget*>(object);
                    auto* action = qobject_cast<QAction*>(object);
                    if ((widget && reallyVisible(widget)) || (action && action->isVisible()))
                        names << object->objectName();
                }
            }
            names.removeDuplicates();
            return QStringLiteral("ok ") + names.join(QLatin1Char(' '));
        }
        if (command == QLatin1String("visible"))
            return QStringLiteral("ok ") + QLatin1String(findWidget(argument) || findAction(argument) ? "1" : "0");
        if (command == QLatin1String("enabled")) {
            QWidget* widget = findWidget(argument);
            QAction* action = widget ? nullptr : findAction(argument);
            if (!widget && !action)
                return QStringLiteral("fail no such widget: ") + argument;
            return QStringLiteral("ok ")
                 + QLatin1String((widget ? widget->isEnabled() : action->isEnabled()) ? "1" : "0");
        }
        if (command == QLatin1String("pid"))
            return QStringLiteral("ok %1").arg(QCoreApplication::applicationPid());
        if (command == QLatin1String("tip")) {
            QWidget* widget = findWidget(argument);
            if (!widget)
                return QStringLiteral("fail no such widget: ") + argument;
            // As the user reads it: a rich tool tip without its marks.
            const QString tip = widget->toolTip();
            return QStringLiteral("ok ")
                 + (Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip);
        }
        if (command == QLatin1String("text")) {
            QWidget* widget = findWidget(argument);
            return widget ? QStringLiteral("ok ") + textOf(widget) : QStringLiteral("fail no such widget: ") + argument;
        }
        if (command == QLatin1String("rows")) {
            auto* view = qobject_cast<QAbstractItemView*>(findWidget(argument));
            if (!view || !view->model())
                return QStringLiteral("fail no such item view: ") + argument;
            const QAbstractItemModel& model = *view->model();
            QStringList rows;
            for (int row = 0; row < model.rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < model.columnCount(); ++column)
                    cells << oneLine(model.index(row, column).data().toString());
                rows << cells.join(QLatin1Char('\t'));
            }
            return QStringLiteral("ok ") + rows.join(QChar(0x1e));
        }
        if (command == QLatin1String("items")) {
            auto* combo = qobject_cast<QComboBox*>(findWidget(argument));
            if (!combo)
                return QStringLiteral("fail no such combo box: ") + argument;
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << oneLine(combo->itemText(i));
            return QStringLiteral("ok ") + items.join(QChar(0x1e));
        }
        if (command == QLatin1String("pick")) {
            const qsizetype space = argument.indexOf(QLatin1Char(' '));
            auto* combo = qobject_cast<QComboBox*>(findWidget(argument.left(space)));
            if (!combo || space < 0)
                return QStringLiteral("fail no such combo box: ") + argument;
            const QString wanted = argument.mid(space + 1);
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemText(i).contains(wanted)) {
                    // Through the list, as the user does: open it, then Return on the entry.
                    combo->showPopup();
                    QAbstractItemView* list = combo->view();
                    list->setCurrentIndex(combo->model()->index(i, combo->modelColumn()));
                    QTest::keyClick(list, Qt::Key_Return);
                    return combo->currentIndex() == i ? QStringLiteral("ok")
                                                      : QStringLiteral("fail the entry was not taken");
                }
            return QStringLiteral("fail no entry contains: ") + wanted;
        }
        if (command == QLatin1String("type")) {
            const qsizetype space = argument.indexOf(QLatin1Char(' '));
            auto* edit = qobject_cast<QLineEdit*>(findWidget(argument.left(space)));
            if (!edit || space < 0)
                return QStringLiteral("fail no such line edit: ") + argument;
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, argument.mid(space + 1));
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("choose")) {
            QFileDialog* dialog = nullptr;
            for (QWidget* window : visibleWindows())
                if (auto* candidate = qobject_cast<QFileDialog*>(window))
                    dialog = candidate;
            if (!dialog)
                return QStringLiteral("fail no file dialog is open");
            // The path goes into the name field and the dialog's Open or Save button is pressed. selectFile
            // moves to the folder but leaves the name field alone while that field has the focus (as it has
            // when the pointer rests on the dialog), so the name is also put into the field itself. A dialog
            // still reading its folder may not show the path yet; the caller asks again then.
            dialog->selectFile(argument);
            if (!enterFileName(dialog, argument))
                return QStringLiteral("fail the file dialog has no name field");
            if (dialog->selectedFiles() != QStringList{argument})
                return QStringLiteral("fail the dialog chose ") + dialog->selectedFiles().join(QLatin1Char(' '));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* accept = nullptr;
            if (buttons)
                for (QAbstractButton* button : buttons->buttons())
                    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        accept = qobject_cast<QPushButton*>(button);
            if (!accept || !accept->isEnabled())
                return QStringLiteral("fail the dialog offers no enabled Open or Save button");
            QPointer<QPushButton> target(accept);
            QPointer<QFileDialog> chooser(dialog);
            QTimer::singleShot(0, this, [target, chooser, argument] {
                if (chooser && chooser->selectedFiles() != QStringList{argument}) {
                    chooser->selectFile(argument);
                    enterFileName(chooser, argument);
                }
                if (target)
                    clickWidget(target);
            });
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("focus")) {
            QWidget* focused = QApplication::focusWidget();
            if (!focused)
                return QStringLiteral("ok ");
            QString name = focused->objectName();
            if (auto* button = qobject_cast<QToolButton*>(focused); button && button->defaultAction())
                name = button->defaultAction()->objectName();
            return QStringLiteral("ok ") + focused->window()->objectName() + QLatin1Char('/') + name;
        }
        if (command == QLatin1String("activate")) {
            QWidget* widget = findWidget(argument);
            if (!widget)
                return QStringLiteral("fail no such window: ") + argument;
            widget->window()->raise();
            widget->window()->activateWindow();
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("combos")) {
            QStringList texts;
            for (QComboBox* combo : visibleCombos(argument))
                texts << oneLine(combo->currentText());
            return QStringLiteral("ok ") + texts.join(QChar(0x1e));
        }
        if (command == QLatin1String("wheel")) {
            const QStringList parts = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QList<QComboBox*> combos = parts.size() == 2 ? visibleCombos(parts[0]) : QList<QComboBox*>{};
            bool isNumber = false;
            const int index = parts.size() == 2 ? parts[1].toInt(&isNumber) : -1;
            if (!isNumber || index < 0 || index >= combos.size())
                return QStringLiteral("fail wheel WINDOW INDEX");
            QComboBox* combo = combos[index];
            // The pointer is moved over the box first, as the user must; a list scrolls it into view.
            for (QWidget* outer = combo->parentWidget(); outer; outer = outer->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(outer))
                    scroll->ensureWidgetVisible(combo);
            QWidget* window = combo->window();
            const QPoint inWindow = combo->mapTo(window, combo->rect().center());
            QWidget* target = window->childAt(inWindow);
            if (!target)
                target = window;
            const QPoint at = target->mapFrom(window, inWindow);
            QWheelEvent wheel(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QApplication::instance()->notify(target, &wheel);
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("close")) {
            QWidget* window = findWidget(argument);
            if (!window)
                return QStringLiteral("fail no such window: ") + argument;
            QPointer<QWidget> target(window->window());
            QTimer::singleShot(0, this, [target] {
                if (target)
                    target->close();
            });
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("frame")) {
            QWidget* widget = findWidget(argument);
            return widget ? QStringLiteral("ok ") + geometryText(widget->window()->geometry())
                          : QStringLiteral("fail no such window: ") + argument;
        }
        if (command == QLatin1String("place")) {
            // As a window manager moves and sizes a window at the user's drag.
            const QStringList parts = argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QWidget* widget = parts.size() == 5 ? findWidget(parts[0]) : nullptr;
            if (!widget)
                return QStringLiteral("fail place NAME X Y WIDTH HEIGHT");
            widget->window()->setGeometry(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt());
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("shot")) {
            QScreen* screen = QGuiApplication::primaryScreen();
            if (!screen || !screen->grabWindow(0).save(argument, "PNG"))
                return QStringLiteral("fail no picture of the screen was saved");
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("quit")) {
            QTimer::singleShot(0, this, [] {
                QApplication::closeAllWindows();
                QApplication::quit();
            });
            return QStringLiteral("ok");
        }
        return QStringLiteral("fail unknown request: ") + command;
    }

    QLocalServer m_server;
    QPointer<QLocalSocket> m_client;
};

void startAutomationChannel(QObject* parent)
{
    const QString socket = qEnvironmentVariable("SORVID_AUTOMATION_SOCKET");
    if (!socket.isEmpty())
        new AutomationChannel(socket, parent);
}

} // namespace sorvid
