// The process entry of Sorvid Nucleora. With --measure-start it prints the seconds from the start of the
// process to the first paint of a filled file list, then quits; the bench times a warm start with it.
// The journey test builds this file once more with SORVID_AUTOMATION, which adds its automation channel;
// the application itself is built without it.

#ifdef SORVID_AUTOMATION
#include "AutomationChannel.h"
#endif
#include "views/kit/Table.h"
#include "views/kit/Theme.h"
#include "views/kit/WheelRule.h"
#include "views/shell/Branding.h"
#include "views/shell/FileListPane.h"
#include "views/shell/MainWindow.h"
#include "views/shell/SorvidApplication.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

/// Seconds since the kernel started this process, from /proc (clock ticks since boot) and the boot clock.
double secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int startTimeField = 19; // field 22 of the line, counted from field 3
    if (fields.size() <= startTimeField)
        return -1;
    const double ticks = double(fields[startTimeField].toLongLong());
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - ticks / double(sysconf(_SC_CLK_TCK));
}

/// Waits for the first paint of the file table with rows in it, prints the time and quits.
class StartMeasure : public QObject {
public:
    explicit StartMeasure(sorvid::MainWindow& window)
        : m_window(window)
    {
        window.fileList()->table()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done && m_window.fileList()->table()->model()->rowCount() > 0) {
            m_done = true;
            // After this paint has reached the screen.
            QTimer::singleShot(0, this, [] {
                std::printf("%.3f\n", secondsSinceProcessStart());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    sorvid::MainWindow& m_window;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    bool measureStart = false;
    for (int i = 1; i < argc; ++i)
        measureStart = measureStart || std::strcmp(argv[i], "--measure-start") == 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sorvid Nucleora"));
    QApplication::setApplicationVersion(QStringLiteral(SORVID_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(SORVID_BUNDLE_ID));
    if (!sorvid::SorvidBranding::hasLogo()) {
        std::fputs("Sorvid Nucleora: the logo is missing from this build; it is damaged.\n", stderr);
        return 1;
    }
    sorvid::kit::Theme::current().apply(sorvid::kit::Theme::Mode::system);
    sorvid::kit::installWheelRule(app);

    sorvid::SorvidNucleoraApp application;
    std::unique_ptr<StartMeasure> measure;
    if (measureStart)
        measure = std::make_unique<StartMeasure>(application.mainWindow());
#ifdef SORVID_AUTOMATION
    sorvid::startAutomationChannel(&app);
#endif
    application.showMainWindow();
    const int status = QApplication::exec();
    measure.reset();
    application.shutDown();
    return status;
}
