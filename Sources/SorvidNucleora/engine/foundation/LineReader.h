#pragma once
// FileStreamingReader: the one place that reads a text file line by line. The file is read in chunks and
// never held whole; each line reaches the handler as raw bytes together with its LineLocation, the byte
// position of the line in the file, so that a record can later show its raw line again.
//
// Lines end at LF, at CR LF and at a CR alone (files written with old Mac line ends); the line break is not
// part of the line. A UTF-8 byte-order mark at offset 0 is not part of the first line: that line starts at offset 3, so
// locations stay true and re-reading gives the text without the mark. The bytes are handed over as they stand; decode
// with decodeUtf8() what people will read.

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

/// The longest line a scan accepts unless its caller asks for less: room for a VCF line of many samples.
/// A longer line is an invalid format, refused before the buffer grows past it.
constexpr std::int64_t defaultMaximumLineLength = std::int64_t(64) << 20;

/// How much of a file's end is looked at to tell whether its last line was cut short.
constexpr std::int64_t cutOffTailBytes = 64 << 10;

using LineHandler = std::function<void(std::string_view line, LineLocation location)>;

/// How a scan ended.
struct ScanEnd {
    /// The file ends in a record cut short (see lastLineCutOff); that line was not handed over.
    bool cutOff = false;
};

/// What a caller asks of a scan beyond the defaults.
struct ScanOptions {
    std::int64_t maximumLineLength = defaultMaximumLineLength;
    /// Leave out a last line that is a record cut short. Off for text whose lines are no records of fields
    /// (FASTA sequence lines).
    bool leaveOutCutOffLine = true;
};

/// Calls handler for every line of the file, in order. progress receives non-decreasing fractions of bytes
/// read, in steps of at least 0.02 and a final 1.0. isCancelled is polled before the first read and after
/// every read; the job's own cancellation is checked before every read. A last line that is a record cut
/// short is left out and reported in the result.
/// Throws FileStreamingError::cannotOpenFile, ::cancelled, ::invalidFormat (a read error, a line longer than
/// options.maximumLineLength bytes) or the handler's own error unchanged. An empty file yields no line.
ScanEnd scanLines(const std::filesystem::path& file, std::int64_t chunkSize, const ProgressFn& progress,
                  const CancelCheck& isCancelled, const LineHandler& handler, const ScanOptions& options = {});

/// Whether the file seems cut off in mid-record: it does not end with a line break, and its last line has
/// fewer fields than the line before it (fields split at the separator that line uses most: tab, comma or
/// semicolon, else runs of blanks), both being data lines or both comment lines ("#"); or, both being data
/// lines, its last field is not whole for the file's layout (lastRecordWhole, layout by recordLayoutOf). A file
/// that ends in a whole record without a final break, a line with no separator before it (FASTA), a single
/// line, or a last line longer than cutOffTailBytes is not cut off. Reads only the end of the file; false when
/// it cannot be read.
bool lastLineCutOff(const std::filesystem::path& file);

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
