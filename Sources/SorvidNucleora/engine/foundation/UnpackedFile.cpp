#include "engine/foundation/UnpackedFile.h"

#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sorvid {

UnpackedFile::UnpackedFile(const std::filesystem::path& path, Mode mode)
    : m_path(path)
{
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    flags |= mode == Mode::createNew ? O_EXCL : O_TRUNC;
    m_fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
    if (m_fd < 0) {
        if (mode == Mode::createNew && errno == EEXIST)
            return;
        fail(errno);
    }
    ::fchmod(m_fd, S_IRUSR | S_IWUSR); // exactly 0600 whatever the umask or an older file had
}

UnpackedFile::~UnpackedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void UnpackedFile::fail(int error) const
{
    throw Error(QStringLiteral("Cannot write %1: %2")
                    .arg(toQString(m_path), QString::fromStdString(std::generic_category().message(error))));
}

void UnpackedFile::write(const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(m_fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        bytes += written;
        count -= std::size_t(written);
    }
}

void UnpackedFile::setModificationTime(long long seconds)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(seconds), 0}};
    ::futimens(m_fd, times);
}

void UnpackedFile::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        fail(errno);
}

} // namespace sorvid
