#pragma once
// UpdateService is the update backend of the application: it reads the signed feed over HTTPS, decides
// whether its release is newer, downloads the release's disk image into an attempt folder of its own and
// checks its size and SHA-256, writes the install plan beside it with a copy of the updater, starts that
// copy and waits for its word that it runs, and reads the status the updater leaves after installing.
//
// Files: caches/Updates/<attempt>/ holds the image, "install-plan.json", the updater copy,
// "installer.log" and the ready file; support/Updates/last-install.json is the install status. The
// schedule (the prepared attempt) and the started updater are each guarded by a lock, so cleanUp() may
// run on the main thread while a preparation ends on the pool.

#include "engine/update/RunningBundle.h"
#include "engine/update/UpdateBackend.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <optional>

namespace sorvid {

class Settings;

/// What the service knows of the application it updates; shared() reads it from the running bundle, tests
/// make their own.
struct UpdateServiceSetup {
    /// The running bundle; the plan's target and where the updater is copied from.
    std::optional<std::filesystem::path> bundle;
    AppIdentity running;
    /// The feed address the build was configured with; empty when none.
    QString builtInFeedURL;
    /// The raw Ed25519 key the feed's signature is checked with; none when the build carries none.
    std::optional<QByteArray> feedKey;
    /// The signing root the running bundle carries; its signature must chain to it.
    std::optional<QByteArray> signingRoot;
    std::filesystem::path cachesFolder;
    std::filesystem::path supportFolder;
};

class UpdateService final : public UpdateBackend {
public:
    /// The user default that replaces the build's feed address.
    static constexpr const char* feedSettingKey = "sorvid_update_feed";
    /// The updater inside a bundle, and its copy's name in the attempt folder.
    static constexpr const char* updaterName = "SorvidNucleoraUpdater";
    /// How often, and how far apart, the updater's ready file is looked at before it counts as silent.
    static constexpr int readyChecks = 200;
    static constexpr int readyCheckMilliseconds = 50;
    /// Longest feed and signature accepted; a real feed is a few hundred bytes.
    static constexpr std::int64_t longestFeed = 1 << 20;
    static constexpr std::int64_t longestSignature = 4096;

    static UpdateService& shared();

    UpdateService(UpdateServiceSetup setup, Settings& settings);
    ~UpdateService() override;

    bool configured() const override;
    QString currentVersion() const override { return m_setup.running.version; }
    QString currentBuild() const { return m_setup.running.build; }
    QString feedURL() const override;
    std::optional<UpdateInfo> check(const QString& feedURL) override;
    void prepare(const UpdateInfo& update, const std::function<void(UpdateStage)>& stage) override;
    void startScheduledInstaller() override;
    void cleanUp() override;
    /// Also removes every attempt folder but the scheduled one: called at launch, when the attempts of an
    /// updater that refused or failed are left over.
    std::optional<InstallStatus> consumeStatus() override;

    /// support/Updates/last-install.json
    std::filesystem::path statusURL() const;
    /// The attempt folder of the prepared update; none before prepare() succeeded or after cleanUp().
    std::optional<std::filesystem::path> scheduledAttempt() const;

private:
    void stopUpdater();
    /// The team that signed the running bundle under its root; throws Error when it is not so signed.
    QString runningTeam() const;

    UpdateServiceSetup m_setup;
    Settings& m_settings;
    mutable std::mutex m_scheduleMutex;
    std::optional<std::filesystem::path> m_scheduled;
    std::mutex m_processMutex;
    pid_t m_updater = 0; ///< a started updater that has not confirmed its start
};

} // namespace sorvid
