#pragma once
// The steps of ArchiveExtractor::extract, each callable alone: the size limits as named constants, the
// cache key, the two unpackers and the listing of what was unpacked. The unpackers take their limit as a
// parameter so that it can be tried with small files; extract always passes largestUnpackedBytes.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvid::ArchiveExtractor {

/// A larger archive file is refused before anything is written.
constexpr std::int64_t largestArchiveBytes = 1'000'000'000;
/// Largest unpacked size: for ZIP both the sum the archive announces and the bytes really written, for
/// gzip the bytes produced so far.
constexpr std::int64_t largestUnpackedBytes = 20'000'000'000;
/// Gzip read chunk and output buffer, and ZIP copy buffer; cancellation is polled once a chunk.
constexpr std::size_t unpackChunkBytes = 1 << 20;

constexpr const char* completeMarker = ".complete";

/// 24 lower-case hexadecimal digits: the first 12 bytes of SHA-256 over "path|size|mtime", with the
/// absolute, lexically normal path, the size in bytes (0 when unreadable) and the modification time in
/// seconds since 1970 as the shortest round-trip decimal with a fractional part (0.0 when unreadable).
QString cacheKey(const std::filesystem::path& archive);

/// The entry name as a path below the unpack folder: empty and "." components dropped; nullopt for an
/// absolute name, a ".." component, or a name that leaves nothing. Backslashes are ordinary characters.
std::optional<std::filesystem::path> safeRelativePath(std::string_view name);

/// Unpacks every file and folder entry of a ZIP archive below folder (which exists): files 0600, folders
/// 0700, an existing file never overwritten. Before writing, the whole directory is checked: a link, an
/// unsafe name or an announced total above largestUnpacked fails. While writing, the real bytes count.
/// Throws Failure (unreadable, tooLarge), TaskCancelled or Error.
void unzip(const std::filesystem::path& archive, const std::filesystem::path& folder,
           std::int64_t largestUnpacked = largestUnpackedBytes);

/// Streams the gzip members of archive, one after the other, into output (created with mode 0600).
/// Throws Failure (unreadable, tooLarge), TaskCancelled or Error; output may then hold a part.
void gunzip(const std::filesystem::path& archive, const std::filesystem::path& output,
            std::int64_t largestUnpacked = largestUnpackedBytes);

/// The regular files below folder with a supported extension, outside hidden entries and "__MACOSX",
/// sorted by their full path text.
std::vector<std::filesystem::path> supportedFiles(const std::filesystem::path& folder);

} // namespace sorvid::ArchiveExtractor
