#include "BAMFixtures.h"
#include "engine/foundation/BAIIndexReader.h"
#include "engine/foundation/BAMHeaderParser.h"
#include "engine/foundation/BAMHeaderReader.h"
#include "engine/foundation/FileStreamingError.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

QString statisticsError(const QByteArray& bytes)
{
    test::TempDir dir;
    test::writeBytes(dir / "x.bai", bytes);
    try {
        BAIIndexReader::read(dir / "x.bai");
    } catch (const FileStreamingError& error) {
        return error.detail();
    }
    return QStringLiteral("ok");
}

} // namespace

TEST(BAIIndexReader, SiblingLookupBothWays)
{
    test::TempDir dir;
    const auto bam = dir / "sample.bam";
    test::writeFile(bam, "bam");
    EXPECT_EQ(BAIIndexReader::indexURL(bam), std::nullopt);

    test::writeFile(dir / "sample.bai", "i");
    EXPECT_EQ(BAIIndexReader::indexURL(bam), dir / "sample.bai");
    EXPECT_EQ(BAIIndexReader::bamURL(dir / "sample.bai"), bam);

    test::writeFile(dir / "sample.bam.bai", "i");
    EXPECT_EQ(BAIIndexReader::indexURL(bam), dir / "sample.bam.bai");
    EXPECT_EQ(BAIIndexReader::bamURL(dir / "sample.bam.bai"), bam);

    // Names from systems that ignore case.
    test::writeFile(dir / "Kit.BAM", "bam");
    test::writeFile(dir / "Kit.BAI", "i");
    EXPECT_EQ(BAIIndexReader::indexURL(dir / "Kit.BAM"), dir / "Kit.BAI");
    EXPECT_EQ(BAIIndexReader::bamURL(dir / "Kit.BAI"), dir / "Kit.BAM");
    test::writeFile(dir / "Kit.bam.bai", "i");
    EXPECT_EQ(BAIIndexReader::indexURL(dir / "Kit.BAM"), dir / "Kit.bam.bai");
    EXPECT_EQ(BAIIndexReader::bamURL(dir / "Kit.bam.bai"), dir / "Kit.BAM");

    // An index alone, a folder in the way, and names that are no index.
    test::writeFile(dir / "lonely.bai", "i");
    EXPECT_EQ(BAIIndexReader::bamURL(dir / "lonely.bai"), std::nullopt);
    std::filesystem::create_directory(dir / "folder.bam");
    test::writeFile(dir / "folder.bai", "i");
    EXPECT_EQ(BAIIndexReader::bamURL(dir / "folder.bai"), std::nullopt);
    EXPECT_EQ(BAIIndexReader::bamURL(bam), std::nullopt);
    EXPECT_EQ(BAIIndexReader::bamURL(dir / ".bai"), std::nullopt);
}

TEST(BAIIndexReader, CountsMatchSamtoolsIdxstats)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    std::string sam = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:100000\n@SQ\tSN:chr2\tLN:50000\n"
                      "@SQ\tSN:chrY\tLN:60000\n@SQ\tSN:chrM\tLN:16569\n";
    const char* chroms[] = {"chr1", "chr1", "chr1", "chrY", "chrY", "chrM"};
    for (int i = 0; i < 600; ++i) {
        const char* chrom = chroms[i % 6];
        const int pos = 1 + (i * 37) % 15000;
        const int flag = i % 50 == 0 ? 4 : (i % 7 == 0 ? 16 : 0); // some unmapped reads placed on chrom
        sam += "r" + std::to_string(i) + "\t" + std::to_string(flag) + "\t" + chrom + "\t" + std::to_string(pos) + "\t"
             + (flag == 4 ? "0\t*" : "60\t8M") + "\t*\t0\t0\tACGTACGT\tIIIIIIII\n";
    }
    for (int i = 0; i < 9; ++i)
        sam += "u" + std::to_string(i) + "\t4\t*\t0\t0\t*\t*\t0\t0\tACGT\tIIII\n";
    const auto bam = test::makeBAM(dir, "reads.bam", sam);

    const BAIStatistics statistics = BAIIndexReader::read(dir / "reads.bam.bai");
    const test::ToolResult idx =
        test::runTool(QStringLiteral("samtools"), {QStringLiteral("idxstats"), test::qpath(bam)});
    ASSERT_EQ(idx.exitCode, 0);
    const QStringList lines = QString::fromUtf8(idx.out).trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    for (int r = 0; r < 4; ++r) {
        const QStringList f = lines[r].split(u'\t');
        EXPECT_EQ(statistics.mapped[std::size_t(r)], f[2].toLongLong()) << f[0].toStdString();
        EXPECT_EQ(statistics.unmapped[std::size_t(r)], f[3].toLongLong()) << f[0].toStdString();
    }
    EXPECT_EQ(statistics.mapped[1], 0); // chr2 has no reads and no pseudo-bin

    // The header's references and the reader's counts tell the same.
    const BAMHeader header = BAMHeaderReader::read(bam);
    const BamContent content =
        std::get<BamContent>(BAMHeaderParser().read(bam, noProgress, [] { return false; }).value);
    ASSERT_EQ(header.references.size(), 4u);
    std::int64_t unmapped = 0;
    for (int r = 0; r < 5; ++r) {
        const QStringList f = lines[r].split(u'\t');
        unmapped += f[3].toLongLong();
        if (r == 4)
            break;
        EXPECT_EQ(header.references[std::size_t(r)].name, f[0]);
        EXPECT_EQ(header.references[std::size_t(r)].length, f[1].toLongLong());
        EXPECT_EQ(content.metadata.mappedReads.at(f[0]), f[2].toLongLong());
    }
    EXPECT_EQ(content.metadata.unmappedTotal, unmapped);
    EXPECT_EQ(content.summary.totalRecords, 600 - 12);
    EXPECT_EQ(statistics.noCoordinate, std::optional<std::uint64_t>(lines[4].split(u'\t')[3].toULongLong()));
    EXPECT_EQ(statistics.noCoordinate, 9u);
}

TEST(BAIIndexReader, LayoutEdgesAndDamage)
{
    const QByteArray two = test::baiWithCounts({{5, 1}, {7, 2}}, std::nullopt);
    test::TempDir dir;
    test::writeBytes(dir / "two.bai", two);
    const BAIStatistics s = BAIIndexReader::read(dir / "two.bai");
    EXPECT_EQ(s.mapped, (std::vector<std::int64_t>{5, 7}));
    EXPECT_EQ(s.unmapped, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(s.noCoordinate, std::nullopt);

    auto withU32At = [&](qsizetype offset, std::uint32_t value) {
        QByteArray bytes = two;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    const qsizetype firstBinCount = 8;
    const qsizetype firstChunkCount = 16;

    const struct {
        const char* what;
        QByteArray bytes;
        const char* detail;
    } cases[] = {
        {"short", QByteArray("BAI\1", 4), "Keine gültige BAI-Signatur."},
        {"wrong magic", QByteArray("BAM\1\0\0\0\0", 8), "Keine gültige BAI-Signatur."},
        {"no references", QByteArray("BAI\1\0\0\0\0", 8), "ok"},
        {"n_ref 10,000,000", QByteArray("BAI\1\x80\x96\x98\x00", 8), "Ungültige Referenzanzahl im BAI."},
        {"n_ref 9,999,999 in a few bytes", withU32At(4, 9999999), "BAI abgeschnitten."},
        {"negative n_bin", withU32At(firstBinCount, 0xFFFFFFFFu), "Ungültige Bin-Anzahl im BAI."},
        {"negative n_chunk", withU32At(firstChunkCount, 0x80000000u), "Ungültige Chunk-Anzahl im BAI."},
        {"cut inside the last linear entry", two.left(two.size() - 4), "BAI abgeschnitten."},
        {"cut inside the pseudo-bin", two.left(60), "BAI abgeschnitten."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statisticsError(c.bytes), QString::fromUtf8(c.detail)) << c.what;
}
