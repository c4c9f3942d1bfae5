// The program of the bundles in the update's end-to-end test: the application's own update stack (the
// shared controller on the update service of the running bundle, the shell's update window) without the
// rest of the application. At launch it does what the application does: it shows the install status the
// updater left and checks the feed. When the check offers a release, it presses "Download and install" in
// the update window and quits as the application would. When the check finds nothing newer, or anything
// fails, it writes its version and what the window shows into SORVID_TEST_REPORT and ends (status 0 when
// nothing failed). SORVID_TEST_CA_FILE names the certificate of the test's own HTTPS server, which this
// program alone then trusts besides the system's authorities.

#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/update/UpdateController.h"
#include "views/kit/AppWindows.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"
#include "views/shell/AppVersion.h"
#include "views/shell/ShellWindows.h"
#include "views/update/UpdateSheet.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

using namespace sorvid;

namespace {

constexpr int giveUpMilliseconds = 60'000;

UpdateSheet* sheet()
{
    QWidget* window = kit::AppWindows::window(QStringLiteral("updates"));
    return window ? window->findChild<UpdateSheet*>() : nullptr;
}

/// What the window's status line shows, or an empty text.
QString shownStatus()
{
    UpdateSheet* view = sheet();
    if (!view)
        return {};
    if (view->failureRow()->isVisibleTo(view))
        return kit::rowLabel(view->failureRow())->text();
    return view->statusLabel()->isVisibleTo(view) ? view->statusLabel()->text() : QString();
}

void report(const QString& text, int status)
{
    QFile file(QString::fromLocal8Bit(qgetenv("SORVID_TEST_REPORT")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((versionAndBuild() + QLatin1Char('\n') + text + QLatin1Char('\n')).toUtf8());
    file.close();
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (const QByteArray ca = qgetenv("SORVID_TEST_CA_FILE"); !ca.isEmpty()) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(QSslCertificate::fromPath(QString::fromLocal8Bit(ca)));
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    DNAFileAnalyzer analyzer(Settings::shared());
    UpdateController& controller = UpdateController::shared();
    ShellWindows windows(analyzer, controller);
    kit::Windows::install(&windows);
    QObject::connect(&controller, &UpdateController::showSheetChanged, &app, [&windows](bool show) {
        if (show)
            windows.updates();
    });
    bool pressed = false;
    QObject::connect(&controller, &UpdateController::changed, &app, [&] {
        if (!controller.lastChecked() || controller.isChecking() || controller.isPreparing())
            return;
        if (controller.failed()) {
            report(shownStatus(), 1);
        } else if (controller.available() && !pressed) {
            pressed = true;
            // After this change has reached the window.
            QTimer::singleShot(0, &app, [] {
                if (UpdateSheet* view = sheet())
                    view->installButton()->click();
                else
                    report(QStringLiteral("no update window"), 1);
            });
        } else if (!controller.available()) {
            report(shownStatus(), 0);
        }
    });
    QTimer::singleShot(giveUpMilliseconds, &app, [] { report(QStringLiteral("gave up waiting"), 2); });
    controller.handleLaunch();
    const int status = QApplication::exec();
    controller.stopWork();
    kit::Windows::install(nullptr);
    return status;
}
