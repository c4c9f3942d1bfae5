#include "platform/files/ReadOnlyFile.h"

#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace sorvid {

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
    : m_path(path)
    , m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t count) const
{
    auto fail = [&](int error) {
        return Error(QStringLiteral("Cannot read %1: %2")
                         .arg(toQString(m_path.filename()), QString::fromUtf8(std::strerror(error))));
    };
    if (m_fd < 0)
        throw fail(EBADF);
    if (offset > std::uint64_t(std::numeric_limits<off_t>::max()))
        throw fail(EINVAL);
    auto* into = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_fd, into + done, count - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw fail(errno);
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

std::optional<std::uint64_t> ReadOnlyFile::size() const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return std::nullopt;
    return std::uint64_t(info.st_size);
}

} // namespace sorvid
