#include "SorvidNucleoraUpdater/Updater.h"

#include "SorvidSupport/AppLocations.h"
#include "SorvidSupport/BundleInfo.h"
#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/DiskImage.h"
#include "SorvidSupport/SafePaths.h"
#include "SorvidSupport/TrustSettings.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace sorvid::SorvidNucleoraUpdater {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

/// How long the application may take to quit after the updater has said it is ready.
constexpr auto parentDeadline = std::chrono::seconds(60);
constexpr auto parentPoll = std::chrono::milliseconds(200);
/// A started application that ends with an error within this time did not start.
constexpr auto launchGrace = std::chrono::seconds(3);
constexpr auto launchPoll = std::chrono::milliseconds(50);

QString pathText(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

QString errnoText(int error)
{
    return QString::fromStdString(std::error_code(error, std::generic_category()).message());
}

/// Swaps two entries of one folder in one step of the file system.
bool exchange(const fs::path& a, const fs::path& b, int& error)
{
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0)
        return true;
    error = errno;
    return false;
}

void verifyBundle(const fs::path& bundle, const InstallPlan& plan, const std::optional<QByteArray>& root)
{
    const Metadata info = metadata(bundle);
    if (info.identifier != plan.expectedBundleIdentifier)
        throw InstallerError::invalidApplication(QStringLiteral("Bundle identifier does not match."));
    if (info.version != plan.expectedVersion)
        throw InstallerError::invalidApplication(QStringLiteral("Version does not match the update feed."));
    if (info.build != plan.expectedBuild)
        throw InstallerError::invalidApplication(QStringLiteral("Build number does not match the update feed."));
    try {
        CodeSignature::validateDeveloperID(bundle, plan.expectedBundleIdentifier, plan.expectedTeamIdentifier, root);
    } catch (const CodeSignature::Failure& failure) {
        throw InstallerError::invalidApplication(failure.description());
    }
}

void removeQuietly(const fs::path& path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

/// Detaches the image when the scope ends, whatever the way out.
struct Attached {
    MountedImage image;
    ~Attached()
    {
        try {
            detach(image);
        } catch (...) {
        }
    }
};

void copyBundle(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        throw InstallerError::installationFailed(QStringLiteral("Could not copy the application: ")
                                                 + QString::fromStdString(error.message()));
}

void writeStatus(const InstallPlan& plan, bool succeeded, const QString& message)
{
    const QByteArray bytes = InstallStatus{succeeded, message, plan.expectedVersion}.encode();
    const fs::path file = plan.statusPath.toStdString();
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    QSaveFile out(pathText(file));
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
        out.commit();
}

void writeReady(const fs::path& file)
{
    QSaveFile out(pathText(file));
    if (!out.open(QIODevice::WriteOnly) || out.write("ready", 5) != 5 || !out.commit())
        throw std::runtime_error(
            ("The ready file " + file.string() + " could not be written: " + out.errorString().toStdString()).c_str());
}

void reportLine(const QString& description)
{
    const QByteArray line = "SorvidNucleoraUpdater: " + description.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}

QString describe(const std::exception& error)
{
    if (const auto* installer = dynamic_cast<const InstallerError*>(&error))
        return installer->description();
    if (const auto* record = dynamic_cast<const InstallRecordError*>(&error))
        return record->description();
    return QString::fromUtf8(error.what());
}

} // namespace

InstallerError::InstallerError(Kind kind, const QString& payload)
    : std::runtime_error(payload.toStdString())
    , m_kind(kind)
    , m_payload(payload)
{
}

QString InstallerError::description() const
{
    switch (m_kind) {
    case Kind::invalidDiskImage: return QStringLiteral("The update DMG is invalid: ") + m_payload;
    case Kind::invalidApplication: return QStringLiteral("The update application is invalid: ") + m_payload;
    case Kind::installationFailed: return QStringLiteral("The application could not be replaced: ") + m_payload;
    case Kind::invalidArguments: return QStringLiteral("The updater received invalid arguments.");
    case Kind::parentStillRunning: return QStringLiteral("Sorvid Nucleora did not terminate in time.");
    case Kind::checksumMismatch:
        return QStringLiteral("The downloaded DMG no longer matches its verified SHA-256 checksum.");
    }
    return m_payload;
}

Arguments parseArguments(const QStringList& argv)
{
    const auto valueOf = [&](const QString& option) -> std::optional<QString> {
        const qsizetype at = argv.indexOf(option);
        if (at < 0 || at + 1 >= argv.size())
            return std::nullopt;
        return argv[at + 1];
    };
    Arguments arguments;
    const auto plan = valueOf(QStringLiteral("--plan"));
    if (!plan)
        throw InstallerError::invalidArguments();
    arguments.plan = plan->toStdString();
    const auto pid = valueOf(QStringLiteral("--parent-pid"));
    if (!pid)
        throw InstallerError::invalidArguments();
    std::string digits = pid->toStdString();
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.erase(0, 1);
    }
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw InstallerError::invalidArguments();
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw InstallerError::invalidArguments();
    if (negative)
        value = -value;
    if (value < 2 || value > 2147483647LL)
        throw InstallerError::invalidArguments();
    arguments.parentPid = int(value);
    if (const auto ready = valueOf(QStringLiteral("--ready-file")))
        arguments.readyFile = fs::path(ready->toStdString());
    return arguments;
}

QString sha256(const fs::path& file)
{
    return Sha256::ofFile(file);
}

Metadata metadata(const fs::path& bundle)
{
    QFile file(pathText(BundleInfo::plistFile(bundle)));
    const auto invalid = [] {
        return InstallerError::invalidApplication(QStringLiteral("Info.plist is missing or invalid."));
    };
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw invalid();
    const QByteArray plist = file.read(BundleInfo::largestPlistBytes + 1);
    if (plist.size() > BundleInfo::largestPlistBytes)
        throw invalid();
    const auto values = BundleInfo::parse(plist);
    if (!values)
        throw invalid();
    const auto get = [&](const char* key) -> std::optional<QString> {
        const auto found = values->find(QLatin1String(key));
        return found == values->end() ? std::nullopt : std::optional(found->second);
    };
    const auto identifier = get("CFBundleIdentifier");
    const auto version = get("CFBundleShortVersionString");
    const auto build = get("CFBundleVersion");
    if (!identifier || !version || !build)
        throw invalid();
    return Metadata{*identifier, *version, *build, get("CFBundleExecutable").value_or(QString())};
}

MountedImage attach(const fs::path& image)
{
    try {
        return MountedImage{DiskImage::unpack(image, image.parent_path()), std::nullopt};
    } catch (const DiskImage::Failure& failure) {
        throw InstallerError::invalidDiskImage(failure.description());
    }
}

void detach(const MountedImage& image)
{
    std::error_code error;
    fs::remove_all(image.url, error);
    if (error)
        throw InstallerError::invalidDiskImage(QStringLiteral("Could not detach image."));
}

fs::path findApplication(const fs::path& mount, const QString& identifier)
{
    // Depth first in name order, not descending into bundles or following links.
    std::vector<fs::path> pending{mount};
    while (!pending.empty()) {
        const fs::path folder = pending.back();
        pending.pop_back();
        std::vector<fs::directory_entry> entries;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            entries.push_back(entry);
        std::sort(entries.begin(), entries.end());
        std::vector<fs::path> below;
        for (const auto& entry : entries) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with('.') || !entry.is_directory(error) || entry.is_symlink(error))
                continue;
            if (QString::fromStdString(entry.path().extension().string()).toLower() == QLatin1String(".app")) {
                try {
                    if (metadata(entry.path()).identifier == identifier)
                        return entry.path();
                } catch (const InstallerError&) {
                }
                continue;
            }
            below.push_back(entry.path());
        }
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    throw InstallerError::invalidApplication(QStringLiteral("No application with bundle identifier ") + identifier
                                             + QStringLiteral(" was found in the disk image."));
}

QString text(const QByteArray& bytes, const QString& fallback)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(bytes);
    if (decoder.hasError())
        return fallback;
    const QString trimmed = decoded.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

fs::path install(const InstallPlan& plan)
{
    // 1. The places named by the plan.
    std::string targetText = fs::path(plan.targetAppPath.toStdString()).lexically_normal().string();
    while (targetText.size() > 1 && targetText.ends_with('/'))
        targetText.pop_back();
    const fs::path target = targetText;
    const fs::path image = plan.dmgPath.toStdString();
    std::error_code error;
    if (plan.targetAppPath.isEmpty()
        || QString::fromStdString(target.extension().string()).toLower() != QLatin1String(".app")
        || !fs::is_directory(target, error) || !fs::is_regular_file(image, error))
        throw InstallerError::invalidArguments();

    // 2. The image is the one the application verified.
    if (sha256(image) != plan.expectedSHA256.toLower())
        throw InstallerError::checksumMismatch();

    // 3, 4. The installed application, and the root it trusts.
    if (metadata(target).identifier != plan.expectedBundleIdentifier)
        throw InstallerError::invalidApplication(QStringLiteral("Bundle identifier does not match."));
    const std::optional<QByteArray> root = TrustSettings::signingRoot(target);
    try {
        CodeSignature::validateDeveloperID(target, plan.expectedBundleIdentifier, plan.expectedTeamIdentifier, root);
    } catch (const CodeSignature::Failure& failure) {
        throw InstallerError::invalidApplication(failure.description());
    }

    // 5-7. The new bundle on the image.
    Attached attached{attach(image)};
    const fs::path found = findApplication(attached.image.url, plan.expectedBundleIdentifier);
    verifyBundle(found, plan, root);

    // 8-10. A verified copy beside the target.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const fs::path staged = target.parent_path() / (".sorvid-update-" + uuid.toStdString() + ".app");
    const fs::path backup = target.parent_path() / (".sorvid-backup-" + uuid.toStdString() + ".app");
    struct RemoveStaged {
        fs::path path;
        ~RemoveStaged() { removeQuietly(path); }
    } removeStaged{staged};
    removeQuietly(staged);
    copyBundle(found, staged);
    verifyBundle(staged, plan, root);

    // 11. Swap in one step: the new bundle takes the target's place and the old one the staged name,
    // which then becomes the backup's.
    int swapError = 0;
    if (!exchange(staged, target, swapError))
        throw InstallerError::installationFailed(errnoText(swapError));
    if (::rename(staged.c_str(), backup.c_str()) != 0) {
        const int renameError = errno;
        if (!exchange(staged, target, swapError)) {
            // The new bundle stays installed; the previous one is under the staged name and must not be
            // cleaned up with it.
            removeStaged.path.clear();
            throw InstallerError::installationFailed(
                errnoText(renameError) + QStringLiteral(". The previous app is kept at ") + pathText(staged) + u'.');
        }
        throw InstallerError::installationFailed(errnoText(renameError));
    }

    // 12. The installed result; when it fails, the old bundle goes back before the rejected one is deleted.
    try {
        verifyBundle(target, plan, root);
    } catch (const InstallerError& rejected) {
        int restoreError = 0;
        if (!exchange(backup, target, restoreError))
            throw InstallerError::invalidApplication(
                rejected.payload() + QStringLiteral(" Restoring the previous app failed (") + errnoText(restoreError)
                + QStringLiteral("); it is kept at ") + pathText(backup) + QStringLiteral("."))
                .notLaunchable();
        removeQuietly(backup);
        throw;
    }
    return backup;
}

void launch(const fs::path& bundle)
{
    const QString fallback = QStringLiteral("Could not relaunch Sorvid Nucleora.");
    Metadata info;
    try {
        info = metadata(bundle);
    } catch (const InstallerError&) {
        throw InstallerError::installationFailed(fallback);
    }
    if (!SafePaths::isPlainRelative(info.executable.toStdString()))
        throw InstallerError::installationFailed(fallback);
    const fs::path program = bundle / "Contents" / info.executable.toStdString();

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // A session of its own: the application outlives the updater and is nobody's job.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    std::string programText = program.string();
    char* argv[] = {programText.data(), nullptr};
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0)
        throw InstallerError::installationFailed(QStringLiteral("Could not relaunch Sorvid Nucleora: ")
                                                 + errnoText(started) + u'.');

    const auto deadline = Clock::now() + launchGrace;
    while (Clock::now() < deadline) {
        int status = 0;
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return;
            throw InstallerError::installationFailed(
                QStringLiteral("Sorvid Nucleora ended at once (%1 %2).")
                    .arg(WIFEXITED(status) ? QStringLiteral("status") : QStringLiteral("signal"))
                    .arg(WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)));
        }
        if (done < 0 && errno != EINTR)
            return;
        std::this_thread::sleep_for(launchPoll);
    }
}

void rollback(const fs::path& target, const std::optional<fs::path>& backup)
{
    std::error_code error;
    if (!backup || !fs::exists(fs::symlink_status(*backup, error)))
        return;
    int exchangeError = 0;
    if (!exchange(*backup, target, exchangeError)) {
        if (exchangeError == ENOENT && ::rename(backup->c_str(), target.c_str()) == 0)
            return; // nothing was at the target any more
        throw InstallerError::installationFailed(
            QStringLiteral("The new app did not launch and restoring the previous app failed: ")
            + errnoText(exchangeError) + QStringLiteral(". The previous app is kept at ") + pathText(*backup) + u'.');
    }
    removeQuietly(*backup);
}

bool processAlive(int pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void waitForExit(int pid)
{
    const auto deadline = std::chrono::system_clock::now() + parentDeadline;
    while (processAlive(pid)) {
        if (std::chrono::system_clock::now() >= deadline)
            throw InstallerError::parentStillRunning();
        std::this_thread::sleep_for(parentPoll);
    }
}

void checkPlaces(const Arguments& arguments, const InstallPlan& plan)
{
    // Every link on the way is resolved, so that a link planted in a folder cannot lead a write elsewhere.
    const auto resolved = [](const fs::path& path) {
        std::error_code error;
        const fs::path result = fs::weakly_canonical(path, error);
        return error || !path.is_absolute() ? fs::path() : result;
    };
    const auto refuse = [](const fs::path& path) {
        return std::runtime_error(
            ("The install plan names a place outside the application's update folders: " + path.string() + ".")
                .c_str());
    };
    const fs::path planFolder = resolved(arguments.plan).parent_path();
    if (planFolder.empty() || planFolder.parent_path() != resolved(AppLocations::cachesUpdates()))
        throw refuse(arguments.plan);
    const fs::path status = plan.statusPath.toStdString();
    const fs::path statusResolved = resolved(status);
    if (statusResolved.empty() || statusResolved.parent_path() != resolved(AppLocations::supportUpdates())
        || statusResolved.filename() != statusFileName)
        throw refuse(status);
    if (arguments.readyFile) {
        const fs::path ready = resolved(*arguments.readyFile);
        if (ready.empty() || ready.parent_path() != planFolder || !ready.filename().string().starts_with("ready-"))
            throw refuse(*arguments.readyFile);
    }
    const fs::path image = plan.dmgPath.toStdString();
    if (resolved(image).parent_path() != planFolder)
        throw refuse(image);
}

int run(const QStringList& argv)
{
    Arguments arguments;
    InstallPlan plan;
    try {
        arguments = parseArguments(argv);
        QFile file(pathText(arguments.plan));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("The install plan " + arguments.plan.string()
                                      + " could not be read: " + file.errorString().toStdString())
                                         .c_str());
        const QByteArray bytes = file.read(largestInstallRecordBytes + 1);
        if (bytes.size() > largestInstallRecordBytes)
            throw std::runtime_error(("The install plan " + arguments.plan.string() + " is too large").c_str());
        plan = InstallPlan::decode(bytes);
        checkPlaces(arguments, plan);
    } catch (const std::exception& error) {
        reportLine(describe(error));
        return 1;
    }
    ::setsid();

    const fs::path target = plan.targetAppPath.toStdString();
    const auto fail = [&](const QString& description, bool launchable) {
        writeStatus(plan, false, InstallStatus::failureLead() + description);
        // Never start a bundle that failed its check, and never a second instance beside the application.
        if (launchable && !processAlive(arguments.parentPid)) {
            try {
                launch(target);
            } catch (const std::exception&) {
            }
        }
        reportLine(description);
        return 1;
    };

    fs::path backup;
    try {
        if (arguments.readyFile)
            writeReady(*arguments.readyFile);
        waitForExit(arguments.parentPid);
        backup = install(plan);
    } catch (const InstallerError& error) {
        return fail(error.description(), error.targetLaunchable());
    } catch (const std::exception& error) {
        return fail(describe(error), true);
    }

    writeStatus(plan, true,
                QStringLiteral("Sorvid Nucleora was updated successfully to version ") + plan.expectedVersion
                    + QStringLiteral(" (build ") + plan.expectedBuild + QStringLiteral(")."));
    try {
        launch(target);
    } catch (const InstallerError& launchError) {
        try {
            rollback(target, backup);
        } catch (const InstallerError& rollbackError) {
            return fail(rollbackError.description(), true);
        }
        return fail(launchError.description(), true);
    }

    removeQuietly(backup);
    std::error_code ignored;
    fs::remove(plan.dmgPath.toStdString(), ignored);
    fs::remove(arguments.plan, ignored);
    return 0;
}

} // namespace sorvid::SorvidNucleoraUpdater
