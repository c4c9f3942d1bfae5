#pragma once
// FileStreamingReader: the one place that reads a text file line by line. The file is read in chunks and
// never held whole; each line reaches the handler as raw bytes together with its LineLocation, the byte
// position of the line in the file, so that a record can later show its raw line again.
//
// Lines end at LF; a CR directly before it (or as the very last byte) is not part of the line. A UTF-8
// byte-order mark at offset 0 is not part of the first line: that line starts at offset 3, so locations
// stay true and re-reading gives the text without the mark. The bytes are handed over as they stand;
// decode with decodeUtf8() what people will read.

#include "platform/tasks/Cancellation.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace sorvid {

/// Where a record's line stands in its file: offset of its first byte, and its length without the line
/// break. Both 0-based byte counts.
struct LineLocation {
    std::int64_t offset = 0;
    std::int32_t length = 0;

    bool operator==(const LineLocation&) const = default;
};

namespace FileStreamingReader {

constexpr std::int64_t defaultChunkSize = 1 << 20;

/// The longest line a scan accepts; a longer one is an invalid format rather than unbounded memory.
constexpr std::int64_t maximumLineLength = std::int64_t(1) << 30;

using LineHandler = std::function<void(std::string_view line, LineLocation location)>;

/// Calls handler for every line of the file, in order. progress receives non-decreasing fractions of bytes
/// read, in steps of at least 0.02 and a final 1.0. isCancelled is polled before the first read and after
/// every read; the job's own cancellation is checked before every read.
/// Throws FileStreamingError::cannotOpenFile, ::cancelled, ::invalidFormat (a read error, a line longer than
/// maximumLineLength) or the handler's own error unchanged. An empty file yields no line.
void scanLines(const std::filesystem::path& file, std::int64_t chunkSize, const ProgressFn& progress,
               const CancelCheck& isCancelled, const LineHandler& handler);

/// The bytes that location covers, decoded; nullopt on any failure. Never looks for a line end.
std::optional<QString> readLine(const std::filesystem::path& file, LineLocation location);

/// The same bytes undecoded.
std::optional<QByteArray> readLineBytes(const std::filesystem::path& file, LineLocation location);

/// Up to maxBytes from the start of the file, read once; nullopt on failure or when nothing came back.
std::optional<QByteArray> readPrefix(const std::filesystem::path& file, std::int64_t maxBytes);

} // namespace FileStreamingReader

/// The file's size in bytes, or nullopt.
std::optional<std::int64_t> fileSize(const std::filesystem::path& file);

} // namespace sorvid

/// offset, then length.
template <>
struct std::hash<sorvid::LineLocation> {
    std::size_t operator()(const sorvid::LineLocation& location) const noexcept
    {
        std::size_t seed = std::hash<std::int64_t>()(location.offset);
        return seed ^ (std::hash<std::int32_t>()(location.length) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
    }
};
