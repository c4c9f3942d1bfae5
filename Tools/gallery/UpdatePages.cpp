// The update window in each of its states: nothing known while the launch check runs, a check under way,
// up to date, a failed check, a build without updates, an update with and without notes, its preparation,
// the hand-over, a failed preparation, and the reports of a finished and a failed installation. Each page
// drives a controller of its own on a backend that answers as the state needs.

#include "Gallery.h"
#include "engine/update/UpdateBackend.h"
#include "platform/tasks/Cancellation.h"
#include "state/update/UpdateController.h"
#include "views/shell/ShellWindows.h"
#include "views/update/UpdateSheet.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <chrono>
#include <thread>

namespace sorvid::gallery {

namespace {

class PageBackend : public UpdateBackend {
public:
    bool configured() const override { return setUp; }
    QString currentVersion() const override { return QStringLiteral("1.4.0"); }
    QString feedURL() const override
    {
        return setUp ? QStringLiteral("https://updates.example.org/SorvidNucleora/appcast.json") : QString();
    }
    std::optional<UpdateInfo> check(const QString&) override
    {
        wait(holdCheck);
        if (!checkError.isEmpty())
            throw Error(checkError);
        return offered;
    }
    void prepare(const UpdateInfo&, const std::function<void(UpdateStage)>& stage) override
    {
        stage(UpdateStage::verifying);
        wait(holdPrepare);
        if (!prepareError.isEmpty())
            throw Error(prepareError);
    }
    void startScheduledInstaller() override {}
    void cleanUp() override {}
    std::optional<InstallStatus> consumeStatus() override { return std::exchange(status, std::nullopt); }

    bool setUp = true;
    bool holdCheck = false;
    bool holdPrepare = false;
    QString checkError;
    QString prepareError;
    std::optional<UpdateInfo> offered;
    std::optional<InstallStatus> status;

private:
    /// Until the page goes (its controller's tasks are stopped then).
    static void wait(bool hold)
    {
        while (hold && !jobCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        throwIfCancelled();
    }
};

UpdateInfo release(bool notes)
{
    UpdateInfo info;
    info.version = QStringLiteral("1.5.0");
    info.build = QStringLiteral("61");
    info.size = 48'000'000;
    info.sha256 = QString(64, QLatin1Char('0'));
    info.downloadURL = QStringLiteral("https://updates.example.org/SorvidNucleora/1.5.0.dmg");
    if (notes)
        info.releaseNotes =
            QStringLiteral("• Triangulation across up to twelve people is twice as fast.\n"
                           "• The chromosome painter imports segment lists with a header line in any order.\n"
                           "• Y-STR comparisons show the genetic distance of each marker panel.\n"
                           "• Fixed: a VCF without a FORMAT column was read as having no calls.");
    return info;
}

/// The window of a controller on backend, after steps; the controller lives as long as the window. The
/// backend is kept for the rest of the run: a stopped task of the controller may still reach it.
QWidget* page(PageBackend* backend, const std::function<void(UpdateController&)>& steps)
{
    auto* controller = new UpdateController(*backend, [] {});
    auto* sheet = new UpdateSheet(*controller);
    sheet->setMinimumSize(ShellWindows::Smallest::updates);
    controller->setParent(sheet);
    steps(*controller);
    return sheet;
}

/// Waits for the controller's work of the steps so far.
void settle(UpdateController& controller)
{
    while (controller.isChecking() || controller.isPreparing())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QWidget* nothingKnown(const Context&)
{
    auto* backend = new PageBackend;
    backend->holdCheck = true;
    return page(backend, [](UpdateController& c) { c.handleLaunch(); });
}

QWidget* checking(const Context&)
{
    auto* backend = new PageBackend;
    backend->holdCheck = true;
    return page(backend, [](UpdateController& c) { c.check(false); });
}

QWidget* upToDate(const Context&)
{
    return page(new PageBackend, [](UpdateController& c) { c.check(false); });
}

QWidget* checkFailed(const Context&)
{
    auto* backend = new PageBackend;
    backend->checkError = QStringLiteral("The server sent nothing for 30 seconds.");
    return page(backend, [](UpdateController& c) { c.check(false); });
}

QWidget* notSetUp(const Context&)
{
    auto* backend = new PageBackend;
    backend->setUp = false;
    return page(backend, [](UpdateController& c) { c.check(false); });
}

QWidget* available(const Context&)
{
    auto* backend = new PageBackend;
    backend->offered = release(true);
    return page(backend, [](UpdateController& c) { c.check(false); });
}

QWidget* availablePlain(const Context&)
{
    auto* backend = new PageBackend;
    backend->offered = release(false);
    return page(backend, [](UpdateController& c) { c.check(false); });
}

QWidget* preparing(const Context&)
{
    auto* backend = new PageBackend;
    backend->offered = release(true);
    backend->holdPrepare = true;
    return page(backend, [](UpdateController& c) {
        c.check(false);
        settle(c);
        c.install();
    });
}

QWidget* restarting(const Context&)
{
    auto* backend = new PageBackend;
    backend->offered = release(false);
    return page(backend, [](UpdateController& c) {
        c.check(false);
        settle(c);
        c.install();
    });
}

QWidget* prepareFailed(const Context&)
{
    auto* backend = new PageBackend;
    backend->offered = release(false);
    backend->prepareError = QStringLiteral("The download's SHA-256 checksum does not match the update feed.");
    return page(backend, [](UpdateController& c) {
        c.check(false);
        settle(c);
        c.install();
    });
}

QWidget* installed(const Context&)
{
    auto* backend = new PageBackend;
    backend->status =
        InstallStatus{true, QStringLiteral("Sorvid Nucleora was updated successfully to version 1.4.0 (build 57)."),
                      QStringLiteral("1.4.0")};
    return page(backend, [](UpdateController& c) { c.handleLaunch(); });
}

QWidget* installFailed(const Context&)
{
    auto* backend = new PageBackend;
    backend->status = InstallStatus{
        false,
        QStringLiteral("Sorvid Nucleora update failed: The update application is invalid: The code signature is not "
                       "a Developer ID signature from the expected team: The code is signed by another team."),
        QStringLiteral("1.5.0")};
    backend->offered = release(false);
    return page(backend, [](UpdateController& c) { c.handleLaunch(); });
}

QWidget* smallest(const Context& context)
{
    return available(context);
}

} // namespace

SORVID_GALLERY_PAGE("update-nothing-known", 540, 420, nothingKnown);
SORVID_GALLERY_PAGE("update-checking", 540, 420, checking);
SORVID_GALLERY_PAGE("update-current", 540, 420, upToDate);
SORVID_GALLERY_PAGE("update-check-failed", 540, 420, checkFailed);
SORVID_GALLERY_PAGE("update-not-set-up", 540, 420, notSetUp);
SORVID_GALLERY_PAGE("update-available", 540, 420, available);
SORVID_GALLERY_PAGE("update-available-plain", 540, 420, availablePlain);
SORVID_GALLERY_PAGE("update-preparing", 540, 420, preparing);
SORVID_GALLERY_PAGE("update-restarting", 540, 420, restarting);
SORVID_GALLERY_PAGE("update-prepare-failed", 540, 420, prepareFailed);
SORVID_GALLERY_PAGE("update-installed", 540, 420, installed);
SORVID_GALLERY_PAGE("update-install-failed", 540, 420, installFailed);
SORVID_GALLERY_PAGE("update-smallest", 480, 360, smallest);

} // namespace sorvid::gallery
