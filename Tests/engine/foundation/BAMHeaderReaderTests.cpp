#include "BAMFixtures.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/BGZFPrefix.h"
#include "engine/foundation/FileStreamingError.h"

#include <gtest/gtest.h>

using namespace sorvid;
using test::bamHeaderBytes;
using test::bgzf;

namespace {

/// The detail of the invalidFormat error that reading file gives; "ok" when it reads.
QString headerError(const std::filesystem::path& file, std::int64_t budget = BAMHeaderReader::headerBudget)
{
    try {
        BAMHeaderReader::read(file, budget);
    } catch (const FileStreamingError& error) {
        if (error.kind() != FileStreamingError::Kind::invalidFormat)
            return QStringLiteral("kind %1").arg(int(error.kind()));
        return error.detail();
    }
    return QStringLiteral("ok");
}

QByteArray withU32At(QByteArray bytes, qsizetype offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

TEST(BAMHeaderReader, MatchesSamtools)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    const auto bam = test::makeBAM(dir, "reads.bam",
                                   "@HD\tVN:1.6\tSO:coordinate\n"
                                   "@SQ\tSN:chr1\tLN:249250621\n"
                                   "@SQ\tSN:chrY\tLN:59373566\n"
                                   "@RG\tID:g1\tSM:Sample Ä\tLB:Big Y-700\n"
                                   "r1\t0\tchr1\t100\t60\t4M\t*\t0\t0\tACGT\tIIII\n",
                                   false);
    const BAMHeader header = BAMHeaderReader::read(bam);
    const test::ToolResult text =
        test::runTool(QStringLiteral("samtools"),
                      {QStringLiteral("view"), QStringLiteral("-H"), QStringLiteral("--no-PG"), test::qpath(bam)});
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_EQ(header.text.trimmed(), QString::fromUtf8(text.out).trimmed());
    EXPECT_EQ(header.references, (std::vector<BAMReferenceSequence>{{QStringLiteral("chr1"), 249250621},
                                                                    {QStringLiteral("chrY"), 59373566}}));
}

TEST(BAMHeaderReader, HeaderAcrossBlocksAndReadChunks)
{
    test::TempDir dir;
    QByteArray text = "@HD\tVN:1.6\n";
    while (text.size() < 700000) // more than two 256 KiB read chunks of compressed data
        text += "@CO\t" + QByteArray::number(text.size() * 7919) + "\n";
    std::vector<std::pair<QByteArray, std::int32_t>> refs;
    for (int i = 0; i < 3000; ++i)
        refs.emplace_back("contig_" + QByteArray::number(i), 1000 + i);
    const QByteArray raw = bamHeaderBytes(text, refs);
    // Blocks of 997 bytes: the header spans hundreds of blocks, and blocks straddle the read chunks.
    test::writeBytes(dir / "many.bam", bgzf(raw + QByteArray(5000, 'r'), 997));
    const BAMHeader header = BAMHeaderReader::read(dir / "many.bam");
    EXPECT_EQ(header.text, QString::fromUtf8(text));
    ASSERT_EQ(header.references.size(), 3000u);
    EXPECT_EQ(header.references[2999].name, QStringLiteral("contig_2999"));
    EXPECT_EQ(header.references[2999].length, 3999);
}

TEST(BAMHeaderReader, ReadsOnlyTheStart)
{
    test::TempDir dir;
    const QByteArray head = test::bgzfBlock(bamHeaderBytes("@HD\tVN:1.6\n", {{"1", 5}}));
    // Whatever follows the first read chunk is never looked at, however broken.
    test::writeBytes(dir / "tail.bam", head + QByteArray(600000, '\x55'));
    EXPECT_EQ(BAMHeaderReader::read(dir / "tail.bam").references.size(), 1u);

    int calls = 0;
    const QByteArray prefix = BGZF::decompressPrefix(dir / "tail.bam", 0, [&](const QByteArray&) {
        ++calls;
        return false;
    });
    EXPECT_TRUE(prefix.isEmpty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(headerError(dir / "tail.bam", 0), QStringLiteral("BAM header incomplete"));
}

TEST(BAMHeaderReader, TextAndReferenceEdges)
{
    test::TempDir dir;
    test::writeBytes(dir / "a.bam", bgzf(bamHeaderBytes(QByteArray("\0\0@HD\tVN:1.6\n\0@CO\tx\n\0\0", 21), {})));
    const BAMHeader padded = BAMHeaderReader::read(dir / "a.bam");
    EXPECT_EQ(padded.text, QString::fromUtf8(QByteArray("@HD\tVN:1.6\n\0@CO\tx\n", 18)));
    EXPECT_TRUE(padded.references.empty());

    test::writeBytes(dir / "b.bam", bgzf(bamHeaderBytes("", {{"", -7}, {"chr\xff", 16569}})));
    const BAMHeader names = BAMHeaderReader::read(dir / "b.bam");
    ASSERT_EQ(names.references.size(), 2u);
    EXPECT_EQ(names.references[0], (BAMReferenceSequence{QString(), -7}));
    EXPECT_EQ(names.references[1].name, QStringLiteral("chr\uFFFD"));
}

TEST(BAMHeaderReader, DamagedAndHostileHeaders)
{
    test::TempDir dir;
    const QByteArray good = bamHeaderBytes("@HD\tVN:1.6\n", {{"chr1", 100}, {"chr2", 200}});
    const qsizetype nRefAt = 8 + 11;
    const qsizetype firstNameLengthAt = nRefAt + 4;
    QByteArray flipped = bgzf(good);
    flipped[30] = char(flipped[30] ^ 0x5A);

    const struct {
        const char* what;
        QByteArray file;
        const char* detail;
    } cases[] = {
        {"empty file", {}, "BAM header incomplete"},
        {"plain bytes", good, "BAM BGZF-Dekomprimierung fehlgeschlagen (zlib -3)."},
        {"gzip without the signature", bgzf("BAX\1xxxxxxxx"), "Keine gültige BAM-Signatur (erwartet BAM\\1)."},
        {"negative l_text", bgzf(withU32At(good, 4, 0xFFFFFFF0u)), "Ungültige SAM-Headerlänge im BAM."},
        {"huge l_text", bgzf(withU32At(good, 4, 0x7FFFFFF0u)), "Ungültige SAM-Headerlänge im BAM."},
        {"n_ref 10,000,000", bgzf(withU32At(good, nRefAt, 10000000)), "Ungültige Referenzanzahl im BAM."},
        {"negative n_ref", bgzf(withU32At(good, nRefAt, 0xFFFFFFFFu)), "Ungültige Referenzanzahl im BAM."},
        {"n_ref 9,999,999 without the bytes", bgzf(withU32At(good, nRefAt, 9999999)), "BAM header incomplete"},
        {"l_name 0", bgzf(withU32At(good, firstNameLengthAt, 0)), "Ungültiger Referenzname im BAM."},
        {"l_name 1,000,000", bgzf(withU32At(good, firstNameLengthAt, 1000000)), "Ungültiger Referenzname im BAM."},
        {"negative l_name", bgzf(withU32At(good, firstNameLengthAt, 0x80000000u)), "Ungültiger Referenzname im BAM."},
        {"cut in the reference list", bgzf(good.left(good.size() - 6)), "BAM header incomplete"},
        {"cut block", bgzf(good).left(40), "BAM header incomplete"},
        {"flipped byte in the block", flipped, "BAM header incomplete"},
    };
    for (const auto& c : cases) {
        test::writeBytes(dir / "case.bam", c.file);
        EXPECT_EQ(headerError(dir / "case.bam"), QString::fromUtf8(c.detail)) << c.what;
    }

    try {
        BAMHeaderReader::read(dir / "missing.bam");
        ADD_FAILURE() << "a missing file reads";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.kind(), FileStreamingError::Kind::cannotOpenFile);
    }

    // A file that opens but cannot be read fails with the system's reason, not as a damaged format.
    std::filesystem::create_directory(dir / "folder.bam");
    try {
        BAMHeaderReader::read(dir / "folder.bam");
        ADD_FAILURE() << "a folder reads";
    } catch (const FileStreamingError& error) {
        ADD_FAILURE() << error.description().toStdString();
    } catch (const Error& error) {
        EXPECT_EQ(error.description(), QStringLiteral("Cannot read folder.bam: Is a directory"));
    }
}
