#include "CoordinatesFixtures.h"
#include "engine/content/Localization.h"
#include "engine/coordinates/ByteFields.h"
#include "engine/coordinates/GzipLineSplitter.h"
#include "engine/coordinates/StreamingDownload.h"
#include "engine/foundation/FileStreamingError.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

std::vector<std::string> splitInPieces(const QByteArray& bytes, bool gzip, std::size_t piece)
{
    std::vector<std::string> lines;
    GzipLineSplitter splitter(gzip, [&](std::string_view line) { lines.emplace_back(line); });
    for (qsizetype i = 0; i < bytes.size(); i += qsizetype(piece))
        splitter.feed(
            std::string_view(bytes.constData() + i, std::min<std::size_t>(piece, std::size_t(bytes.size() - i))));
    splitter.feed({});
    splitter.finish();
    return lines;
}

QString detailOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileStreamingError& error) {
        return error.detail();
    }
    return {};
}

using Lines = std::vector<std::string>;

} // namespace

TEST(GzipLineSplitter, CutsLinesWhateverTheChunks)
{
    struct Case {
        QByteArray body;
        Lines lines;
    };
    const Case cases[] = {
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"a\n", {"a"}},
        {"x\r", {"x"}},
        {"a\rb\rc", {"a", "b", "c"}}, // a carriage return alone ends a line
        {"a\r\r\nb\n", {"a", "", "b"}},
        {"x", {"x"}}, // the unterminated last line stays as it is
        {"\n\n", {"", ""}},
        {"\r\nz\n", {"", "z"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {1u, 2u, 3u, 1000u}) {
            SCOPED_TRACE(c.body.toStdString() + " in pieces of " + std::to_string(piece));
            EXPECT_EQ(splitInPieces(c.body, false, piece), c.lines);
            EXPECT_EQ(splitInPieces(test::gzipBytes(c.body), true, piece), c.lines);
        }
    }
    // Two members read as one stream, also with a line across their boundary.
    const QByteArray members = test::gzipBytes("one\ntw") + test::gzipBytes("o\nthree\n");
    EXPECT_EQ(splitInPieces(members, true, 7), (Lines{"one", "two", "three"}));
}

TEST(GzipLineSplitter, FailsOnCutOffAndForeignData)
{
    const QByteArray whole = test::gzipBytes(QByteArray(100000, 'a') + "\nlast\n");
    EXPECT_EQ(detailOf([&] { splitInPieces(whole.chopped(4), true, 4096); }),
              QStringLiteral("The gzip data ends before its end."));
    EXPECT_EQ(detailOf([&] { splitInPieces(whole.left(whole.size() / 2), true, 4096); }),
              QStringLiteral("The gzip data ends before its end."));
    EXPECT_EQ(detailOf([&] { splitInPieces({}, true, 4096); }), QStringLiteral("The gzip data ends before its end."));
    EXPECT_EQ(detailOf([&] { splitInPieces("plain text\n", true, 100); }), QStringLiteral("zlib error -3"));
    EXPECT_EQ(detailOf([&] { splitInPieces(whole + "garbage", true, 100); }), QStringLiteral("zlib error -3"));

    // A stream without line feeds stops at the limit instead of filling the memory.
    GzipLineSplitter splitter(false, [](std::string_view) {});
    const std::string block(1 << 20, 'n');
    EXPECT_EQ(detailOf([&] {
                  for (std::size_t i = 0; i <= GzipLineSplitter::maximumLineBytes / block.size(); ++i)
                      splitter.feed(block);
              }),
              QStringLiteral("A line is longer than 64 MiB."));
}

TEST(ByteFields, ReadsFieldsInPlace)
{
    EXPECT_EQ(ByteFields::split("a\tb\tc", 2), (std::vector<std::string_view>{"a", "b\tc"}));
    EXPECT_EQ(ByteFields::split("a\t\tc", 0), (std::vector<std::string_view>{"a", "", "c"}));
    EXPECT_EQ(ByteFields::split("", 9), (std::vector<std::string_view>{""}));
    const auto twelve = ByteFields::split("0\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11", 9);
    ASSERT_EQ(twelve.size(), 9u);
    EXPECT_EQ(twelve[8], "8\t9\t10\t11");

    for (const char* one : {"1", "chr1", "CHR01"})
        EXPECT_EQ(ByteFields::chromosome(one), 1) << one;
    for (const char* x : {"X", "chrX", "23", "x"})
        EXPECT_EQ(ByteFields::chromosome(x), 23) << x;
    for (const char* none : {"chrY", "MT", "chr", "c1", "0", "24", "XY", "+1", "ch1", "", "0000000000001"})
        EXPECT_FALSE(ByteFields::chromosome(none)) << none;

    EXPECT_EQ(ByteFields::integer("123"), 123);
    for (const char* none : {"", "-1", "+1", "1.0", " 1", "9223372036854775808"})
        EXPECT_FALSE(ByteFields::integer(none)) << none;

    const std::string_view info = "DB;AF=0.5;AFR_AF=0.1;EMPTY=";
    EXPECT_EQ(ByteFields::info(info, "AF"), "0.5");
    EXPECT_EQ(ByteFields::info(info, "AFR_AF"), "0.1");
    EXPECT_EQ(ByteFields::info(info, "EMPTY"), "");
    EXPECT_FALSE(ByteFields::info(info, "EAS_AF"));
    EXPECT_FALSE(ByteFields::info(info, "DB"));

    const std::pair<const char*, double> numbers[] = {
        {"0.25", 0.25}, {".5", 0.5}, {"5.", 5.0}, {"1e-05", 0.00001}, {"-2.5E2", -250.0}};
    for (const auto& [text, value] : numbers)
        EXPECT_DOUBLE_EQ(*ByteFields::number(text), value) << text;
    EXPECT_TRUE(std::signbit(*ByteFields::number("-0")));
    for (const char* none : {"", "-", ".", "+1", "1,5", "nan", "inf", "1e", "1e+", "e5", "1..2", "1e400"})
        EXPECT_FALSE(ByteFields::number(none)) << none;
}

TEST(StreamingDownload, HandsOnLinesOfACompleteBodyOnly)
{
    test::TestHttpServer server;
    const QByteArray vcf = "##fileformat=VCFv4.2\n#CHROM\tPOS\n1\t100\n1\t200\n";
    server.route("/sites.vcf.gz", {.body = test::gzipBytes(vcf), .announceLength = false, .pieces = {3, 17}});
    server.route("/cut.vcf.gz", {.body = test::gzipBytes(vcf).chopped(5), .announceLength = false});
    Lines lines;
    std::vector<double> fractions;
    auto collect = [&](std::string_view line) { lines.emplace_back(line); };
    StreamingDownload::lines(
        QUrl(server.base() + QStringLiteral("/sites.vcf.gz")), true, [&](double f) { fractions.push_back(f); },
        collect);
    EXPECT_EQ(lines, (Lines{"##fileformat=VCFv4.2", "#CHROM\tPOS", "1\t100", "1\t200"}));
    EXPECT_EQ(fractions, std::vector<double>{1.0}); // no length announced: only the end is reported

    lines.clear();
    EXPECT_EQ(detailOf([&] {
                  StreamingDownload::lines(QUrl(server.base() + QStringLiteral("/missing.gz")), true, noProgress,
                                           collect);
              }),
              QStringLiteral("Download failed (HTTP 404)."));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(detailOf([&] {
                  StreamingDownload::lines(QUrl(server.base() + QStringLiteral("/cut.vcf.gz")), true, noProgress,
                                           collect);
              }),
              QStringLiteral("The gzip data ends before its end."));
}

TEST(StreamingDownload, SaysInTheUsersLanguageThatATransferBrokeOff)
{
    test::TestHttpServer server;
    const QByteArray body = test::gzipBytes("##fileformat=VCFv4.2\n1\t100\n");
    server.route("/short.vcf.gz", {.body = body, .announcedLength = body.size() + 100});
    Localization::shared().setLanguage(AppLanguage::de);
    const QString failure = test::failureOf([&] {
        StreamingDownload::lines(QUrl(server.base() + QStringLiteral("/short.vcf.gz")), true, {},
                                 [](std::string_view) {});
    });
    Localization::shared().setLanguage(AppLanguage::en);
    EXPECT_EQ(failure, Localization::t("net.shortBody", AppLanguage::de));
    EXPECT_NE(failure, Localization::t("net.shortBody", AppLanguage::en));
}
