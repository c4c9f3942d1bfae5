#pragma once
// UpdateController is the one observable state of updating in the process: the launch check, a check the
// user asked for, an available release, its preparation and the hand-over to the updater, and the status
// line that every update view shows. Its work runs through the update service (UpdateBackend) on the
// thread pool; each run carries an id, and a result that is no longer current is dropped.
//
// Lives on the main thread; changed() fires after every change of what it publishes. The message is kept
// as a ShownText and written in the current language whenever it is read, so a view that reads it again
// after a change of language shows it in the new one.

#include "engine/content/ShownText.h"
#include "engine/update/UpdateBackend.h"
#include "platform/tasks/LatestTask.h"
#include "platform/tasks/MainThreadPost.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace sorvid {

class UpdateController : public QObject {
    Q_OBJECT

public:
    /// The controller of the process, on the update service; quits the application after a hand-over.
    static UpdateController& shared();

    /// A controller on backend (which must outlive it); quit ends the application.
    UpdateController(UpdateBackend& backend, std::function<void()> quit, QObject* parent = nullptr);
    ~UpdateController() override;

    /// Once per process: shows the status the updater left, if any, then starts a silent check.
    void handleLaunch();
    /// Starts a check of the feed unless one runs or an update is being prepared. A silent check asks for
    /// no window and replaces no message while the window is asked for, unless it finds an update.
    void check(bool silent);
    /// Prepares the available update and hands it to the updater, then quits.
    void install();
    /// Ends a preparation (its staged files are removed) and forgets the available update. After the
    /// updater has confirmed its start there is nothing left to end, and this does nothing.
    void cancel();
    /// At the end of the process: stops a check and a preparation that was not handed over (its files are
    /// removed), so that nothing waits for the network.
    void stopWork();

    /// The request to show the update window.
    bool showSheet() const { return m_showSheet; }
    void setShowSheet(bool show);
    bool isPreparing() const { return m_preparing; }
    bool isChecking() const { return m_checking; }
    const std::optional<UpdateInfo>& available() const { return m_available; }
    /// The status line in the current language; none when there is nothing to say.
    std::optional<QString> message() const;
    /// The message reports a failure.
    bool failed() const { return m_failed; }
    const std::optional<QDateTime>& lastChecked() const { return m_lastChecked; }
    /// This build names an update feed and a key to verify updates with; without them nothing is ever checked.
    bool configured() const { return m_backend.configured(); }
    /// The feed's address as the window shows it; empty when updating is not set up.
    QString feedURL() const { return m_backend.feedURL(); }

    /// Time between the updater's confirmation and the quit, so that the restarting text is seen.
    static constexpr int quitDelayMilliseconds = 200;

Q_SIGNALS:
    void changed();
    /// After showSheet changed to show.
    void showSheetChanged(bool show);

private:
    void finishCheck(std::uint64_t id, bool silent, const Outcome<std::optional<UpdateInfo>>& outcome);
    void stageReached(std::uint64_t attempt, UpdateStage stage);
    void prepared(std::uint64_t attempt, const Outcome<bool>& outcome);
    void handedOver(std::uint64_t attempt, const Outcome<bool>& outcome);
    void attemptFailed(const Failure& failure);
    void setMessage(std::optional<ShownText> message, bool failed);
    void publish();

    UpdateBackend& m_backend;
    std::function<void()> m_quit;

    bool m_launched = false;
    bool m_showSheet = false;
    bool m_preparing = false;
    bool m_checking = false;
    bool m_failed = false;
    /// The message reports an installation that did not succeed; a silent check leaves it standing.
    bool m_installFailureShown = false;
    /// The updater has confirmed its start; the staged files are its own.
    bool m_handedOver = false;
    std::optional<UpdateInfo> m_available;
    std::optional<ShownText> m_message;
    std::optional<QDateTime> m_lastChecked;

    std::uint64_t m_checkId = 0;
    std::uint64_t m_nextAttempt = 0;
    /// The current install attempt; 0 when none.
    std::uint64_t m_attempt = 0;
    LatestTask<std::optional<UpdateInfo>> m_checkTask;
    LatestTask<bool> m_prepareTask;
    /// Carries the stages of a preparation to the main thread; closed first when the controller goes.
    MainThreadPost m_stages;
};

} // namespace sorvid
