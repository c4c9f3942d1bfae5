#pragma once
// BGZFStream reads the uncompressed stream of a BAM file from any BGZF virtual offset on, one block (at most
// 64 KiB of output) in memory at a time, crossing block boundaries. One instance belongs to one task.

#include "platform/files/ReadOnlyFile.h"

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sorvid {

class BGZFStream {
public:
    /// The largest uncompressed block BGZF allows.
    static constexpr std::int64_t maximumBlockData = 65536;

    /// Throws FileStreamingError::cannotOpenFile.
    explicit BGZFStream(const std::filesystem::path& bam);

    /// Loads the block that starts at file offset and puts the read position at its start. Throws
    /// FileStreamingError::invalidFormat "BGZF-Block ungültig.", "BGZF-Blockgröße fehlt.", "BGZF-Block
    /// abgeschnitten." or the inflater's error (also for a block that inflates to more than 64 KiB), and
    /// the file's read error as ReadOnlyFile gives it.
    void loadBlock(std::uint64_t offset);

    /// Moves to a virtual offset: loadBlock(offset >> 16), then the low 16 bits as position. Throws what
    /// loadBlock throws, and ::invalidFormat "Ungültiger Dateiversatz im BAI." when the position lies behind
    /// the block's data.
    void seek(std::uint64_t virtualOffset);

    /// Exactly count bytes of the stream, or nullopt on any failure or at the end of the data; what came
    /// before a failure is dropped. count ≤ 0 gives empty bytes.
    std::optional<QByteArray> read(std::int64_t count);

    /// Fills count bytes into out. false when the data ends cleanly before the first byte (the end-of-file
    /// block, or the end of the file at a block boundary); throws FileStreamingError::invalidFormat
    /// "BGZF-Daten enden mitten in einem Datensatz." when it ends after some of them, and the errors of
    /// loadBlock for a damaged block.
    bool readExactly(void* out, std::size_t count);

    std::uint64_t virtualOffset() const { return (blockOffset << 16) | std::uint64_t(position); }

    std::uint64_t blockOffset = 0; ///< file offset of the current block
    std::uint64_t nextBlockOffset = 0; ///< file offset just behind it
    QByteArray block; ///< its uncompressed data
    qsizetype position = 0; ///< 0-based read position in block

    /// The file's size in bytes when the stream was opened.
    std::uint64_t fileSize() const { return m_fileSize; }

    /// Blocks loaded so far: what a region read costs.
    std::int64_t blocksLoaded() const { return m_blocksLoaded; }

private:
    ReadOnlyFile m_file;
    std::uint64_t m_fileSize = 0;
    std::int64_t m_blocksLoaded = 0;
};

} // namespace sorvid
