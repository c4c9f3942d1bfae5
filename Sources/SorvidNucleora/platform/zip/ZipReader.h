#pragma once
// ZipReader walks the entries of a ZIP archive in the order of its central directory and streams the
// bytes of the current entry. It only reads: the archive is never written, and nothing is unpacked
// to disk here. Names are given as stored (UTF-8 where the archive says so, "/" between folders) and
// are not checked: deciding what is safe to write is the caller's job. Errors carry the ZIP library's
// own message; damaged data (a wrong checksum or size, an unknown compression, encryption) is an error,
// never a short entry.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct archive;

namespace sorvid {

struct ZipEntry {
    enum class Type { file, folder, symlink, hardlink, other };

    std::string name;
    Type type = Type::other;
    /// The uncompressed size the archive announces, in bytes; absent when it names none. Only a claim.
    std::optional<std::int64_t> announcedSize;
    /// Modification time in seconds since 1970, when the archive records one.
    std::optional<std::int64_t> modifiedAt;
};

class ZipReader {
public:
    /// Opens the archive; throws Error when it cannot be opened or is no ZIP archive.
    explicit ZipReader(const std::filesystem::path& archive);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    /// Moves to the next entry; nullopt after the last one. Throws Error on a damaged directory.
    std::optional<ZipEntry> nextEntry();

    /// Reads up to capacity bytes of the current entry into buffer; 0 at its end. Throws Error on
    /// damaged data.
    std::size_t read(char* buffer, std::size_t capacity);

private:
    [[noreturn]] void fail(const char* fallback) const;

    ::archive* m_archive = nullptr;
};

} // namespace sorvid
