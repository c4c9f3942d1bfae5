#pragma once
// What the update controller asks of the update service: is updating set up, which newer release the feed
// offers, preparing one release (download and checks), handing it to the updater, cleaning up, and the
// status the updater left after the last installation. The controller runs the blocking calls on the
// thread pool; a fake of this interface drives the controller in tests.

#include "SorvidSupport/InstallPlan.h"
#include "SorvidSupport/UpdateFeed.h"
#include "platform/tasks/Error.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace sorvid {

/// The steps of preparing an update, in order; "update.stage." followed by the name is the text key.
enum class UpdateStage { downloading, verifying, preparingInstaller, startingInstaller, restarting };
inline constexpr std::array allUpdateStages{UpdateStage::downloading, UpdateStage::verifying,
                                            UpdateStage::preparingInstaller, UpdateStage::startingInstaller,
                                            UpdateStage::restarting};

QString stageName(UpdateStage stage);

class UpdateBackend {
public:
    virtual ~UpdateBackend() = default;

    /// True when there is a feed address and the build carries the key its signature is checked with.
    /// While false no request is ever made. Main thread.
    virtual bool configured() const = 0;

    /// The running application's version, as compared with the feed.
    virtual QString currentVersion() const = 0;

    /// The feed's address: the user's own when set, else the build's; empty when none. Main thread.
    virtual QString feedURL() const = 0;

    /// Blocks. The release that the feed at feedURL (as feedURL() gave it on the main thread) offers over
    /// the running one, or none when the running one is current. Throws Error on any failure
    /// (TaskCancelled when the job is stopped).
    virtual std::optional<UpdateInfo> check(const QString& feedURL) = 0;

    /// Blocks. Downloads and checks the release and writes the install plan, reporting each stage it
    /// enters after downloading. Throws Error; a failure or stop leaves no staged file behind.
    virtual void prepare(const UpdateInfo& update, const std::function<void(UpdateStage)>& stage) = 0;

    /// Blocks. Starts the updater for the prepared release and returns once it has confirmed its start;
    /// from then on the staged files belong to the updater. Throws Error; when stopped, the updater is
    /// ended before TaskCancelled is thrown.
    virtual void startScheduledInstaller() = 0;

    /// Removes the files of a preparation that was not handed over; safe when there is none.
    virtual void cleanUp() = 0;

    /// Reads and deletes the install status the updater left; none when there is none or it is unreadable.
    virtual std::optional<InstallStatus> consumeStatus() = 0;
};

} // namespace sorvid
