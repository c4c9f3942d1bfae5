#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LineReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

struct Line {
    std::string text;
    LineLocation location;
    bool operator==(const Line&) const = default;
};

std::vector<Line> scan(const std::filesystem::path& file, std::int64_t chunk = FileStreamingReader::defaultChunkSize,
                       std::vector<double>* progress = nullptr)
{
    std::vector<Line> lines;
    FileStreamingReader::scanLines(
        file, chunk,
        [&](double f) {
            if (progress)
                progress->push_back(f);
        },
        [] { return false; },
        [&](std::string_view text, LineLocation at) {
            lines.push_back({std::string(text), at});
        });
    return lines;
}

} // namespace

TEST(LineReader, LineBreaksAndLocations)
{
    test::TempDir dir;
    struct Case {
        std::string bytes;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"a\r\n\r\nb", {{"a", {0, 1}}, {"", {3, 0}}, {"b", {5, 1}}}},
        {"x\r", {{"x", {0, 1}}}},
        // A CR alone ends a line (old Mac line ends), as it does before an LF.
        {"a\rb\n", {{"a", {0, 1}}, {"b", {2, 1}}}},
        {"a\rb\rc", {{"a", {0, 1}}, {"b", {2, 1}}, {"c", {4, 1}}}},
        {"a\r\rb\r\n", {{"a", {0, 1}}, {"", {2, 0}}, {"b", {3, 1}}}},
        {"one\ntwo\n", {{"one", {0, 3}}, {"two", {4, 3}}}},
        // A byte-order mark belongs to no line; locations stay true.
        {"\xEF\xBB\xBFrsid\tchr\n1\t2", {{"rsid\tchr", {3, 8}}, {"1\t2", {12, 3}}}},
        {"\xEF\xBB\xBF", {}},
        // Bad UTF-8 stays in the bytes and the location; decoding replaces it.
        {"a\xFF"
         "b\n",
         {{"a\xFF"
           "b",
           {0, 3}}}},
        {"", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = dir / ("case" + std::to_string(n++));
        test::writeFile(file, c.bytes);
        std::vector<double> progress;
        EXPECT_EQ(scan(file, 4096, &progress), c.lines) << n;
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 1.0);
        for (const Line& line : c.lines)
            EXPECT_EQ(FileStreamingReader::readLine(file, line.location), QString::fromStdString(line.text));
    }
}

TEST(LineReader, LinesAcrossChunksKeepTheirOffsets)
{
    test::TempDir dir;
    std::string bytes;
    std::vector<Line> expected;
    for (int i = 0; i < 3000; ++i) {
        std::string line = "rs" + std::to_string(i) + std::string(std::size_t(i % 97), 'x');
        expected.push_back({line, {std::int64_t(bytes.size()), std::int32_t(line.size())}});
        bytes += line + (i % 2 ? "\r\n" : "\n");
    }
    const auto file = dir / "big.txt";
    test::writeFile(file, bytes);
    std::vector<double> progress;
    EXPECT_EQ(scan(file, 4096, &progress), expected);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
}

// A CR LF pair split between two reads is one break, and a CR that ends a read ends its line once the next
// read shows no LF after it; so every line ending reads the same at any chunk size.
TEST(LineReader, LineEndsAcrossReadsAreTheSameForEveryKind)
{
    test::TempDir dir;
    for (const std::string breakText : {"\n", "\r\n", "\r"}) {
        std::string bytes;
        std::vector<Line> expected;
        for (int i = 0; i < 2000; ++i) {
            std::string line = "rs" + std::to_string(i) + std::string(std::size_t(i * 7 % 53), 'x');
            expected.push_back({line, {std::int64_t(bytes.size()), std::int32_t(line.size())}});
            bytes += line + breakText;
        }
        const auto file = dir / "lines.txt";
        test::writeFile(file, bytes);
        for (const std::int64_t chunk : {4096, 4097, 4099})
            EXPECT_EQ(scan(file, chunk), expected) << breakText.size() << ' ' << chunk;
    }
}

// A line past the caller's bound is refused when the unfinished line passes it, before the buffer grows
// with the rest of the file.
TEST(LineReader, ALineLongerThanTheBoundIsAnInvalidFormat)
{
    test::TempDir dir;
    const auto file = dir / "long.txt";
    test::writeFile(file, "short\n" + std::string(3 << 20, 'A') + "\nafter\n");
    std::vector<std::string> seen;
    try {
        FileStreamingReader::scanLines(
            file, 1 << 16, noProgress, [] { return false; },
            [&](std::string_view line, LineLocation) { seen.emplace_back(line.substr(0, 8)); },
            {.maximumLineLength = std::int64_t(1) << 20});
        FAIL() << "a line of 3 MiB passes a bound of 1 MiB";
    } catch (const FileStreamingError& e) {
        EXPECT_EQ(e.kind(), FileStreamingError::Kind::invalidFormat);
        EXPECT_EQ(e.description(), QStringLiteral("Ungültiges Dateiformat: Zeile länger als 1 MiB"));
    }
    EXPECT_EQ(seen, std::vector<std::string>{"short"});
    // Under the default bound the same line is read.
    EXPECT_EQ(scan(file).size(), 3u);
}

// The last line of a file without a final line break is a record cut short when it has fewer fields than
// the line before it; the scan leaves it out and says so, and lastLineCutOff tells the same from the file's
// end alone.
TEST(LineReader, ARecordCutShortAtTheEndIsLeftOut)
{
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool cutOff;
    };
    const Case cases[] = {
        {"tabs", "rs1\t1\t100\tAG\nrs2\t1\t2", true},
        {"quoted commas", "\"rs1\",\"1\",\"100\",\"AG\"\r\n\"rs2", true},
        {"blank runs", "chr1 100 200\nchr1  300", true},
        {"CR-only lines", "rs1;1;100;AG\rrs2;1", true},
        {"whole last record", "rs1\t1\t100\tAG\nrs2\t1\t200\tCT", false},
        {"final line break", "rs1\t1\t100\tAG\nrs2\t1\n", false},
        {"final CR", "rs1\t1\t100\tAG\rrs2\t1\r", false},
        {"no separator before", ">chrM mt\nGATC\nGA", false},
        {"one line", "rs2\t1", false},
        {"comment before data", "#CHROM\tPOS\tID\tREF\n1", false},
        {"empty lines between", "a,b,c\n\n\nd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "cut.txt";
        test::writeFile(file, c.bytes);
        std::vector<std::string> lines;
        const auto end = FileStreamingReader::scanLines(
            file, 4096, noProgress, [] { return false; },
            [&](std::string_view line, LineLocation) { lines.emplace_back(line); });
        EXPECT_EQ(end.cutOff, c.cutOff);
        EXPECT_EQ(FileStreamingReader::lastLineCutOff(file), c.cutOff);
        if (c.cutOff) {
            EXPECT_NE(lines.back(), c.bytes.substr(c.bytes.find_last_of("\r\n") + 1));
        }
        // Without the judgement the cut line is handed over like any other.
        std::vector<std::string> all;
        FileStreamingReader::scanLines(
            file, 4096, noProgress, [] { return false; },
            [&](std::string_view line, LineLocation) { all.emplace_back(line); }, {.leaveOutCutOffLine = false});
        EXPECT_EQ(all.size(), lines.size() + (c.cutOff ? 1 : 0));
    }
}

// A last line that keeps every field can still be cut inside its last one: a call that lost a letter, a
// quote that lost its closing mark, a VCF sample column short of a FORMAT value or an allele, a BED end that
// lost digits. Each layout judges its own last field; a whole record without a final break is kept, also
// where one copy is called on X, Y and the mitochondria.
TEST(LineReader, ARecordCutInsideItsLastFieldIsLeftOut)
{
    test::TempDir dir;
    const std::string vcfHead = "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool cutOff;
    };
    const Case cases[] = {
        {"autosome.txt", "rs1\t1\t100\tAG\nrs2\t2\t200\tA", true},
        {"autosome-whole.txt", "rs1\t1\t100\tAG\nrs2\t2\t200\tGG", false},
        {"mt.txt", "rs1\tMT\t100\tA\nrs2\tMT\t200\tG", false},
        {"x-then-y.txt", "rs1\tX\t100\tAG\nrs2\tY\t200\tG", false},
        {"mt-after-no-call.txt", "rs1\tMT\t100\t--\nrs2\tMT\t200\tG", false},
        {"x-after-two-letters.txt", "rs1\tX\t100\tAG\nrs2\tX\t200\tG", true},
        {"no-call.txt", "rs1\t1\t100\t--\nrs2\t1\t200\t-", true},
        {"allele2.txt", "rs1\t26\t100\tA\tA\nrs2\t26\t200\tG\t", true},
        {"quoted.csv", "\"rs1\",\"1\",\"100\",\"AG\"\n\"rs2\",\"1\",\"200\",\"AG", true},
        {"quoted-whole.csv", "\"rs1\",\"1\",\"100\",\"AG\"\n\"rs2\",\"1\",\"200\",\"--\"", false},
        {"table.csv", "name,count\nanna,12\nben,3", false},
        {"gt.vcf", vcfHead + "1\t100\t.\tA\tG\t50\tPASS\t.\tGT\t0/1\n1\t200\t.\tA\tG\t50\tPASS\t.\tGT\t0/", true},
        {"haploid-cut.vcf", vcfHead + "1\t100\t.\tA\tG\t50\tPASS\t.\tGT\t0/1\n1\t200\t.\tA\tG\t50\tPASS\t.\tGT\t0",
         true},
        {"haploid-y.vcf", vcfHead + "X\t100\t.\tA\tG\t50\tPASS\t.\tGT\t0/1\nY\t200\t.\tA\tG\t50\tPASS\t.\tGT\t1",
         false},
        {"format.vcf", vcfHead + "1\t100\t.\tA\tG\t50\tPASS\t.\tGT:DP\t0/1:9\n1\t200\t.\tA\tG\t50\tPASS\t.\tGT:DP\t0/1",
         true},
        {"format-empty.vcf",
         vcfHead + "1\t100\t.\tA\tG\t50\tPASS\t.\tGT:DP\t0/1:9\n1\t200\t.\tA\tG\t50\tPASS\t.\tGT:DP\t0/1:", true},
        {"format-whole.vcf",
         vcfHead + "1\t100\t.\tA\tG\t50\tPASS\t.\tGT:DP\t0/1:9\n1\t200\t.\tA\tG\t50\tPASS\t.\tGT:DP\t1/1:12", false},
        {"sites.vcf", vcfHead + "1\t100\t.\tA\tG\t50\tPASS\tDP=9\n1\t200\t.\tA\tG\t50\tPASS\tDP=", true},
        {"end.bed", "chrY\t1000\t1500\nchrY\t2000\t25", true},
        {"end-whole.bed", "chrY\t1000\t1500\nchrY\t2000\t2500", false},
        {"strand.bed", "chrY\t1000\t1500\tr1\t0\t+\nchrY\t2000\t2500\tr2\t0\t", true},
        {"blocks.bed",
         "chr1\t0\t300\tr\t0\t+\t0\t300\t0\t2\t100,100,\t0,200,\n"
         "chr1\t400\t700\tr\t0\t+\t400\t700\t0\t2\t100,100,\t0,",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        test::writeFile(file, c.bytes);
        std::vector<std::string> lines;
        const auto end = FileStreamingReader::scanLines(
            file, 4096, noProgress, [] { return false; },
            [&](std::string_view line, LineLocation) { lines.emplace_back(line); });
        EXPECT_EQ(end.cutOff, c.cutOff);
        EXPECT_EQ(FileStreamingReader::lastLineCutOff(file), c.cutOff);
        EXPECT_EQ(lines.back() == c.bytes.substr(c.bytes.find_last_of('\n') + 1), !c.cutOff);
    }
}

TEST(LineReader, Failures)
{
    test::TempDir dir;
    const auto missing = dir / "missing.txt";
    EXPECT_THROW(scan(missing), FileStreamingError);
    try {
        scan(missing);
    } catch (const FileStreamingError& e) {
        EXPECT_EQ(e.kind(), FileStreamingError::Kind::cannotOpenFile);
        EXPECT_EQ(e.description(), QStringLiteral("Datei konnte nicht geöffnet werden"));
    }
    EXPECT_EQ(FileStreamingReader::readLine(missing, {0, 1}), std::nullopt);
    EXPECT_EQ(FileStreamingReader::readPrefix(missing, 10), std::nullopt);

    const auto file = dir / "a.txt";
    test::writeFile(file, "a\nb\n");
    bool handled = false;
    try {
        FileStreamingReader::scanLines(
            file, 1 << 20, noProgress, [] { return true; }, [&](std::string_view, LineLocation) { handled = true; });
        FAIL() << "cancellation must throw";
    } catch (const FileStreamingError& e) {
        EXPECT_TRUE(e.isCancellation());
    }
    EXPECT_FALSE(handled);

    // The job's own cancellation is asked before every read, whatever isCancelled says.
    {
        std::stop_source stopped;
        stopped.request_stop();
        JobScope job(stopped.get_token());
        try {
            FileStreamingReader::scanLines(
                file, 1 << 20, noProgress, [] { return false; },
                [&](std::string_view, LineLocation) { handled = true; });
            FAIL() << "a cancelled job must stop the scan";
        } catch (const FileStreamingError& e) {
            EXPECT_EQ(e.kind(), FileStreamingError::Kind::cancelled);
        }
        EXPECT_FALSE(handled);
    }

    // A directory opens but cannot be read: the scan fails instead of looking like an empty file.
    std::filesystem::create_directories(dir / "folder");
    EXPECT_THROW(scan(dir / "folder"), FileStreamingError);

    // The handler's error passes through unchanged.
    EXPECT_THROW(FileStreamingReader::scanLines(
                     file, 1 << 20, noProgress, [] { return false; },
                     [](std::string_view, LineLocation) { throw std::logic_error("x"); }),
                 std::logic_error);
    EXPECT_EQ(FileStreamingReader::readPrefix(file, 100), QByteArray("a\nb\n"));
}

TEST(LineReader, ErrorTextsAndEquality)
{
    const std::pair<FileStreamingError, const char*> cases[] = {
        {FileStreamingError::invalidFormat(QStringLiteral("x")), "Ungültiges Dateiformat: x"},
        {FileStreamingError::fileNotFound(), "Datei nicht gefunden"},
        {FileStreamingError::cannotOpenFile(), "Datei konnte nicht geöffnet werden"},
        {FileStreamingError::cancelled(), "Ladevorgang abgebrochen"},
        {FileStreamingError::emptyFile(), "Datei ist leer"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(error.description(), QString::fromUtf8(text));
    EXPECT_EQ(FileStreamingError::invalidFormat(QStringLiteral("x")),
              FileStreamingError::invalidFormat(QStringLiteral("x")));
    EXPECT_FALSE(FileStreamingError::invalidFormat(QStringLiteral("x"))
                 == FileStreamingError::invalidFormat(QStringLiteral("y")));
    EXPECT_FALSE(FileStreamingError::cancelled() == FileStreamingError::emptyFile());
    EXPECT_TRUE(FileStreamingError::cancelled().isCancellation());
    EXPECT_FALSE(FileStreamingError::emptyFile().isCancellation());
}
