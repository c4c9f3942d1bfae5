#include "platform/files/MappedFile.h"

#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sorvid {

std::optional<std::shared_ptr<const MappedFile>> MappedFile::open(const std::filesystem::path& path)
{
    auto fail = [&](int error) {
        return Error(QStringLiteral("Cannot read %1: %2")
                         .arg(toQString(path.filename()), QString::fromUtf8(std::strerror(error))));
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw fail(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw fail(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw fail(EINVAL);
    }
    const auto size = std::size_t(info.st_size);
    void* address = nullptr;
    if (size > 0) {
        address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (address == MAP_FAILED) {
            const int error = errno;
            ::close(fd);
            throw fail(error);
        }
    }
    // The mapping holds the file; the descriptor is no longer needed.
    ::close(fd);
    return std::shared_ptr<const MappedFile>(new MappedFile(address, size));
}

MappedFile::~MappedFile()
{
    if (m_address)
        ::munmap(const_cast<void*>(m_address), m_size);
}

} // namespace sorvid
