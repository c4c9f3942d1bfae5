#pragma once
// One file written by the archive extractor: created new (never through a link), written whole, closed
// with its error looked at, so that a full disk fails the extraction instead of leaving a short file.

#include <cstddef>
#include <filesystem>

namespace sorvid {

class UnpackedFile {
public:
    enum class Mode {
        createNew, ///< fails when anything stands at the path (see existed())
        replace, ///< truncates a regular file that stands there
    };

    /// Opens path for writing with permissions 0600. Throws Error with the system's reason, except that
    /// createNew on an existing path only sets existed() and leaves the file closed.
    UnpackedFile(const std::filesystem::path& path, Mode mode);
    ~UnpackedFile();
    UnpackedFile(const UnpackedFile&) = delete;
    UnpackedFile& operator=(const UnpackedFile&) = delete;

    bool existed() const { return m_fd < 0; }

    /// Writes all bytes; throws Error with the system's reason.
    void write(const char* bytes, std::size_t count);
    /// Sets the modification time (seconds since 1970); failures are ignored.
    void setModificationTime(long long seconds);
    /// Closes the file; throws Error when the system reports that the data could not be written.
    void close();

private:
    [[noreturn]] void fail(int error) const;

    std::filesystem::path m_path;
    int m_fd = -1;
};

} // namespace sorvid
