#include "engine/foundation/BAIBytes.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LittleEndian.h"
#include "platform/files/AtomicFile.h"

#include <cstring>

namespace sorvid::BAIBytes {

QByteArray load(const std::filesystem::path& index)
{
    std::optional<QByteArray> bytes = readWholeFile(index, maximumIndexBytes);
    if (!bytes)
        throw FileStreamingError::fileNotFound();
    if (bytes->size() < 8 || std::memcmp(bytes->constData(), "BAI\1", 4) != 0)
        throw FileStreamingError::invalidFormat(QStringLiteral("Keine gültige BAI-Signatur."));
    return std::move(*bytes);
}

void Cursor::need(std::int64_t count) const
{
    if (count < 0 || count > m_size - m_offset)
        throw FileStreamingError::invalidFormat(QStringLiteral("BAI abgeschnitten."));
}

std::uint32_t Cursor::u32()
{
    need(4);
    const std::uint32_t value = le::u32(m_data + m_offset);
    m_offset += 4;
    return value;
}

std::uint64_t Cursor::u64()
{
    need(8);
    const std::uint64_t value = le::u64(m_data + m_offset);
    m_offset += 8;
    return value;
}

void Cursor::skip(std::int64_t count)
{
    need(count);
    m_offset += count;
}

} // namespace sorvid::BAIBytes
