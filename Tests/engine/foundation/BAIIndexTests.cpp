#include "BAMFixtures.h"
#include "engine/foundation/BAIIndex.h"
#include "engine/foundation/BGZFStream.h"
#include "engine/foundation/FileStreamingError.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

template <typename F>
QString errorOf(F&& work)
{
    try {
        work();
    } catch (const FileStreamingError& error) {
        return error.detail();
    }
    return QStringLiteral("ok");
}

} // namespace

TEST(BAIIndex, BinsOfTheSpecification)
{
    EXPECT_EQ(BAIIndex::bins(0, 1), (std::vector<std::uint32_t>{0, 1, 9, 73, 585, 4681}));
    EXPECT_EQ(BAIIndex::bins(7, 7), std::vector<std::uint32_t>{0});
    // 16,383 to 16,483 crosses into the second 16 KiB window: two bins on the last level.
    EXPECT_EQ(BAIIndex::bins(16383, 16483), (std::vector<std::uint32_t>{0, 1, 9, 73, 585, 4681, 4682}));
    EXPECT_EQ(BAIIndex::bins(-5, 1), BAIIndex::bins(0, 1));
    // Nothing beyond 2^29 can be indexed; a far end stays bounded.
    EXPECT_EQ(BAIIndex::bins(0, std::int64_t(1) << 40).size(), BAIIndex::bins(0, std::int64_t(1) << 29).size());
}

TEST(BAIIndex, ChunksAreFilteredSortedAndMerged)
{
    BAIIndex index;
    index.references.resize(2);
    auto& ref = index.references[0];
    ref.bins[4681] = {{201, 300}, {100, 200}};
    ref.bins[585] = {{150, 180}, {500, 600}, {700, 800}};
    ref.bins[1] = {{10, 50}}; // ends before the linear minimum
    ref.bins[37450] = {{0, 99999}}; // the pseudo-bin is never asked for
    ref.bins[4682] = {{5000, 6000}}; // the second window: asked only for regions that reach it
    ref.linear = {60, 5000};

    EXPECT_EQ(index.chunks(0, 0, 1), (std::vector<BAIChunk>{{100, 200}, {201, 300}, {500, 600}, {700, 800}}));
    // Only the linear entry of the window that holds beg decides.
    EXPECT_EQ(index.chunks(0, 16383, 16483),
              (std::vector<BAIChunk>{{100, 200}, {201, 300}, {500, 600}, {700, 800}, {5000, 6000}}));

    ref.bins[4681].push_back({300, 510}); // touches (201, 300) and overlaps (500, 600)
    EXPECT_EQ(index.chunks(0, 0, 1), (std::vector<BAIChunk>{{100, 200}, {201, 600}, {700, 800}}));

    index.references[1].bins[4681] = {{10, 20}};
    EXPECT_EQ(index.chunks(1, 0, 1), (std::vector<BAIChunk>{{10, 20}})); // no linear index: minimum 0
    EXPECT_TRUE(index.chunks(2, 0, 1).empty());
    EXPECT_TRUE(index.chunks(-1, 0, 1).empty());
}

TEST(BAIIndex, ReadsAndRefusesFiles)
{
    test::TempDir dir;
    const QByteArray bai = test::baiWithCounts({{5, 1}, {7, 2}}, 3);
    test::writeBytes(dir / "x.bai", bai);
    const BAIIndex index = BAIIndex::read(dir / "x.bai");
    ASSERT_EQ(index.references.size(), 2u);
    EXPECT_EQ(index.references[1].bins.at(4681), (std::vector<BAIChunk>{{100, 200}}));
    EXPECT_EQ(index.references[1].bins.at(37450).size(), 2u);
    EXPECT_EQ(index.references[1].linear, (std::vector<std::uint64_t>{100, 150}));

    const struct {
        const char* what;
        QByteArray bytes;
        const char* detail;
    } cases[] = {
        {"no signature", QByteArray("BAI\2\0\0\0\0", 8), "Keine gültige BAI-Signatur."},
        {"1,000,000 references", QByteArray("BAI\1\x40\x42\x0f\x00", 8), "BAI beschädigt."},
        {"999,999 references in eight bytes", QByteArray("BAI\1\x3f\x42\x0f\x00", 8), "BAI abgeschnitten."},
        {"last offset cut after four bytes", bai.left(bai.size() - 8 - 4), "BAI abgeschnitten."},
        {"huge chunk count",
         [&] {
             QByteArray b = bai;
             b[16] = char(0xff), b[17] = char(0xff), b[18] = char(0xff), b[19] = char(0x7f);
             return b;
         }(),
         "BAI abgeschnitten."},
    };
    for (const auto& c : cases) {
        test::writeBytes(dir / "bad.bai", c.bytes);
        EXPECT_EQ(errorOf([&] { BAIIndex::read(dir / "bad.bai"); }), QString::fromUtf8(c.detail)) << c.what;
    }
    EXPECT_EQ(errorOf([&] { BAIIndex::read(dir / "missing.bai"); }), QString());
}

TEST(BGZFStream, ReadsAcrossBlocks)
{
    test::TempDir dir;
    const QByteArray first = test::bgzfBlock("abcdefgh");
    test::writeBytes(dir / "s.bgz", first + test::bgzfBlock("ABCDEFGH") + test::bgzfEnd());
    BGZFStream stream(dir / "s.bgz");
    EXPECT_EQ(stream.read(3), QByteArray("abc")); // the first read loads block 0
    stream.seek(4);
    EXPECT_EQ(stream.read(10), QByteArray("efghABCDEF"));
    EXPECT_EQ(stream.position, 6);
    EXPECT_EQ(stream.blockOffset, std::uint64_t(first.size()));
    EXPECT_EQ(stream.virtualOffset(), (std::uint64_t(first.size()) << 16) | 6);
    EXPECT_EQ(stream.read(0), QByteArray());
    EXPECT_EQ(stream.read(2), QByteArray("GH"));
    EXPECT_EQ(stream.read(1), std::nullopt); // the end block

    unsigned char two[2];
    stream.seek(std::uint64_t(first.size()) << 16 | 7);
    EXPECT_THROW(stream.readExactly(two, 2), FileStreamingError); // the data ends inside
    EXPECT_EQ(errorOf([&] { stream.seek(9); }), QStringLiteral("Ungültiger Dateiversatz im BAI."));
}

TEST(BGZFStream, DamagedBlocks)
{
    test::TempDir dir;
    const QByteArray good = test::bgzfBlock("payload");
    QByteArray otherSubfield = good;
    otherSubfield[12] = 'X'; // "BC" must come first
    QByteArray flipped = good;
    flipped[20] = char(flipped[20] ^ 0x10);

    // A block whose few compressed bytes inflate to 1 MiB, far more than BGZF allows.
    QByteArray bomb;
    {
        const QByteArray zeros(1 << 20, '\0');
        const QByteArray out = test::deflateBytes(zeros, -15, 9);
        bomb = QByteArray("\x1f\x8b\x08\x04\x00\x00\x00\x00\x00\xff\x06\x00\x42\x43\x02\x00", 16);
        const auto total = std::uint32_t(18 + out.size() + 8);
        bomb.append(char((total - 1) & 0xff)).append(char((total - 1) >> 8)).append(out);
        test::appendLE32(
            bomb, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()))));
        test::appendLE32(bomb, std::uint32_t(zeros.size()));
    }

    const struct {
        const char* what;
        QByteArray bytes;
        const char* detail;
    } cases[] = {
        {"no gzip magic", QByteArray(40, 'x'), "BGZF-Block ungültig."},
        {"shorter than a block header", good.left(10), "BGZF-Block ungültig."},
        {"first subfield not BC", otherSubfield, "BGZF-Blockgröße fehlt."},
        {"cut block", good.left(good.size() - 3), "BGZF-Block abgeschnitten."},
        {"flipped byte", flipped, "zlib-Fehler -3"},
        {"inflates past 64 KiB", bomb, "zlib-Ausgabe zu groß."},
    };
    for (const auto& c : cases) {
        test::writeBytes(dir / "bad.bgz", c.bytes);
        BGZFStream stream(dir / "bad.bgz");
        EXPECT_EQ(errorOf([&] { stream.loadBlock(0); }), QString::fromUtf8(c.detail)) << c.what;
        EXPECT_EQ(stream.read(4), std::nullopt) << c.what;
    }
    EXPECT_THROW(BGZFStream(dir / "missing.bgz"), FileStreamingError);

    // A read error is the system's; read() turns it into no value like every other failure.
    std::filesystem::create_directory(dir / "folder.bgz");
    BGZFStream folder(dir / "folder.bgz");
    try {
        folder.loadBlock(0);
        ADD_FAILURE() << "a folder loads";
    } catch (const FileStreamingError& error) {
        ADD_FAILURE() << error.description().toStdString();
    } catch (const Error& error) {
        EXPECT_EQ(error.description(), QStringLiteral("Cannot read folder.bgz: Is a directory"));
    }
    EXPECT_EQ(folder.read(4), std::nullopt);
}
