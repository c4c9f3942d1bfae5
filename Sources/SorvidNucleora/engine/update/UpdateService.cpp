#include "engine/update/UpdateService.h"

#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/InstallPlan.h"
#include "SorvidSupport/TrustSettings.h"
#include "engine/update/UpdateVersion.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/http/HttpDownload.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"

#include <QFile>
#include <QUrl>
#include <QUuid>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace sorvid {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto feedIdleTimeout = 30s;
constexpr auto imageIdleTimeout = 120s;
/// Time a stopped updater has to go before it is killed.
constexpr auto updaterGrace = 1s;
constexpr std::int64_t longestLog = 64 << 10;

const char* const imageName = "update.iso";
const char* const planName = "install-plan.json";
const char* const logName = "installer.log";

QUrl secureURL(const QString& address, const QString& what)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw Error(QStringLiteral("The %1 is not an HTTPS address: %2").arg(what, address));
    return url;
}

QByteArray fetchWhole(const QUrl& url, std::int64_t longest)
{
    HttpRequest request;
    request.url = url;
    request.idleTimeout = feedIdleTimeout;
    request.maximumBytes = longest;
    QByteArray body;
    fetch(request, [&body](std::string_view chunk) { body.append(chunk.data(), qsizetype(chunk.size())); });
    return body;
}

void removeTree(const fs::path& folder)
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

/// A text file as UTF-8, without failing: what the updater wrote to its log.
QString readText(const fs::path& file)
{
    try {
        if (const auto bytes = readWholeFile(file, longestLog))
            return QString::fromUtf8(*bytes).trimmed();
    } catch (const std::exception&) {
    }
    return {};
}

/// Waits for a child, without blocking longer than grace; true when it was reaped.
bool reap(pid_t pid, std::chrono::milliseconds grace)
{
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

UpdateService& UpdateService::shared()
{
    // Lives as long as the process: the controller's tasks may still reach it at the end.
    static auto* service = new UpdateService(
        [] {
            UpdateServiceSetup setup;
            setup.bundle = runningBundle();
            setup.running = runningAppIdentity();
            setup.builtInFeedURL = TrustSettings::feedURL();
            if (setup.bundle) {
                setup.feedKey = TrustSettings::feedKey(*setup.bundle);
                setup.signingRoot = TrustSettings::signingRoot(*setup.bundle);
            }
            setup.cachesFolder = cachesFolderLocation();
            setup.supportFolder = supportFolderLocation();
            return setup;
        }(),
        Settings::shared());
    return *service;
}

UpdateService::UpdateService(UpdateServiceSetup setup, Settings& settings)
    : m_setup(std::move(setup))
    , m_settings(settings)
{
}

UpdateService::~UpdateService()
{
    stopUpdater();
}

QString UpdateService::feedURL() const
{
    const QString own = m_settings.text(QLatin1String(feedSettingKey)).trimmed();
    return own.isEmpty() ? m_setup.builtInFeedURL : own;
}

bool UpdateService::configured() const
{
    return m_setup.feedKey.has_value() && !feedURL().isEmpty();
}

fs::path UpdateService::statusURL() const
{
    return m_setup.supportFolder / "Updates" / "last-install.json";
}

QString UpdateService::runningTeam() const
{
    // The updater accepts only a release of the team that signed this bundle, under this bundle's root.
    try {
        return CodeSignature::developerIDTeam(*m_setup.bundle, m_setup.running.identifier, m_setup.signingRoot);
    } catch (const CodeSignature::Failure& failure) {
        throw Error(QStringLiteral("This installation of Sorvid Nucleora is not signed as a release, so it cannot be "
                                   "updated: ")
                    + failure.description());
    }
}

std::optional<fs::path> UpdateService::scheduledAttempt() const
{
    std::lock_guard lock(m_scheduleMutex);
    return m_scheduled;
}

std::optional<UpdateInfo> UpdateService::check(const QString& feedURL)
{
    if (!m_setup.feedKey)
        throw Error(QStringLiteral("This build trusts no update feed."));
    const QUrl feed = secureURL(feedURL, QStringLiteral("update feed"));
    const QByteArray body = fetchWhole(feed, longestFeed);
    const QByteArray signature =
        fetchWhole(secureURL(UpdateFeed::signatureURL(feedURL), QStringLiteral("feed signature")), longestSignature);
    // The signature is checked before a byte of the feed is parsed.
    UpdateInfo release;
    try {
        release = UpdateFeed::read(body, signature, m_setup.feedKey);
    } catch (const UpdateFeed::Failure& failure) {
        throw Error(failure.description());
    }
    if (!offersUpdate(release, m_setup.running.version, m_setup.running.build))
        return std::nullopt;
    return release;
}

void UpdateService::prepare(const UpdateInfo& update, const std::function<void(UpdateStage)>& stage)
{
    if (!m_setup.bundle)
        throw Error(QStringLiteral("Sorvid Nucleora is not running from its application bundle, so it cannot "
                                   "be replaced."));
    const fs::path helper = *m_setup.bundle / "Contents" / "Helpers" / updaterName;
    const QUrl image = secureURL(update.downloadURL, QStringLiteral("download address"));
    if (update.size <= 0)
        throw Error(QStringLiteral("The update feed gives no size for the download."));

    const fs::path attempt =
        m_setup.cachesFolder / "Updates" / QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    try {
        ensurePrivateFolder(m_setup.cachesFolder);
        ensurePrivateFolder(attempt.parent_path());
        ensurePrivateFolder(attempt);
        HttpRequest request;
        request.url = image;
        request.idleTimeout = imageIdleTimeout;
        request.maximumBytes = update.size;
        DownloadedFile file = downloadToFolder(request, attempt);
        throwIfCancelled();

        if (stage)
            stage(UpdateStage::verifying);
        std::error_code error;
        const auto size = fs::file_size(file.path(), error);
        if (error || std::int64_t(size) != update.size)
            throw Error(QStringLiteral("The download has %1 bytes instead of the %2 the update feed gives.")
                            .arg(error ? 0 : qint64(size))
                            .arg(update.size));
        const QString digest = Sha256::ofFile(file.path());
        if (digest.compare(update.sha256, Qt::CaseInsensitive) != 0)
            throw Error(QStringLiteral("The download's SHA-256 checksum does not match the update feed."));
        const fs::path dmg = attempt / imageName;
        file.moveTo(dmg);
        throwIfCancelled();

        if (stage)
            stage(UpdateStage::preparingInstaller);
        if (!fs::is_regular_file(helper, error))
            throw Error(QStringLiteral("The updater is missing from this installation: %1").arg(toQString(helper)));
        const fs::path copy = attempt / updaterName;
        fs::copy_file(helper, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms::owner_all, fs::perm_options::replace);

        InstallPlan plan;
        plan.dmgPath = toQString(dmg);
        plan.targetAppPath = toQString(*m_setup.bundle);
        plan.expectedBundleIdentifier = m_setup.running.identifier;
        plan.expectedTeamIdentifier = runningTeam();
        plan.expectedVersion = update.version;
        plan.expectedBuild = update.build.value_or(QStringLiteral("0"));
        plan.expectedSHA256 = update.sha256.toLower();
        plan.statusPath = toQString(statusURL());
        writeFileAtomically(attempt / planName, plan.encode());

        std::lock_guard lock(m_scheduleMutex);
        throwIfCancelled();
        if (m_scheduled && *m_scheduled != attempt)
            removeTree(*m_scheduled);
        m_scheduled = attempt;
    } catch (const std::filesystem::filesystem_error& error) {
        removeTree(attempt);
        throw Error(QStringLiteral("The update could not be staged: %1").arg(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        removeTree(attempt);
        throw;
    }
}

void UpdateService::startScheduledInstaller()
{
    const auto attempt = scheduledAttempt();
    if (!attempt)
        throw Error(QStringLiteral("No update has been prepared."));
    const fs::path program = *attempt / updaterName;
    const fs::path plan = *attempt / planName;
    const fs::path log = *attempt / logName;
    const fs::path ready = *attempt / ("ready-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());

    const std::string programText = program.string();
    const std::string planText = plan.string();
    const std::string parent = std::to_string(getpid());
    const std::string readyText = ready.string();
    const std::string logText = log.string();
    std::vector<char*> argv{const_cast<char*>(programText.c_str()), const_cast<char*>("--plan"),
                            const_cast<char*>(planText.c_str()),    const_cast<char*>("--parent-pid"),
                            const_cast<char*>(parent.c_str()),      const_cast<char*>("--ready-file"),
                            const_cast<char*>(readyText.c_str()),   nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logText.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int spawned = 0;
    {
        std::lock_guard lock(m_processMutex);
        spawned = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), environ);
        if (spawned == 0)
            m_updater = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw Error(
            QStringLiteral("The updater could not be started: %1").arg(QString::fromLocal8Bit(strerror(spawned))));

    const auto forget = [&] {
        std::error_code ignored;
        fs::remove(ready, ignored);
    };
    const auto saidReady = [&readyText] {
        QFile file(QString::fromStdString(readyText));
        return file.open(QIODevice::ReadOnly) && file.read(16) == "ready";
    };
    for (int i = 0; i < readyChecks; ++i) {
        int status = 0;
        const bool ended = waitpid(pid, &status, WNOHANG) == pid;
        if (saidReady()) {
            {
                std::lock_guard lock(m_processMutex);
                m_updater = 0;
            }
            forget();
            std::lock_guard lock(m_scheduleMutex);
            m_scheduled.reset(); // the attempt is the updater's now
            return;
        }
        if (ended) {
            {
                std::lock_guard lock(m_processMutex);
                m_updater = 0;
            }
            forget();
            const QString text = readText(log);
            throw Error(text.isEmpty() ? QStringLiteral("Installer exited before it was ready.") : text);
        }
        if (jobCancelled()) {
            stopUpdater();
            forget();
            throw TaskCancelled();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(readyCheckMilliseconds));
    }
    // An updater that never answered would wait for this process and then start a second copy of the
    // application; it is ended instead.
    stopUpdater();
    forget();
    throw Error(QStringLiteral("The installer did not acknowledge startup. Log: ") + toQString(log));
}

void UpdateService::stopUpdater()
{
    std::lock_guard lock(m_processMutex);
    if (m_updater <= 0)
        return;
    kill(m_updater, SIGTERM);
    if (!reap(m_updater, updaterGrace)) {
        kill(m_updater, SIGKILL);
        reap(m_updater, updaterGrace);
    }
    m_updater = 0;
}

void UpdateService::cleanUp()
{
    stopUpdater();
    std::lock_guard lock(m_scheduleMutex);
    if (m_scheduled)
        removeTree(*m_scheduled);
    m_scheduled.reset();
}

std::optional<InstallStatus> UpdateService::consumeStatus()
{
    // At launch no updater needs an attempt any more: one that installed has removed its image, and one
    // that refused or failed has left its download here, which nobody will use again.
    {
        std::lock_guard lock(m_scheduleMutex);
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_setup.cachesFolder / "Updates", error))
            if (!m_scheduled || entry.path() != *m_scheduled)
                removeTree(entry.path());
    }
    const fs::path file = statusURL();
    std::optional<QByteArray> bytes;
    try {
        bytes = readWholeFile(file, largestInstallRecordBytes);
    } catch (const std::exception&) {
    }
    std::error_code ignored;
    fs::remove(file, ignored);
    if (!bytes)
        return std::nullopt;
    return InstallStatus::decode(*bytes);
}

} // namespace sorvid
