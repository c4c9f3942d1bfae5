#include "views/kit/AppWindows.h"

#include "engine/content/Localization.h"
#include "platform/settings/Settings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvid::kit {

namespace {

class SecondaryWindow;

struct Entry {
    QPointer<SecondaryWindow> window;
    std::string titleKey;
    QString titleSuffix;
    std::function<void()> onClose;
};

QHash<QString, Entry>& entries()
{
    static QHash<QString, Entry> table;
    return table;
}

void finish(const QString& id);

class SecondaryWindow : public QWidget {
public:
    SecondaryWindow(const QString& id, QWidget* content)
        : QWidget(nullptr, Qt::Window)
        , m_id(id)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setObjectName(QStringLiteral("window.") + id);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    const QString& id() const { return m_id; }

protected:
    /// Escape closes the window, once no control inside took the key: a view's own cancel button (bound
    /// as a shortcut) and an open list or popup answer it first.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        Settings::shared().setValue(frameKey(m_id), saveGeometry());
        event->accept();
        finish(m_id);
    }

private:
    QString m_id;
};

void finish(const QString& id)
{
    auto it = entries().find(id);
    if (it == entries().end())
        return;
    Entry entry = *it;
    entries().erase(it);
    if (entry.onClose)
        entry.onClose();
    // Released on a later turn, never inside its own close event.
    if (entry.window)
        entry.window->deleteLater();
}

void applyTitle(const Entry& entry)
{
    if (entry.window)
        entry.window->setWindowTitle(AppWindows::titleText(entry.titleKey, entry.titleSuffix));
}

void observeLanguage()
{
    static bool observing = false;
    if (observing)
        return;
    observing = true;
    QObject::connect(&Localization::shared(), &Localization::languageChanged, qApp, [] {
        for (const Entry& entry : std::as_const(entries()))
            applyTitle(entry);
    });
}

} // namespace

QString frameKey(const QString& id)
{
    return QStringLiteral("SorvidWindow.") + id;
}

void fitToScreens(QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = window->geometry();
    frame.setWidth(std::min(frame.width(), available.width()));
    frame.setHeight(std::min(frame.height(), available.height()));
    if (frame.right() > available.right())
        frame.moveRight(available.right());
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.left() < available.left())
        frame.moveLeft(available.left());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    window->setGeometry(frame);
}

QString AppWindows::titleText(const std::string& titleKey, const QString& titleSuffix)
{
    const QString title = t(titleKey);
    return titleSuffix.isEmpty() ? title : title + QStringLiteral(" \u2013 ") + titleSuffix;
}

void AppWindows::show(const QString& id, const std::string& titleKey, const QString& titleSuffix, QSize size,
                      std::function<void()> onClose, const std::function<QWidget*()>& content)
{
    observeLanguage();
    auto it = entries().find(id);
    if (it != entries().end() && it->window) {
        // A minimised window stays open; asked for again, it comes back as it was.
        it->window->setWindowState(it->window->windowState() & ~Qt::WindowMinimized);
        it->window->show();
        it->window->raise();
        it->window->activateWindow();
        return;
    }
    auto* window = new SecondaryWindow(id, content());
    Entry entry{window, titleKey, titleSuffix, std::move(onClose)};
    applyTitle(entry);
    window->resize(size.expandedTo(window->minimumSizeHint()));
    const QByteArray frame = Settings::shared().value(frameKey(id)).toByteArray();
    if (frame.isEmpty() || !window->restoreGeometry(frame)) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r = window->frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            window->move(r.topLeft());
        }
    }
    fitToScreens(window);
    entries().insert(id, entry);
    window->show();
    window->raise();
    window->activateWindow();
}

void AppWindows::close(const QString& id)
{
    auto it = entries().find(id);
    if (it != entries().end() && it->window)
        it->window->close();
}

QWidget* AppWindows::window(const QString& id)
{
    auto it = entries().find(id);
    return it == entries().end() ? nullptr : it->window.data();
}

QStringList AppWindows::openIds()
{
    return entries().keys();
}

void closeWindow(QWidget* widget)
{
    if (auto* window = dynamic_cast<SecondaryWindow*>(widget ? widget->window() : nullptr))
        window->close();
}

} // namespace sorvid::kit
