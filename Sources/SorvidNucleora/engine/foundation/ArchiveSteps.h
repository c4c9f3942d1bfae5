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

class UnpackBudget;

/// A larger archive file is refused before anything is written.
constexpr std::int64_t largestArchiveBytes = 1'000'000'000;
/// Largest unpacked size: for ZIP both the sum the archive announces and the bytes really written, for
/// gzip the bytes produced so far.
constexpr std::int64_t largestUnpackedBytes = 20'000'000'000;
/// Most entries (files, folders and anything else) one ZIP archive may hold. A kit's download holds a
/// handful; the directory is walked before anything is written, so a larger one costs no disk.
constexpr std::int64_t largestEntryCount = 10'000;
/// Most bytes unpacked per compressed byte, once the first ratioFreeBytes are out. DNA text compresses
/// some 3 to 20 fold; a file of one repeated byte a thousandfold. For gzip the compressed bytes are those
/// read so far, so that a bomb stops after ratioFreeBytes; for ZIP the archive's whole size.
constexpr std::int64_t largestInflationRatio = 100;
constexpr std::int64_t ratioFreeBytes = std::int64_t(64) << 20;
/// Most bytes that all archives unpacked in one scan may write together; archives unpacked by an earlier
/// scan cost nothing.
constexpr std::int64_t largestScanUnpackedBytes = 40'000'000'000;
/// Gzip read chunk and output buffer, and ZIP copy buffer; cancellation is polled once a chunk.
constexpr std::size_t unpackChunkBytes = 1 << 20;

constexpr const char* completeMarker = ".complete";
/// Written instead of completeMarker when an archive was refused: the reason as UTF-8 text. The archive
/// is not read again until its path, size or modification time changes (and with it the cache key).
constexpr const char* failedMarker = ".failed";

/// The bounds of one extraction; extract passes the defaults, tests smaller ones.
struct Limits {
    std::int64_t largestUnpacked = largestUnpackedBytes;
    std::int64_t largestEntries = largestEntryCount;
    std::int64_t largestRatio = largestInflationRatio;
    std::int64_t ratioFree = ratioFreeBytes;

    /// Whether produced bytes out of compressed ones pass the ratio.
    bool inflatesTooFar(std::int64_t produced, std::int64_t compressed) const
    {
        return produced > ratioFree && produced / largestRatio > compressed;
    }
};

/// 24 lower-case hexadecimal digits: the first 12 bytes of SHA-256 over "path|size|mtime", with the
/// absolute, lexically normal path, the size in bytes (0 when unreadable) and the modification time in
/// seconds since 1970 as the shortest round-trip decimal with a fractional part (0.0 when unreadable).
QString cacheKey(const std::filesystem::path& archive);

/// The entry name as a path below the unpack folder: empty and "." components dropped; nullopt for an
/// absolute name, a ".." component, or a name that leaves nothing. Backslashes are ordinary characters.
std::optional<std::filesystem::path> safeRelativePath(std::string_view name);

/// Unpacks every file and folder entry of a ZIP archive below folder (which exists): files 0600, folders
/// 0700, an existing file never overwritten. Before writing, the whole directory is checked: more than
/// largestEntries entries, a link, an unsafe name or an announced total above largestUnpacked or the
/// ratio fails. While writing, the real bytes count.
/// Throws Failure (unreadable, tooLarge), TaskCancelled or Error.
/// The ratio is taken against the archive's size. budget, when given, is charged with every byte written.
void unzip(const std::filesystem::path& archive, const std::filesystem::path& folder, const Limits& limits = {},
           UnpackBudget* budget = nullptr);

/// Streams the gzip members of archive, one after the other, into output (created with mode 0600).
/// Throws Failure (unreadable, tooLarge), TaskCancelled or Error; output may then hold a part.
void gunzip(const std::filesystem::path& archive, const std::filesystem::path& output, const Limits& limits = {},
            UnpackBudget* budget = nullptr);

/// extract with other limits (tests).
std::vector<std::filesystem::path> extract(const std::filesystem::path& archive, const Limits& limits,
                                           UnpackBudget* budget);

/// The regular files below folder with a supported extension, outside hidden entries and "__MACOSX",
/// sorted by their full path text.
std::vector<std::filesystem::path> supportedFiles(const std::filesystem::path& folder);

} // namespace sorvid::ArchiveExtractor
