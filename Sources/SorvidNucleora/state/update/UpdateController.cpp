#include "state/update/UpdateController.h"

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/update/UpdateService.h"
#include "platform/text/Format.h"

#include <QCoreApplication>
#include <QTimer>

namespace sorvid {

UpdateController& UpdateController::shared()
{
    // Lives as long as the process, like the service.
    static auto* controller = new UpdateController(UpdateService::shared(), [] { QCoreApplication::quit(); });
    return *controller;
}

UpdateController::UpdateController(UpdateBackend& backend, std::function<void()> quit, QObject* parent)
    : QObject(parent)
    , m_backend(backend)
    , m_quit(std::move(quit))
{
}

UpdateController::~UpdateController()
{
    m_stages.close();
}

void UpdateController::publish()
{
    Q_EMIT changed();
}

void UpdateController::setShowSheet(bool show)
{
    if (m_showSheet == show)
        return;
    m_showSheet = show;
    publish();
    Q_EMIT showSheetChanged(show);
}

std::optional<QString> UpdateController::message() const
{
    if (!m_message)
        return std::nullopt;
    return m_message->text();
}

void UpdateController::setMessage(std::optional<ShownText> message, bool failed)
{
    m_message = std::move(message);
    m_failed = failed;
    m_installFailureShown = false;
}

void UpdateController::handleLaunch()
{
    if (m_launched)
        return;
    m_launched = true;
    if (const auto status = m_backend.consumeStatus()) {
        // The updater has no text tables and writes English; the window says what happened, and why, in
        // the chosen language.
        if (status->succeeded)
            setMessage(ShownText([version = status->version] { return formatText(t("update.installed"), {version}); }),
                       false);
        else
            setMessage(ShownText([reason = status->reason()] {
                           return formatText(t("update.installFailed"), {localizedFailure(reason)});
                       }),
                       true);
        m_installFailureShown = !status->succeeded;
        publish();
        setShowSheet(true);
    }
    check(true);
}

void UpdateController::check(bool silent)
{
    if (m_checking || m_preparing)
        return;
    if (!m_backend.configured()) {
        // No feed or no key in this build: nothing is asked of any server. Only the user hears of it.
        if (!silent) {
            setMessage(ShownText::of("update.notConfigured"), false);
            publish();
            setShowSheet(true);
        }
        return;
    }
    m_checking = true;
    if (!silent)
        setMessage(ShownText::of("update.checking"), false);
    publish();
    if (!silent)
        setShowSheet(true);
    const std::uint64_t id = ++m_checkId;
    UpdateBackend* backend = &m_backend;
    m_checkTask.start(
        [backend, feed = m_backend.feedURL()](const Progress&) { return backend->check(feed); },
        [this, id, silent](const Outcome<std::optional<UpdateInfo>>& outcome) { finishCheck(id, silent, outcome); });
}

void UpdateController::finishCheck(std::uint64_t id, bool silent, const Outcome<std::optional<UpdateInfo>>& outcome)
{
    if (id != m_checkId || !m_checking || outcome.cancelled())
        return;
    m_checking = false;
    m_lastChecked = QDateTime::currentDateTime();
    // A silent check does not talk over what the window shows; the report of a failed installation stays
    // even when the check finds an update, so that the user still reads why the last one did not happen.
    const bool quiet = silent && m_showSheet;
    if (outcome.ok() && outcome.value()) {
        m_available = outcome.value();
        if (!(silent && m_installFailureShown))
            setMessage(std::nullopt, false);
        publish();
        setShowSheet(true);
        return;
    }
    m_available.reset();
    if (!quiet && !(silent && m_installFailureShown)) {
        if (outcome.ok())
            setMessage(ShownText([version = m_backend.currentVersion()] {
                           return formatText(t("update.current"), {version});
                       }),
                       false);
        else
            setMessage(ShownText([reason = outcome.failure().message] {
                           return labelled(t("update.failed"), localizedFailure(reason));
                       }),
                       true);
    }
    publish();
}

void UpdateController::install()
{
    if (!m_available || m_preparing || m_attempt != 0)
        return;
    m_checkTask.cancel();
    m_checking = false;
    m_preparing = true;
    setMessage(ShownText::of("update.stage.downloading"), false);
    const std::uint64_t attempt = ++m_nextAttempt;
    m_attempt = attempt;
    publish();

    UpdateBackend* backend = &m_backend;
    const UpdateInfo update = *m_available;
    auto onStage = [this, stages = m_stages, attempt](UpdateStage stage) {
        // The channel closes with the controller, so a stage that arrives later runs nothing.
        stages.post([this, attempt, stage] { stageReached(attempt, stage); });
    };
    m_prepareTask.start(
        [backend, update, onStage](const Progress&) {
            backend->prepare(update, onStage);
            return true;
        },
        [this, attempt](const Outcome<bool>& outcome) { prepared(attempt, outcome); });
}

void UpdateController::stageReached(std::uint64_t attempt, UpdateStage stage)
{
    if (attempt != m_attempt || !m_preparing)
        return;
    m_message = ShownText::of("update.stage." + stageName(stage).toStdString());
    publish();
}

void UpdateController::prepared(std::uint64_t attempt, const Outcome<bool>& outcome)
{
    if (attempt != m_attempt)
        return;
    if (!outcome.ok()) {
        attemptFailed(outcome.failure());
        return;
    }
    m_message = ShownText::of("update.stage.startingInstaller");
    publish();
    UpdateBackend* backend = &m_backend;
    m_prepareTask.start(
        [backend](const Progress&) {
            backend->startScheduledInstaller();
            return true;
        },
        [this, attempt](const Outcome<bool>& started) { handedOver(attempt, started); });
}

void UpdateController::handedOver(std::uint64_t attempt, const Outcome<bool>& outcome)
{
    if (attempt != m_attempt)
        return;
    if (!outcome.ok()) {
        attemptFailed(outcome.failure());
        return;
    }
    m_handedOver = true;
    m_preparing = false;
    m_message = ShownText::of("update.stage.restarting");
    publish();
    setShowSheet(false);
    QTimer::singleShot(quitDelayMilliseconds, this, [this, attempt] {
        if (attempt == m_attempt && m_quit)
            m_quit();
    });
}

void UpdateController::attemptFailed(const Failure& failure)
{
    m_attempt = 0;
    m_preparing = false;
    m_backend.cleanUp();
    if (failure.cancelled) {
        setMessage(ShownText::of("cancelled"), false);
        publish();
        return;
    }
    setMessage(ShownText::failure(failure.message), true);
    publish();
    setShowSheet(true);
}

void UpdateController::cancel()
{
    // Once the updater runs, it waits for this process to end and needs every staged file; the quit
    // that follows the hand-over must not be stopped either.
    if (m_handedOver)
        return;
    m_attempt = 0;
    m_prepareTask.cancel();
    m_backend.cleanUp();
    m_preparing = false;
    m_available.reset();
    setMessage(ShownText::of("cancelled"), false);
    publish();
}

void UpdateController::stopWork()
{
    m_checkTask.cancel();
    m_checking = false;
    if (m_preparing && !m_handedOver) {
        m_attempt = 0;
        m_prepareTask.cancel();
        m_backend.cleanUp();
        m_preparing = false;
    }
}

} // namespace sorvid
