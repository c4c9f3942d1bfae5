#pragma once
// A file opened for reading only, closed when the object goes (a failure to close is ignored). Reads are
// positional (pread), so one object serves forward streaming and random access alike. Offsets and counts
// are 0-based byte counts.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace sorvid {

class ReadOnlyFile {
public:
    /// Opens path; isOpen() tells whether that worked. Never throws.
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }

    /// Up to count bytes from offset into buffer; fewer only at the end of the file. Retries after
    /// signals and short reads. A read error throws Error "Cannot read <file name>: <the system's
    /// reason>", the form of every file error of the system.
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) const;

    /// The size in bytes now; nullopt on error.
    std::optional<std::uint64_t> size() const;

private:
    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace sorvid
