#pragma once
// Test BAMs: SAM text made into sorted, indexed BAMs by samtools, and BGZF bytes written by hand for the
// damaged and impossible files that no tool would write.

#include "support/TestDeflate.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvid::test {

/// Sorts sam (SAM text) into dir/name and indexes it as name + ".bai"; fails the test when samtools does.
inline std::filesystem::path makeBAM(const TempDir& dir, const std::string& name, const std::string& sam,
                                     bool index = true)
{
    const auto samFile = dir / (name + ".sam");
    writeFile(samFile, sam);
    const auto bam = dir / name;
    const ToolResult sorted = runTool(QStringLiteral("samtools"),
                                      {QStringLiteral("sort"), QStringLiteral("-o"),
                                       QString::fromStdString(bam.string()), QString::fromStdString(samFile.string())});
    EXPECT_EQ(sorted.exitCode, 0) << sorted.err.toStdString();
    if (index) {
        const ToolResult indexed =
            runTool(QStringLiteral("samtools"), {QStringLiteral("index"), QString::fromStdString(bam.string())});
        EXPECT_EQ(indexed.exitCode, 0) << indexed.err.toStdString();
    }
    return bam;
}

inline void appendLE32(QByteArray& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

/// One BGZF block (a gzip member with the BC subfield) holding data (at most 64 KiB).
inline QByteArray bgzfBlock(const QByteArray& data)
{
    const QByteArray deflated = deflateBytes(data, -15, Z_DEFAULT_COMPRESSION);

    QByteArray block("\x1f\x8b\x08\x04\x00\x00\x00\x00\x00\xff\x06\x00\x42\x43\x02\x00", 16);
    const auto total = std::uint32_t(18 + deflated.size() + 8);
    block.append(char((total - 1) & 0xFF)).append(char(((total - 1) >> 8) & 0xFF));
    block.append(deflated);
    appendLE32(block, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()))));
    appendLE32(block, std::uint32_t(data.size()));
    return block;
}

/// The empty block that ends every BGZF file.
inline QByteArray bgzfEnd()
{
    return QByteArray("\x1f\x8b\x08\x04\x00\x00\x00\x00\x00\xff\x06\x00\x42\x43\x02\x00\x1b\x00\x03\x00\x00\x00\x00"
                      "\x00\x00\x00\x00\x00",
                      28);
}

/// data as a BGZF file: blocks of blockSize bytes each, then the end block.
inline QByteArray bgzf(const QByteArray& data, qsizetype blockSize = 65280)
{
    QByteArray out;
    for (qsizetype at = 0; at < data.size(); at += blockSize)
        out.append(bgzfBlock(data.mid(at, blockSize)));
    return out + bgzfEnd();
}

/// A BAM header as bytes: magic, text, and references given as (name, length).
inline QByteArray bamHeaderBytes(const QByteArray& text, const std::vector<std::pair<QByteArray, std::int32_t>>& refs)
{
    QByteArray out("BAM\1", 4);
    appendLE32(out, std::uint32_t(text.size()));
    out.append(text);
    appendLE32(out, std::uint32_t(refs.size()));
    for (const auto& [name, length] : refs) {
        appendLE32(out, std::uint32_t(name.size() + 1));
        out.append(name).append('\0');
        appendLE32(out, std::uint32_t(length));
    }
    return out;
}

inline void appendLE64(QByteArray& bytes, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

/// A BAI whose references each hold one ordinary bin with one chunk, the pseudo-bin with the given counts,
/// and a linear index of two entries.
inline QByteArray baiWithCounts(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& counts,
                                std::optional<std::uint64_t> noCoordinate)
{
    QByteArray bai("BAI\1", 4);
    appendLE32(bai, std::uint32_t(counts.size()));
    for (const auto& [mapped, unmapped] : counts) {
        appendLE32(bai, 2);
        appendLE32(bai, 4681);
        appendLE32(bai, 1);
        appendLE64(bai, 100);
        appendLE64(bai, 200);
        appendLE32(bai, 37450);
        appendLE32(bai, 2);
        appendLE64(bai, 100);
        appendLE64(bai, 200);
        appendLE64(bai, mapped);
        appendLE64(bai, unmapped);
        appendLE32(bai, 2);
        appendLE64(bai, 100);
        appendLE64(bai, 150);
    }
    if (noCoordinate)
        appendLE64(bai, *noCoordinate);
    return bai;
}

inline QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace sorvid::test
