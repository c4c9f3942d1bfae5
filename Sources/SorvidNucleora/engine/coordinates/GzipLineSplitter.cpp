#include "engine/coordinates/GzipLineSplitter.h"

#include "engine/foundation/FileStreamingError.h"

#include <cstring>

namespace sorvid {

namespace {

FileStreamingError lineTooLong()
{
    return FileStreamingError::invalidFormat(
        QStringLiteral("A line is longer than %1 MiB.").arg(GzipLineSplitter::maximumLineBytes >> 20));
}

} // namespace

GzipLineSplitter::GzipLineSplitter(bool gzip, LineHandler onLine)
    : m_gzip(gzip)
    , m_buffer(gzip ? bufferBytes : 0)
    , m_onLine(std::move(onLine))
{
}

GzipLineSplitter::~GzipLineSplitter()
{
    if (m_active)
        inflateEnd(&m_stream);
}

void GzipLineSplitter::feed(std::string_view chunk)
{
    if (!m_gzip) {
        split(chunk);
        return;
    }
    if (!m_active) {
        // Window bits 15 + 16: the gzip wrapper only; zlib and raw deflate data are refused.
        if (inflateInit2(&m_stream, 15 + 16) != Z_OK)
            throw FileStreamingError::invalidFormat(QStringLiteral("zlib inflateInit failed."));
        m_active = true;
    }
    if (chunk.empty())
        return;
    m_sawInput = true;
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    // Chunks come from network reads and 1 MiB file reads; guard the 32-bit counter all the same.
    std::size_t left = chunk.size();
    while (left > 0 || m_stream.avail_in > 0) {
        if (m_stream.avail_in == 0) {
            const std::size_t piece = std::min<std::size_t>(left, 1u << 30);
            m_stream.avail_in = uInt(piece);
            left -= piece;
        }
        m_memberOpen = true;
        m_stream.next_out = m_buffer.data();
        m_stream.avail_out = uInt(m_buffer.size());
        const uInt inputBefore = m_stream.avail_in;
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            throw FileStreamingError::invalidFormat(QStringLiteral("zlib error %1").arg(result));
        const std::size_t produced = m_buffer.size() - m_stream.avail_out;
        if (produced > 0)
            split(std::string_view(reinterpret_cast<const char*>(m_buffer.data()), produced));
        if (result == Z_STREAM_END) {
            m_memberOpen = false;
            if (inflateReset(&m_stream) != Z_OK)
                throw FileStreamingError::invalidFormat(QStringLiteral("zlib inflateReset failed."));
            continue;
        }
        if (produced == 0 && m_stream.avail_in == inputBefore) {
            // No progress: either more input is needed, or zlib refuses what it has.
            if (m_stream.avail_in == 0 && left == 0)
                break;
            if (m_stream.avail_in > 0)
                throw FileStreamingError::invalidFormat(QStringLiteral("zlib error %1").arg(result));
        }
    }
}

void GzipLineSplitter::finish()
{
    // No byte at all is no gzip stream either: a file or download cut off before its first byte.
    if (m_gzip && (m_memberOpen || !m_sawInput))
        throw FileStreamingError::invalidFormat(QStringLiteral("The gzip data ends before its end."));
    if (!m_pending.empty()) {
        const std::string last = std::move(m_pending);
        m_pending.clear();
        m_onLine(last);
    }
}

void GzipLineSplitter::emit(std::string_view line)
{
    m_onLine(line);
}

void GzipLineSplitter::split(std::string_view bytes)
{
    // The next LF is looked for once and kept while the lines before it end at a CR alone: looking for it
    // again at every line walked a text of CR line ends to the end of the piece once per line.
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    std::size_t feedAt = 0;
    bool knowFeed = false;
    while (at < size) {
        if (m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            if (data[at] == '\n') {
                ++at;
                continue;
            }
        }
        if (!knowFeed || feedAt < at) {
            const void* feed = std::memchr(data + at, '\n', size - at);
            feedAt = feed ? std::size_t(static_cast<const char*>(feed) - data) : size;
            knowFeed = true;
        }
        const void* carriage = std::memchr(data + at, '\r', feedAt - at);
        const std::size_t end = carriage ? std::size_t(static_cast<const char*>(carriage) - data) : feedAt;
        const std::string_view line(data + at, end - at);
        if (end == size) {
            if (m_pending.size() + line.size() > maximumLineBytes)
                throw lineTooLong();
            m_pending.append(line);
            return;
        }
        if (m_pending.empty()) {
            if (line.size() > maximumLineBytes)
                throw lineTooLong();
            emit(line);
        } else {
            if (m_pending.size() + line.size() > maximumLineBytes)
                throw lineTooLong();
            m_pending.append(line);
            emit(m_pending);
            m_pending.clear();
        }
        m_afterCarriageReturn = data[end] == '\r';
        at = end + 1;
    }
}

} // namespace sorvid
