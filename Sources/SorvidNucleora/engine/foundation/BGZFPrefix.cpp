#include "engine/foundation/BGZFPrefix.h"

#include "engine/foundation/FileStreamingError.h"
#include "platform/files/ReadOnlyFile.h"

#include <zlib.h>

#include <vector>

namespace sorvid::BGZF {

namespace {

constexpr std::size_t outputStep = 65536;
constexpr std::size_t inputChunk = 262144;
constexpr int gzipWindowBits = 31;

} // namespace

QByteArray decompressPrefix(const std::filesystem::path& file, std::int64_t maxCompressedBytes,
                            const std::function<bool(const QByteArray&)>& isComplete, std::int64_t maximumPrefix)
{
    const ReadOnlyFile input(file);
    if (!input.isOpen())
        throw FileStreamingError::cannotOpenFile();

    z_stream stream{};
    if (inflateInit2_(&stream, gzipWindowBits, ZLIB_VERSION, int(sizeof(z_stream))) != Z_OK)
        throw FileStreamingError::invalidFormat(QStringLiteral("zlib inflateInit fehlgeschlagen."));
    struct End {
        z_stream* s;
        ~End() { inflateEnd(s); }
    } end{&stream};

    std::vector<unsigned char> scratch(outputStep, 0);
    std::vector<unsigned char> chunk(inputChunk);
    QByteArray result;
    std::size_t chunkLength = 0;
    std::size_t readPosition = 0;
    std::int64_t compressedRead = 0;

    if (isComplete(result))
        return result;

    for (;;) {
        if (readPosition >= chunkLength) {
            if (compressedRead >= maxCompressedBytes)
                return result;
            const std::size_t got = input.readAt(std::uint64_t(compressedRead), chunk.data(), inputChunk);
            if (got == 0)
                return result;
            chunkLength = got;
            readPosition = 0;
            compressedRead += std::int64_t(got);
        }

        const std::size_t unread = chunkLength - readPosition;
        stream.next_in = chunk.data() + readPosition;
        stream.avail_in = uInt(unread);
        stream.next_out = scratch.data();
        stream.avail_out = uInt(outputStep);
        const int code = ::inflate(&stream, Z_NO_FLUSH);
        const std::size_t consumed = unread - stream.avail_in;
        const std::size_t produced = outputStep - stream.avail_out;
        readPosition += consumed;
        if (produced > 0) {
            if (std::int64_t(result.size()) + std::int64_t(produced) > maximumPrefix)
                throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Vorspann zu groß."));
            result.append(reinterpret_cast<const char*>(scratch.data()), qsizetype(produced));
        }

        switch (code) {
        case Z_OK: break;
        case Z_STREAM_END: inflateReset(&stream); break;
        case Z_BUF_ERROR:
            if (consumed == 0 && produced == 0 && readPosition < chunkLength)
                throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Daten beschädigt."));
            break;
        default:
            if (result.isEmpty())
                throw FileStreamingError::invalidFormat(
                    QStringLiteral("BAM BGZF-Dekomprimierung fehlgeschlagen (zlib %1).").arg(code));
            return result;
        }
        if (isComplete(result))
            return result;
    }
}

} // namespace sorvid::BGZF
