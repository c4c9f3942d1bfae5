#include "engine/foundation/ZlibInflate.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/InflateStream.h"
#include "platform/text/TextUtil.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace sorvid::ZlibInflate {

namespace {

constexpr std::size_t scratchSize = 262144;

} // namespace

QByteArray inflate(std::string_view compressed, bool gzip, std::int64_t maximumOutput)
{
    InflateStream stream(gzip ? gzipWindowBits : zlibWindowBits, [] {
        return FileStreamingError::invalidFormat(QStringLiteral("zlib inflateInit fehlgeschlagen."));
    });
    std::vector<unsigned char> scratch(scratchSize, 0);
    QByteArray result;

    auto* next = reinterpret_cast<const unsigned char*>(compressed.data());
    std::size_t remaining = compressed.size();
    // zlib counts input in 32 bits: hand it the next piece whenever it has used up the one before.
    auto feed = [&] {
        if (stream->avail_in == 0 && remaining > 0) {
            const std::size_t piece = std::min<std::size_t>(remaining, std::numeric_limits<uInt>::max());
            stream->next_in = const_cast<Bytef*>(next);
            stream->avail_in = uInt(piece);
            next += piece;
            remaining -= piece;
        }
    };
    auto inputLeft = [&] { return stream->avail_in > 0 || remaining > 0; };

    for (;;) {
        feed();
        stream->next_out = scratch.data();
        stream->avail_out = uInt(scratchSize);
        const int code = ::inflate(stream.get(), Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END)
            throw FileStreamingError::invalidFormat(QStringLiteral("zlib-Fehler ") + QString::number(code));
        const std::size_t produced = scratchSize - stream->avail_out;
        if (produced > 0) {
            if (std::int64_t(result.size()) + std::int64_t(produced) > maximumOutput)
                throw FileStreamingError::invalidFormat(QStringLiteral("zlib-Ausgabe zu groß."));
            result.append(reinterpret_cast<const char*>(scratch.data()), qsizetype(produced));
        }
        if (code == Z_OK)
            continue;
        if (gzip && inputLeft()) {
            if (inflateReset(stream.get()) != Z_OK)
                throw FileStreamingError::invalidFormat(QStringLiteral("zlib inflateReset fehlgeschlagen."));
            continue;
        }
        return result;
    }
}

QString text(const QString& fromBase64)
{
    QByteArray alphabetOnly;
    alphabetOnly.reserve(fromBase64.size());
    for (QChar c : fromBase64) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/'
            || u == '=')
            alphabetOnly.append(char(u));
    }
    const auto decoded = QByteArray::fromBase64Encoding(alphabetOnly, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    try {
        const QByteArray bytes = inflate(*decoded, false);
        return decodeUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const FileStreamingError&) {
        return {};
    }
}

} // namespace sorvid::ZlibInflate
