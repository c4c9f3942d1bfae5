#include "platform/files/MappedFile.h"

#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

Error cannotRead(const fs::path& path, int error)
{
    return Error(
        QStringLiteral("Cannot read %1: %2").arg(toQString(path.filename()), QString::fromUtf8(std::strerror(error))));
}

} // namespace

std::shared_ptr<const MappedFile> MappedFile::open(const fs::path& path)
{
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found)
        return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw cannotRead(path, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EISDIR;
        ::close(fd);
        throw cannotRead(path, error);
    }
    const auto size = std::size_t(info.st_size);
    void* address = nullptr;
    if (size > 0) {
        address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (address == MAP_FAILED) {
            const int error = errno;
            ::close(fd);
            throw cannotRead(path, error);
        }
    }
    // The mapping outlives the descriptor.
    ::close(fd);
    return std::shared_ptr<const MappedFile>(new MappedFile(address, size));
}

void MappedFile::release(std::size_t bytes) const
{
    const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t whole = std::min(bytes, m_size) / page * page;
    // Only a hint: a failure leaves the pages where they are.
    if (m_address && whole > 0)
        (void)::madvise(const_cast<void*>(m_address), whole, MADV_DONTNEED);
}

MappedFile::~MappedFile()
{
    if (m_address)
        ::munmap(const_cast<void*>(m_address), m_size);
}

} // namespace sorvid
