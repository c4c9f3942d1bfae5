#include "engine/foundation/BGZFStream.h"

#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/ZlibInflate.h"

#include <algorithm>
#include <cstring>

namespace sorvid {

namespace {

constexpr std::size_t blockHeaderSize = 18;
constexpr std::size_t emptyBlockSize = 28; // the end-of-file block: a member without data

} // namespace

BGZFStream::BGZFStream(const std::filesystem::path& bam)
    : m_file(bam)
{
    if (!m_file.isOpen())
        throw FileStreamingError::cannotOpenFile();
    m_fileSize = m_file.size().value_or(0);
}

void BGZFStream::loadBlock(std::uint64_t offset)
{
    unsigned char head[blockHeaderSize];
    const std::size_t got = m_file.readAt(offset, head, blockHeaderSize);
    if (got < blockHeaderSize || head[0] != 31 || head[1] != 139)
        throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Block ungültig."));
    const std::uint16_t extraLength = le::u16(head + 10);
    const std::uint16_t blockSize = le::u16(head + 16);
    if (head[12] != 'B' || head[13] != 'C' || blockSize == 0 || extraLength < 6)
        throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Blockgröße fehlt."));

    const std::size_t total = std::size_t(blockSize) + 1;
    QByteArray compressed(qsizetype(total), Qt::Uninitialized);
    if (m_file.readAt(offset, compressed.data(), total) != total)
        throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Block abgeschnitten."));

    QByteArray data;
    if (total > emptyBlockSize)
        data = ZlibInflate::inflate(compressed, true, maximumBlockData);
    ++m_blocksLoaded;
    block = std::move(data);
    blockOffset = offset;
    nextBlockOffset = offset + total;
    position = 0;
}

void BGZFStream::seek(std::uint64_t virtualOffset)
{
    loadBlock(virtualOffset >> 16);
    const auto within = qsizetype(virtualOffset & 0xFFFF);
    if (within > block.size())
        throw FileStreamingError::invalidFormat(QStringLiteral("Ungültiger Dateiversatz im BAI."));
    position = within;
}

bool BGZFStream::readExactly(void* out, std::size_t count)
{
    auto* into = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < count) {
        if (position >= block.size()) {
            if (nextBlockOffset >= m_fileSize) {
                if (done == 0)
                    return false;
                throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Daten enden mitten in einem Datensatz."));
            }
            loadBlock(nextBlockOffset);
            if (block.isEmpty()) {
                // An empty block ends the data only at the end of the file; inside it, it is just empty.
                if (nextBlockOffset < m_fileSize)
                    continue;
                if (done == 0)
                    return false;
                throw FileStreamingError::invalidFormat(QStringLiteral("BGZF-Daten enden mitten in einem Datensatz."));
            }
        }
        const std::size_t take = std::min(count - done, std::size_t(block.size() - position));
        std::memcpy(into + done, block.constData() + position, take);
        done += take;
        position += qsizetype(take);
    }
    return true;
}

std::optional<QByteArray> BGZFStream::read(std::int64_t count)
{
    if (count <= 0)
        return QByteArray();
    // What a BAM record can need at most; a larger request is a damaged length, not an allocation.
    if (count > std::int64_t(1) << 30)
        return std::nullopt;
    QByteArray result(qsizetype(count), Qt::Uninitialized);
    try {
        if (!readExactly(result.data(), std::size_t(count)))
            return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
    return result;
}

} // namespace sorvid
