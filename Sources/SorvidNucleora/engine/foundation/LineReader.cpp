#include "engine/foundation/LineReader.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LastRecord.h"
#include "platform/text/TextUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace sorvid {

namespace {

/// An open file descriptor that is closed on every path.
class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    /// Reads up to count bytes at the current position, retrying after signals; -1 on error.
    ssize_t read(char* into, std::size_t count) const
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, into, count);
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    /// Reads into all of bytes from the current position, looping over short reads, until it is full or
    /// the file ends. Returns how many bytes were filled, or nullopt on a read error.
    std::optional<qsizetype> fill(QByteArray& bytes) const
    {
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t n = read(bytes.data() + filled, std::size_t(bytes.size() - filled));
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break;
            filled += n;
        }
        return filled;
    }

private:
    int m_fd;
};

bool startsWithBom(const char* data, std::size_t size)
{
    return size >= 3 && (unsigned char)data[0] == 0xEF && (unsigned char)data[1] == 0xBB
        && (unsigned char)data[2] == 0xBF;
}

} // namespace

std::optional<std::int64_t> fileSize(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    return std::int64_t(info.st_size);
}

namespace {

bool isBreak(char c)
{
    return c == '\n' || c == '\r';
}

/// The number of fields of a line split at separator, or at runs of blanks when separator is a blank.
std::size_t fieldCount(std::string_view line, char separator)
{
    if (separator != ' ')
        return std::size_t(std::count(line.begin(), line.end(), separator)) + 1;
    std::size_t fields = 0;
    bool inField = false;
    for (char c : line) {
        const bool blank = c == ' ' || c == '\t';
        fields += !blank && !inField;
        inField = !blank;
    }
    return fields;
}

/// The separator a line uses most of tab, comma and semicolon (ties in that order); a blank when it holds
/// none of them.
char separatorOf(std::string_view line)
{
    const auto tabs = std::count(line.begin(), line.end(), '\t');
    const auto commas = std::count(line.begin(), line.end(), ',');
    const auto semicolons = std::count(line.begin(), line.end(), ';');
    if (tabs == 0 && commas == 0 && semicolons == 0)
        return ' ';
    if (tabs >= commas && tabs >= semicolons)
        return '\t';
    return commas >= semicolons ? ',' : ';';
}

/// The offset within tail of a last line that is a record cut short, judged from the end of a file of
/// layout; tail is the file's last bytes and startsFile tells whether it is the whole file.
std::optional<std::size_t> cutOffStart(std::string_view tail, bool startsFile, RecordLayout layout)
{
    if (tail.empty() || isBreak(tail.back()))
        return std::nullopt;
    const std::size_t lastBreak = tail.find_last_of("\r\n");
    if (lastBreak == std::string_view::npos)
        return std::nullopt; // a single line, or one longer than the tail
    const std::string_view last = tail.substr(lastBreak + 1);
    std::size_t previousEnd = lastBreak;
    while (previousEnd > 0 && isBreak(tail[previousEnd - 1]))
        --previousEnd;
    if (previousEnd == 0)
        return std::nullopt;
    const std::size_t before = tail.find_last_of("\r\n", previousEnd - 1);
    if (before == std::string_view::npos && !startsFile)
        return std::nullopt; // the line before begins outside the tail: its fields are not all seen
    const std::size_t previousStart = before == std::string_view::npos ? 0 : before + 1;
    const std::string_view previous = tail.substr(previousStart, previousEnd - previousStart);
    // A comment or meta line is no record to hold a data line against, nor the other way round.
    if (previous.starts_with('#') != last.starts_with('#'))
        return std::nullopt;
    const char separator = separatorOf(previous);
    const std::size_t expected = fieldCount(previous, separator);
    if (expected < 2)
        return std::nullopt;
    // Every field there, a data line must still show that its last field is whole.
    if (fieldCount(last, separator) >= expected
        && (last.starts_with('#') || lastRecordWhole(layout, previous, last, separator)))
        return std::nullopt;
    return lastBreak + 1;
}

/// The file offset of a last line cut short, read from the end of an open file of size bytes.
std::optional<std::int64_t> cutOffOffset(int fd, std::int64_t size, RecordLayout layout)
{
    const std::int64_t length = std::min(size, FileStreamingReader::cutOffTailBytes);
    if (length <= 0)
        return std::nullopt;
    std::string tail(std::size_t(length), '\0');
    std::size_t filled = 0;
    while (filled < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + filled, tail.size() - filled, off_t(size - length) + off_t(filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        filled += std::size_t(n);
    }
    const auto start = cutOffStart(tail, length == size, layout);
    if (!start)
        return std::nullopt;
    return size - length + std::int64_t(*start);
}

} // namespace

bool FileStreamingReader::lastLineCutOff(const std::filesystem::path& file)
{
    OpenFile input(file);
    struct stat info {};
    if (!input.isOpen() || ::fstat(input.fd(), &info) != 0)
        return false;
    return cutOffOffset(input.fd(), std::int64_t(info.st_size), recordLayoutOf(file)).has_value();
}

FileStreamingReader::ScanEnd FileStreamingReader::scanLines(const std::filesystem::path& file, std::int64_t chunkSize,
                                                            const ProgressFn& progress, const CancelCheck& isCancelled,
                                                            const LineHandler& handler, const ScanOptions& options)
{
    OpenFile input(file);
    if (!input.isOpen())
        throw FileStreamingError::cannotOpenFile();
    struct stat info {};
    if (::fstat(input.fd(), &info) != 0 || info.st_size < 1) {
        if (progress)
            progress(1.0);
        return {};
    }
    const double size = double(info.st_size);
    chunkSize = std::max<std::int64_t>(chunkSize, 4096);
    const std::int64_t maximumLineLength = std::max<std::int64_t>(options.maximumLineLength, 1);
    const std::optional<std::int64_t> cutOff =
        options.leaveOutCutOffLine ? cutOffOffset(input.fd(), std::int64_t(info.st_size), recordLayoutOf(file))
                                   : std::nullopt;
    const auto tooLong = [&] {
        return FileStreamingError::invalidFormat(
            QStringLiteral("Zeile länger als %1 MiB").arg(std::max<std::int64_t>(maximumLineLength >> 20, 1)));
    };

    std::vector<char> buffer;
    buffer.reserve(std::size_t(chunkSize) + 4096);
    // The buffer never holds more than the longest line allowed and one read.
    const std::size_t mostRoom = std::size_t(maximumLineLength) + std::size_t(chunkSize) + 4096;
    std::size_t filled = 0; // bytes of buffer in use
    std::int64_t baseOffset = 0; // file offset of buffer[0]
    std::int64_t bytesRead = 0;
    double lastReported = 0.0;
    bool first = true;
    std::size_t scanned = 0; // bytes of the unfinished line already searched for a line break
    ScanEnd result;

    auto emit = [&](std::size_t start, std::size_t end) {
        const std::size_t length = end - start;
        if (std::int64_t(length) > maximumLineLength)
            throw tooLong();
        handler(std::string_view(buffer.data() + start, length),
                LineLocation{baseOffset + std::int64_t(start), std::int32_t(length)});
    };

    // Hands over every line of the buffer that has ended and returns where the unfinished rest begins. A CR
    // as the buffer's last byte ends a line only at the end of the file: an LF may follow in the next read.
    auto splitBuffer = [&](std::size_t lineStart, std::size_t from, bool atEnd) {
        const char* data = buffer.data();
        std::size_t at = std::max(from, lineStart);
        std::size_t nextLF = 0; // the next LF at or after at, or filled; valid while at <= nextLF
        bool knowLF = false;
        while (at < filled) {
            if (!knowLF || nextLF < at) {
                const void* hit = std::memchr(data + at, '\n', filled - at);
                nextLF = hit ? std::size_t(static_cast<const char*>(hit) - data) : filled;
                knowLF = true;
            }
            const void* cr = std::memchr(data + at, '\r', nextLF - at);
            if (cr) {
                const std::size_t i = std::size_t(static_cast<const char*>(cr) - data);
                if (i + 1 == filled && !atEnd) {
                    at = i;
                    break;
                }
                emit(lineStart, i);
                lineStart = i + 1 < filled && data[i + 1] == '\n' ? i + 2 : i + 1;
                at = lineStart;
                continue;
            }
            if (nextLF == filled) {
                at = filled;
                break;
            }
            emit(lineStart, nextLF);
            lineStart = nextLF + 1;
            at = lineStart;
        }
        scanned = at;
        return lineStart;
    };

    if (isCancelled && isCancelled())
        throw FileStreamingError::cancelled();

    for (;;) {
        if (jobCancelled())
            throw FileStreamingError::cancelled();
        if (buffer.size() < filled + std::size_t(chunkSize)) {
            const std::size_t needed = filled + std::size_t(chunkSize);
            if (needed > buffer.capacity())
                buffer.reserve(std::min(std::max(needed, buffer.capacity() * 2), std::max(needed, mostRoom)));
            buffer.resize(needed);
        }
        const ssize_t n = input.read(buffer.data() + filled, std::size_t(chunkSize));
        if (n < 0)
            throw FileStreamingError::invalidFormat(
                QStringLiteral("Die Datei konnte nicht vollständig gelesen werden."));
        if (n == 0)
            break;
        filled += std::size_t(n);
        bytesRead += n;

        std::size_t lineStart = 0;
        if (first) {
            // A byte-order mark belongs to no line; wait for three bytes before deciding.
            if (filled < 3 && bytesRead < info.st_size)
                continue;
            if (startsWithBom(buffer.data(), filled))
                lineStart = 3;
            first = false;
        }
        lineStart = splitBuffer(lineStart, scanned, false);
        if (filled - lineStart > std::size_t(maximumLineLength))
            throw tooLong();
        if (lineStart > 0) {
            std::memmove(buffer.data(), buffer.data() + lineStart, filled - lineStart);
            filled -= lineStart;
            scanned -= std::min(scanned, lineStart);
            baseOffset += std::int64_t(lineStart);
        }

        const double fraction = std::min(double(bytesRead) / size, 1.0);
        if (fraction >= 1.0 || fraction - lastReported >= 0.02) {
            if (progress)
                progress(fraction);
            lastReported = fraction;
        }
        if (isCancelled && isCancelled())
            throw FileStreamingError::cancelled();
    }

    std::size_t lineStart = 0;
    if (first && startsWithBom(buffer.data(), filled))
        lineStart = 3;
    lineStart = splitBuffer(lineStart, scanned, true);
    if (filled > lineStart) {
        if (cutOff && *cutOff == baseOffset + std::int64_t(lineStart))
            result.cutOff = true;
        else
            emit(lineStart, filled);
    }
    if (progress)
        progress(1.0);
    return result;
}

std::optional<QByteArray> FileStreamingReader::readLineBytes(const std::filesystem::path& file, LineLocation location)
{
    if (location.offset < 0 || location.length < 0)
        return std::nullopt;
    OpenFile input(file);
    if (!input.isOpen())
        return std::nullopt;
    if (::lseek(input.fd(), off_t(location.offset), SEEK_SET) < 0)
        return std::nullopt;
    QByteArray bytes(location.length, Qt::Uninitialized);
    const auto filled = input.fill(bytes);
    if (!filled || (*filled == 0 && location.length > 0))
        return std::nullopt;
    bytes.truncate(*filled);
    return bytes;
}

std::optional<QString> FileStreamingReader::readLine(const std::filesystem::path& file, LineLocation location)
{
    auto bytes = readLineBytes(file, location);
    if (!bytes)
        return std::nullopt;
    return decodeUtf8(std::string_view(bytes->constData(), std::size_t(bytes->size())));
}

std::optional<QByteArray> FileStreamingReader::readPrefix(const std::filesystem::path& file, std::int64_t maxBytes)
{
    if (maxBytes <= 0)
        return std::nullopt;
    OpenFile input(file);
    if (!input.isOpen())
        return std::nullopt;
    QByteArray bytes(qsizetype(maxBytes), Qt::Uninitialized);
    // One read as far as the file system gives it; fill() loops only over short reads of regular files.
    const auto filled = input.fill(bytes);
    if (!filled || *filled == 0)
        return std::nullopt;
    bytes.truncate(*filled);
    return bytes;
}

} // namespace sorvid
