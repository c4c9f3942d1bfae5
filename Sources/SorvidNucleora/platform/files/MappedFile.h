#pragma once
// A file mapped read-only into memory, unmapped when the last owner lets go. The bytes stay valid while
// the object lives even when the file is renamed over or deleted meanwhile (the mapping keeps the old
// file), which is how installs replace it. A file changed in place while mapped is outside this contract;
// the application only ever replaces its files by rename.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace sorvid {

class MappedFile {
public:
    /// Maps the whole file; none when it does not exist. Throws Error "Cannot read <file name>: <the
    /// system's reason>" when it exists but cannot be opened or mapped. An empty file maps to no bytes.
    static std::optional<std::shared_ptr<const MappedFile>> open(const std::filesystem::path& path);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(m_address), m_size}; }

private:
    MappedFile(const void* address, std::size_t size)
        : m_address(address)
        , m_size(size)
    {
    }

    const void* m_address;
    std::size_t m_size;
};

} // namespace sorvid
