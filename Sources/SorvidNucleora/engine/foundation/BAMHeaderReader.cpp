#include "engine/foundation/BAMHeaderReader.h"

#include "engine/foundation/BGZFPrefix.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LittleEndian.h"
#include "platform/text/TextUtil.h"

#include <algorithm>
#include <cstring>

namespace sorvid::BAMHeaderReader {

namespace {

constexpr std::uint32_t referenceCountLimit = 10000000; // excluded
constexpr std::uint32_t nameLengthLimit = 999999; // included, with the terminating NUL

const unsigned char* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

QString decode(const QByteArray& bytes, std::int64_t from, std::int64_t length)
{
    return decodeUtf8(std::string_view(bytes.constData() + from, std::size_t(length)));
}

/// How far the reference list of an earlier, shorter prefix of the same data was walked: the prefix grows
/// by 64 KiB at a time, and a list of millions of short names walked again from its start at every step
/// would cost minutes.
struct Walked {
    std::uint32_t references = 0;
    std::int64_t end = 0; ///< where reference number references begins; 0 before the first walk
};

} // namespace

std::int32_t int32(const QByteArray& bytes, qsizetype offset)
{
    return le::i32(bytesOf(bytes) + offset);
}

namespace {

std::optional<BAMHeader> parseFrom(const QByteArray& prefix, Walked& walked)
{
    const std::int64_t size = prefix.size();
    if (size < 8)
        return std::nullopt;
    if (std::memcmp(prefix.constData(), "BAM\1", 4) != 0)
        throw FileStreamingError::invalidFormat(QStringLiteral("Keine gültige BAM-Signatur (erwartet BAM\\1)."));
    const std::int64_t textLength = int32(prefix, 4);
    // A text longer than any prefix the reader will ever gather can never complete: say so at once
    // rather than inflating the whole budget first.
    if (textLength < 0 || textLength > BGZF::defaultMaximumPrefix - 12)
        throw FileStreamingError::invalidFormat(QStringLiteral("Ungültige SAM-Headerlänge im BAM."));
    if (size < textLength + 12)
        return std::nullopt;
    const std::uint32_t referenceCount = std::uint32_t(int32(prefix, qsizetype(8 + textLength)));
    if (referenceCount >= referenceCountLimit)
        throw FileStreamingError::invalidFormat(QStringLiteral("Ungültige Referenzanzahl im BAM."));

    // Walk the list without decoding first: the prefix grows step by step and is parsed again each
    // time, so names are decoded only once it is complete.
    std::int64_t p = walked.end > 0 ? walked.end : 12 + textLength;
    for (std::uint32_t i = walked.references; i < referenceCount; ++i) {
        walked = {i, p};
        if (size < p + 4)
            return std::nullopt;
        const std::uint32_t nameLength = std::uint32_t(int32(prefix, qsizetype(p)));
        if (nameLength < 1 || nameLength > nameLengthLimit)
            throw FileStreamingError::invalidFormat(QStringLiteral("Ungültiger Referenzname im BAM."));
        if (size < p + 8 + std::int64_t(nameLength))
            return std::nullopt;
        p += 8 + std::int64_t(nameLength);
    }

    BAMHeader header;
    QString text = decode(prefix, 8, textLength);
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QChar(0))
        ++first;
    while (last > first && text[last - 1] == QChar(0))
        --last;
    header.text = text.mid(first, last - first);

    header.references.reserve(referenceCount);
    p = 12 + textLength;
    for (std::uint32_t i = 0; i < referenceCount; ++i) {
        const std::int64_t nameLength = std::uint32_t(int32(prefix, qsizetype(p)));
        BAMReferenceSequence reference;
        reference.name = decode(prefix, p + 4, nameLength - 1);
        reference.length = int32(prefix, qsizetype(p + 4 + nameLength));
        header.references.push_back(std::move(reference));
        p += 8 + nameLength;
    }
    return header;
}

} // namespace

std::optional<BAMHeader> parse(const QByteArray& prefix)
{
    Walked walked;
    return parseFrom(prefix, walked);
}

BAMHeader read(const std::filesystem::path& file, std::int64_t maxCompressedBytes)
{
    std::optional<BAMHeader> header;
    std::optional<FileStreamingError> parseError;
    Walked walked;
    BGZF::decompressPrefix(file, maxCompressedBytes, [&](const QByteArray& prefix) {
        try {
            header = parseFrom(prefix, walked);
        } catch (const FileStreamingError& error) {
            parseError = error;
            return true;
        }
        return header.has_value();
    });
    if (parseError)
        throw *parseError;
    if (!header)
        throw FileStreamingError::invalidFormat(QStringLiteral("BAM header incomplete"));
    return std::move(*header);
}

} // namespace sorvid::BAMHeaderReader
