#pragma once
// The updater: a small program without user interface that the application starts to replace its own
// bundle. It takes its command line and install plan, writes "ready" into the ready file, waits for the
// application to end, installs the verified bundle from the disk image with a backup, writes the install
// status, and starts the application again. Everything runs on one thread and blocks.
//
// Nothing is trusted from the download: the signing root is read from the installed bundle before anything
// else happens, and the new bundle, its staged copy and the installed result must each be sealed by the
// plan's team under a certificate of that root.

#include "SorvidSupport/InstallPlan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace sorvid::SorvidNucleoraUpdater {

class InstallerError : public std::runtime_error {
public:
    enum class Kind {
        invalidDiskImage,
        invalidApplication,
        installationFailed,
        invalidArguments,
        parentStillRunning,
        checksumMismatch
    };

    static InstallerError invalidDiskImage(const QString& text) { return {Kind::invalidDiskImage, text}; }
    static InstallerError invalidApplication(const QString& text) { return {Kind::invalidApplication, text}; }
    static InstallerError installationFailed(const QString& text) { return {Kind::installationFailed, text}; }
    static InstallerError invalidArguments() { return {Kind::invalidArguments, {}}; }
    static InstallerError parentStillRunning() { return {Kind::parentStillRunning, {}}; }
    static InstallerError checksumMismatch() { return {Kind::checksumMismatch, {}}; }

    Kind kind() const { return m_kind; }
    const QString& payload() const { return m_payload; }
    QString description() const;

    /// False when the bundle at the target was rejected and the previous one could not be put back: then
    /// nothing may be started from the target.
    bool targetLaunchable() const { return m_launchable; }
    InstallerError notLaunchable() const
    {
        InstallerError copy = *this;
        copy.m_launchable = false;
        return copy;
    }

private:
    InstallerError(Kind kind, const QString& payload);

    Kind m_kind;
    QString m_payload;
    bool m_launchable = true;
};

struct Metadata {
    QString identifier;
    QString version;
    QString build;
    /// Path of the program inside Contents, such as "bin/sorvid-nucleora"; empty when not declared.
    QString executable;
};

struct MountedImage {
    /// The private folder the image was unpacked into.
    std::filesystem::path url;
    std::optional<QString> device;
};

struct Arguments {
    std::filesystem::path plan;
    int parentPid = 0;
    std::optional<std::filesystem::path> readyFile;
};

/// The three options, found anywhere in argv; throws invalidArguments.
Arguments parseArguments(const QStringList& argv);

/// The name of the install status in the support folder's "Updates".
inline constexpr const char* statusFileName = "last-install.json";

/// Checked before anything is written: the plan lies in an attempt folder of the caches folder's
/// "Updates", the disk image and the ready file ("ready-...") beside it, and the status at statusFileName
/// in the support folder's "Updates" (links resolved). Throws std::runtime_error naming the first place
/// outside them.
void checkPlaces(const Arguments& arguments, const InstallPlan& plan);

/// Installs the plan's bundle and returns where the previous bundle is kept.
std::filesystem::path install(const InstallPlan& plan);

QString sha256(const std::filesystem::path& file);
Metadata metadata(const std::filesystem::path& bundle);
MountedImage attach(const std::filesystem::path& image);
void detach(const MountedImage& image);
std::filesystem::path findApplication(const std::filesystem::path& mount, const QString& identifier);
QString text(const QByteArray& bytes, const QString& fallback);

/// Starts the bundle's program as a process of its own session, detached from the updater, and fails
/// when it cannot be started or ends with an error within the first seconds.
void launch(const std::filesystem::path& bundle);

/// Puts the backup back at the target; the bundle it replaces is deleted only once the backup is back.
void rollback(const std::filesystem::path& target, const std::optional<std::filesystem::path>& backup);

/// Returns once the process has ended; throws parentStillRunning after 60 seconds.
void waitForExit(int pid);
bool processAlive(int pid);

/// The whole program; returns the exit status.
int run(const QStringList& argv);

} // namespace sorvid::SorvidNucleoraUpdater
