#include "platform/files/AtomicFile.h"

#include "platform/files/TemporaryFiles.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

QString systemReason(int error)
{
    return QString::fromUtf8(std::strerror(error));
}

/// The mode a new file gets from the process's umask, as open() would give it (0666 masked).
mode_t defaultFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

/// A temporary file this young may still be between its creation and its lock.
constexpr auto abandonedAge = std::chrono::seconds(5);

} // namespace

int createTemporaryFile(const fs::path& folder, const std::string& prefix, const std::string& suffix, fs::path& path)
{
    std::string name = (folder / (prefix + "XXXXXX" + suffix)).string();
    const int fd = ::mkostemps(name.data(), int(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Held until the descriptor closes, also when the process is killed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return -1;
    }
    path = name;
    return fd;
}

void removeAbandonedTemporaries(const fs::path& folder, const std::string& prefix, const std::string& suffix)
{
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        std::error_code status;
        if (!it->is_regular_file(status) || status)
            continue;
        const auto written = fs::last_write_time(it->path(), status);
        if (status || now - written < abandonedAge)
            continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A save that still runs holds the lock; a killed one let it go.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

StagedFile::StagedFile(const fs::path& target, const QByteArray& bytes)
    : m_target(target)
{
    // Written with the system calls rather than QSaveFile: Qt 6.4's QSaveFile commits after a short write
    // (a full disk, a file-size limit) and renames the cut file over the good one.
    const QString name = toQString(target.filename());
    const std::string prefix = "." + target.filename().string() + ".";
    removeAbandonedTemporaries(target.parent_path(), prefix, "");
    fs::path temporaryPath;
    const int fd = createTemporaryFile(target.parent_path(), prefix, "", temporaryPath);
    const std::string temporary = temporaryPath.string();
    if (fd < 0)
        throw Error(QStringLiteral("Cannot write %1: %2").arg(name, systemReason(errno)));
    auto fail = [&](const char* pattern, int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw Error(QString::fromLatin1(pattern).arg(name, systemReason(error)));
    };
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : defaultFileMode();
    if (::fchmod(fd, mode) != 0)
        fail("Cannot write %1: %2", errno);
    const char* next = bytes.constData();
    std::size_t remaining = std::size_t(bytes.size());
    while (remaining > 0) {
        const ssize_t written = ::write(fd, next, remaining);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail("Cannot write %1: %2", written < 0 ? errno : ENOSPC);
        next += written;
        remaining -= std::size_t(written);
    }
    // Flushed to disk before the rename: only then may the new file take the old one's place.
    if (::fsync(fd) != 0)
        fail("Cannot save %1: %2", errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw Error(QStringLiteral("Cannot save %1: %2").arg(name, systemReason(error)));
    }
    m_temporary = temporary;
}

StagedFile::~StagedFile()
{
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

void StagedFile::commit()
{
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        throw Error(QStringLiteral("Cannot save %1: %2").arg(toQString(m_target.filename()), systemReason(error)));
    }
    m_temporary.clear();
    // The rename itself reaches the disk with the folder; a failure here leaves a complete file either way.
    const int folder =
        ::open(m_target.parent_path().empty() ? "." : m_target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void writeFileAtomically(const fs::path& path, const QByteArray& bytes, std::int64_t largestBytes)
{
    if (bytes.size() > largestBytes)
        throw Error(QStringLiteral("Cannot save %1: the file would be larger than %2 MB, more than it may hold")
                        .arg(toQString(path.filename()))
                        .arg(largestBytes >> 20));
    StagedFile(path, bytes).commit();
}

std::optional<QByteArray> readWholeFile(const fs::path& path, std::int64_t maxBytes)
{
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found)
        return std::nullopt;
    QFile file(toQString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(toQString(path.filename()), file.errorString()));
    const auto tooLarge = [&] {
        return Error(QStringLiteral("Cannot read %1: the file is too large").arg(toQString(path.filename())));
    };
    if (file.size() > maxBytes)
        throw tooLarge();
    // Read no further than the bound: a pipe or a device reports no size, and a file may grow while it is read.
    constexpr qint64 chunkBytes = 1 << 20;
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    for (;;) {
        const QByteArray chunk = file.read(std::min<qint64>(chunkBytes, maxBytes - bytes.size()) + 1);
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > maxBytes)
            throw tooLarge();
    }
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot read %1: %2").arg(toQString(path.filename()), file.errorString()));
    return bytes;
}

void replaceFile(const fs::path& from, const fs::path& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        throw Error(QStringLiteral("Cannot move %1 into place: %2")
                        .arg(toQString(to.filename()), QString::fromUtf8(std::strerror(error))));
    }
}

void removeFileIfExists(const fs::path& path)
{
    std::error_code ec;
    fs::remove(path, ec);
    if (ec)
        throw Error(QStringLiteral("Cannot delete %1: %2")
                        .arg(toQString(path.filename()), QString::fromStdString(ec.message())));
}

} // namespace sorvid
