#pragma once
// A whole file mapped read-only into memory, for tables that are searched in place rather than read into
// objects. The bytes stay valid and unchanged for the object's life, even when the file is replaced on
// disk meanwhile (installs rename a new file over the old one; the mapping keeps the old one).

#include <filesystem>
#include <memory>
#include <string_view>

namespace sorvid {

class MappedFile {
public:
    /// The mapped file; nullptr when it does not exist. Throws Error "Cannot read <file name>: <reason>"
    /// when it exists but cannot be opened or mapped.
    static std::shared_ptr<const MappedFile> open(const std::filesystem::path& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(m_address), m_size}; }

    /// Tells the system that the first bytes are read and done with, so that it may drop their pages from
    /// memory now rather than under pressure; read again, they come back from the file. For a reader that
    /// goes through a large file once.
    void release(std::size_t bytes) const;

private:
    MappedFile(const void* address, std::size_t size)
        : m_address(address)
        , m_size(size)
    {
    }

    const void* m_address; // nullptr for an empty file, which maps nothing
    std::size_t m_size;
};

} // namespace sorvid
