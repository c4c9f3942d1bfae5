#include "engine/foundation/LineReader.h"

#include "engine/foundation/FileStreamingError.h"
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

void FileStreamingReader::scanLines(const std::filesystem::path& file, std::int64_t chunkSize,
                                    const ProgressFn& progress, const CancelCheck& isCancelled,
                                    const LineHandler& handler)
{
    OpenFile input(file);
    if (!input.isOpen())
        throw FileStreamingError::cannotOpenFile();
    struct stat info {};
    if (::fstat(input.fd(), &info) != 0 || info.st_size < 1) {
        if (progress)
            progress(1.0);
        return;
    }
    const double size = double(info.st_size);
    chunkSize = std::max<std::int64_t>(chunkSize, 4096);

    std::vector<char> buffer;
    buffer.reserve(std::size_t(chunkSize) + 4096);
    std::size_t filled = 0; // bytes of buffer in use
    std::int64_t baseOffset = 0; // file offset of buffer[0]
    std::int64_t bytesRead = 0;
    double lastReported = 0.0;
    bool first = true;
    std::size_t scanned = 0; // bytes of the unfinished line already searched for LF

    auto emit = [&](std::size_t start, std::size_t end) {
        const std::size_t length = end - start;
        if (std::int64_t(length) > maximumLineLength)
            throw FileStreamingError::invalidFormat(QStringLiteral("Zeile länger als 1 GiB"));
        handler(std::string_view(buffer.data() + start, length),
                LineLocation{baseOffset + std::int64_t(start), std::int32_t(length)});
    };

    if (isCancelled && isCancelled())
        throw FileStreamingError::cancelled();

    for (;;) {
        if (jobCancelled())
            throw FileStreamingError::cancelled();
        if (buffer.size() < filled + std::size_t(chunkSize))
            buffer.resize(filled + std::size_t(chunkSize));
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
        const char* data = buffer.data();
        std::size_t at = std::max(scanned, lineStart);
        while (at < filled) {
            const void* hit = std::memchr(data + at, '\n', filled - at);
            if (!hit)
                break;
            const std::size_t i = std::size_t(static_cast<const char*>(hit) - data);
            std::size_t end = i;
            if (end > lineStart && data[end - 1] == '\r')
                --end;
            emit(lineStart, end);
            lineStart = i + 1;
            at = lineStart;
        }
        if (filled - lineStart > std::size_t(maximumLineLength))
            throw FileStreamingError::invalidFormat(QStringLiteral("Zeile länger als 1 GiB"));
        if (lineStart > 0) {
            std::memmove(buffer.data(), buffer.data() + lineStart, filled - lineStart);
            filled -= lineStart;
            baseOffset += std::int64_t(lineStart);
        }
        scanned = filled;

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
    if (filled > lineStart) {
        std::size_t end = filled;
        if (buffer[end - 1] == '\r')
            --end;
        emit(lineStart, end);
    }
    if (progress)
        progress(1.0);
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
