#include "PreviewBuilder.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <random>

using namespace sorvid::test;
namespace fs = std::filesystem;

namespace {

// One gzip member holding `data`, as a BGZF block would.
std::string gzipMember(std::string_view data)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// The start of a BAM stream: magic, declared header length and the header text.
std::string bamStart(std::string_view header, std::int32_t declared)
{
    std::string out("BAM\x01", 4);
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((static_cast<std::uint32_t>(declared) >> shift) & 0xFF);
    }
    return out + std::string(header);
}

std::string bamStart(std::string_view header)
{
    return bamStart(header, static_cast<std::int32_t>(header.size()));
}

std::string body(const std::string& page)
{
    const auto start = page.find("Vorschau</p>\n");
    return page.substr(start + 13, page.size() - start - 13 - std::string("\n</body></html>").size());
}

} // namespace

TEST(Preview, PageFrameEscapesTheNameAndEndsWithoutALineFeed)
{
    TempDir dir;
    const fs::path file = dir / "<script>alert(\"x&y\")<script>.fa";
    writeFile(file, ">s\nACGT\n");
    const std::string page = PreviewBuilder::html(file);
    EXPECT_EQ(page.substr(0, page.find('\n')), "<html><head><meta charset=\"utf-8\"><style>");
    EXPECT_NE(page.find("\n</style></head><body>\n<h1>&lt;script&gt;alert(\"x&amp;y\")&lt;script&gt;.fa</h1>"
                        "<p class=\"muted\">Sorvid Nucleora · Vorschau</p>\n"),
              std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_TRUE(page.ends_with("…</pre>\n</body></html>"));
    // Five style lines between the first line and the end of the style sheet.
    const auto styleEnd = page.find("</style>");
    EXPECT_EQ(std::count(page.begin(), page.begin() + static_cast<long>(styleEnd), '\n'), 6);

    // The window's page loses the dark-mode line only; the rules after it stay.
    const std::string light = PreviewBuilder::lightPage(page);
    EXPECT_EQ(light, page.substr(0, page.find("@media")) + page.substr(page.find("h1 {")));
    EXPECT_EQ(PreviewBuilder::lightPage(light), light);
    EXPECT_EQ(PreviewBuilder::lightPage("a\n@media x {}"), "a\n");
}

TEST(Preview, TheExtensionChoosesTheBody)
{
    TempDir dir;
    const struct {
        const char* name;
        const char* marker;
    } cases[] = {{"a.BED", "Regionen"},  {"a.Bed", "Regionen"},        {"a.bed", "Regionen"},
                 {"a.BAM", "BAM-Datei"}, {"a.fa", "Sequenzen"},        {"a.fna", "Sequenzen"},
                 {"a.txt", "Sequenzen"}, {"noextension", "Sequenzen"}, {"a.bed.gz", "Sequenzen"}};
    for (const auto& c : cases) {
        writeFile(dir / c.name, "chr1\t0\t10\n");
        EXPECT_NE(PreviewBuilder::html(dir / c.name).find(c.marker), std::string::npos) << c.name;
    }
}

TEST(Preview, TablesAndLinesFollowTheirRules)
{
    EXPECT_EQ(PreviewBuilder::table({}), "<table></table>");
    EXPECT_EQ(PreviewBuilder::table({{"<b>k", "a&b>"}}),
              "<table><tr><td><b>&lt;b&gt;k</b></td><td>a&amp;b&gt;</td></tr></table>");
    EXPECT_EQ(PreviewBuilder::escape("&lt;"), "&amp;lt;");

    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {{"a\r\n\r\nb", {"a", "b"}},
                 {"\n\r\n\v\f", {}},
                 {"x\xC2\x85y\xE2\x80\xA8z\xE2\x80\xA9w", {"x", "y", "z", "w"}},
                 {"last line without feed", {"last line without feed"}}};
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto line : PreviewBuilder::lines(c.text)) {
            got.emplace_back(line);
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
    EXPECT_EQ(PreviewBuilder::repairUtf8("a\xFF"
                                         "b\xE2\x80"),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(Preview, TextSampleKeepsOnlyCompleteLinesPastTheBudget)
{
    TempDir dir;
    writeFile(dir / "exact", "ab\ncd");
    const auto exact = PreviewBuilder::textSample(dir / "exact", 5);
    EXPECT_EQ(exact.text, "ab\ncd");
    EXPECT_FALSE(exact.truncated);

    writeFile(dir / "longer", "ab\ncde");
    const auto longer = PreviewBuilder::textSample(dir / "longer", 5);
    EXPECT_EQ(longer.text, "ab\n");
    EXPECT_TRUE(longer.truncated);

    // A CR alone is a line break too.
    writeFile(dir / "carriage", "ab\rcde");
    EXPECT_EQ(PreviewBuilder::textSample(dir / "carriage", 5).text, "ab\r");

    writeFile(dir / "oneline", "abcdefgh");
    const auto oneLine = PreviewBuilder::textSample(dir / "oneline", 5);
    EXPECT_EQ(oneLine.text, "");
    EXPECT_TRUE(oneLine.truncated);

    writeFile(dir / "bom", "\xEF\xBB\xBF>s\nAC\n");
    EXPECT_EQ(PreviewBuilder::textSample(dir / "bom", 100).text, ">s\nAC\n");
}

TEST(Preview, UnreadableFilesSaySoAndEmptyOnesShowZero)
{
    TempDir dir;
    fs::create_directories(dir / "folder.bed");
    for (const auto& [name, expected] :
         std::vector<std::pair<fs::path, std::string>>{{dir / "missing.bed", "<p>Keine lesbare BED-Datei.</p>"},
                                                       {dir / "folder.bed", "<p>Keine lesbare BED-Datei.</p>"},
                                                       {dir / "missing.fa", "<p>Keine lesbare FASTA-Datei.</p>"},
                                                       {dir / "missing.bam", "<p>Keine lesbare BAM-Datei.</p>"}}) {
        EXPECT_EQ(body(PreviewBuilder::html(name)), expected) << name;
    }
    writeFile(dir / "empty.bed", "");
    EXPECT_NE(PreviewBuilder::bed(dir / "empty.bed", 100)
                  .find("<td><b>Regionen</b></td><td>0</td></tr><tr><td><b>"
                        "Abgedeckt</b></td><td>0.00 Mb</td></tr><tr><td><b>"
                        "Chromosomen</b></td><td></td>"),
              std::string::npos);
    writeFile(dir / "empty.fa", "");
    EXPECT_EQ(PreviewBuilder::fasta(dir / "empty.fa", 100),
              "<table><tr><td><b>Sequenzen</b></td><td>0</td></tr><tr><td><b>Länge</b></td><td>0 bp</td></tr><tr>"
              "<td><b>GC-Anteil</b></td><td>0.0 %</td></tr><tr><td><b>Unbekannt (N)</b></td><td>0</td></tr>"
              "</table><pre>…</pre>");
}

TEST(Preview, BedCountsRegionsBasesAndTheBusiestChromosomes)
{
    TempDir dir;
    const struct {
        std::string text;
        std::string regions;
        std::string covered;
        std::string chromosomes;
    } cases[] = {
        {"chr1\t0\t100\nchr1 200  250\nchr2\t5\t10\n", "3", "0.00 Mb", "chr1 (2), chr2 (1)"},
        {"chrY\t0\t12345678\n", "1", "12.35 Mb", "chrY (1)"},
        {"chr1\t100\t50\nchr1\t-5\t10\n", "2", "0.00 Mb", "chr1 (2)"},
        {"# x\t1\t2\ntrack name=x\nbrowser position chr1\nchrom\tstart\tend\nchr1\t1\nchr1\t100.0\t200\n"
         "chr1\t1e5\t2\n+chr\t+1\t+1000001\n",
         "1", "1.00 Mb", "+chr (1)"},
        // Coordinates whose span leaves 64 bits are skipped; the sum saturates rather than wraps.
        {"a\t-9223372036854775808\t9223372036854775807\nb\t0\t9223372036854775807\nb\t0\t9223372036854775807\n", "2",
         "9223372036854.78 Mb", "b (2)"},
        {"c1\t0\t1\nc2\t0\t1\nc2\t0\t1\nc3\t0\t1\nc4\t0\t1\nc5\t0\t1\nc6\t0\t1\nc7\t0\t1\nc8\t0\t1\nc9\t0\t1\n"
         "c10\t0\t1\n",
         "11", "0.00 Mb", "c2 (2), c1 (1), c3 (1), c4 (1), c5 (1), c6 (1), c7 (1), c8 (1)"},
    };
    for (const auto& c : cases) {
        writeFile(dir / "r.bed", c.text);
        const std::string out = PreviewBuilder::bed(dir / "r.bed", PreviewBuilder::bedBudget);
        EXPECT_EQ(out, "<table><tr><td><b>Regionen</b></td><td>" + c.regions
                           + "</td></tr><tr><td><b>Abgedeckt</b></td><td>" + c.covered
                           + "</td></tr><tr><td><b>Chromosomen</b></td><td>" + c.chromosomes
                           + "</td></tr></table><p class=\"muted\">BED: 0-basierte, halb-offene Koordinaten. Bei Big "
                             "Y = zuverlässig gelesene Bereiche.</p>")
            << c.text;
    }
    writeFile(dir / "big.bed", "chr1\t0\t10\nchr1\t0\t10\n");
    const std::string partial = PreviewBuilder::bed(dir / "big.bed", 15);
    EXPECT_TRUE(partial.starts_with("<p><b>Teilvorschau – nur vollständig gelesene Zeilen."));
    EXPECT_NE(partial.find("<td><b>Regionen</b></td><td>1</td>"), std::string::npos);
}

TEST(Preview, FastaCountsLengthGCAndUnknownBases)
{
    TempDir dir;
    writeFile(dir / "s.fa", ">seq1 test\nacgtn\n");
    EXPECT_EQ(PreviewBuilder::fasta(dir / "s.fa", 100),
              "<table><tr><td><b>Überschrift</b></td><td>seq1 test</td></tr><tr><td><b>Sequenzen</b></td><td>1"
              "</td></tr><tr><td><b>Länge</b></td><td>5 bp</td></tr><tr><td><b>GC-Anteil</b></td><td>40.0 %</td>"
              "</tr><tr><td><b>Unbekannt (N)</b></td><td>1</td></tr></table><pre>ACGTN…</pre>");

    for (const auto& [length, hint] : std::vector<std::pair<int, bool>>{
             {15999, false}, {16000, true}, {16569, true}, {17200, true}, {17201, false}}) {
        writeFile(dir / "mt.fasta", ">mt\n" + std::string(static_cast<std::size_t>(length), 'A') + "\n");
        EXPECT_EQ(PreviewBuilder::html(dir / "mt.fasta").find("Hinweis") != std::string::npos, hint) << length;
    }
    // A truncated sample never gets the hint, and the sample shows 600 characters.
    writeFile(dir / "mt.fasta", ">mt\n" + std::string(16569, 'c') + "\n>x\n");
    const std::string cut = PreviewBuilder::fasta(dir / "mt.fasta", 16569 + 5);
    EXPECT_EQ(cut.find("Hinweis"), std::string::npos);
    EXPECT_NE(cut.find("<pre>" + std::string(600, 'C') + "…</pre>"), std::string::npos);

    writeFile(dir / "odd.fa", "ac\n>\ngg<\n");
    const std::string odd = PreviewBuilder::fasta(dir / "odd.fa", 100);
    EXPECT_NE(odd.find("<td><b>Überschrift</b></td><td></td>"), std::string::npos);
    EXPECT_NE(odd.find("<td><b>Länge</b></td><td>5 bp</td>"), std::string::npos);
    EXPECT_NE(odd.find("<pre>ACGG&lt;…</pre>"), std::string::npos);
}

TEST(Preview, BamShowsContigsFirstReadGroupAndPrograms)
{
    TempDir dir;
    std::string header = "@HD\tVN:1.6\n";
    for (int i = 1; i <= 25; ++i) {
        header += "@SQ\tSN:chr" + std::to_string(i) + "\tLN:1000\n";
    }
    header += "@sq\tSN:lower\n@RG\tID:one\tSM:Jonas\n@RG\tID:two\n@PG\tID:aligner\tCL:a <b> & c "
            + std::string(200, 'x') + "\n";
    // Two members, the second splitting the header, then the empty end-of-file block.
    const std::string stream = bamStart(header) + "binary reference list";
    writeFile(dir / "a.bam", gzipMember(stream.substr(0, 100)) + gzipMember(stream.substr(100)) + gzipMember(""));
    const std::string pg = "@PG\tID:aligner\tCL:a <b> & c " + std::string(200, 'x');
    EXPECT_EQ(PreviewBuilder::bam(dir / "a.bam"),
              "<table><tr><td><b>Referenz-Contigs</b></td><td>25</td></tr><tr><td><b>Read-Gruppe</b></td><td>@RG"
              "\tID:one\tSM:Jonas</td></tr></table><pre>"
                  + PreviewBuilder::escape(pg.substr(0, 120)) + "</pre>");

    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"empty.bam", "", "<p>Keine lesbare BAM-Datei.</p>"},
        {"seven.bam", "BAM\x01\x00\x00\x00", "<p>Keine lesbare BAM-Datei.</p>"},
        {"text.bam", gzipMember("just some text, no magic"), "<p>Keine lesbare BAM-Datei.</p>"},
        {"plain.bam", bamStart("@SQ\tSN:1\n"), "<p>Keine lesbare BAM-Datei.</p>"},
        // A file that ends inside its header is not shown with counts as if complete.
        {"cut.bam", gzipMember(bamStart("@SQ\tSN:1\n@SQ\tSN:2\n", 5000)), "<p>Keine lesbare BAM-Datei.</p>"},
        {"negative.bam", gzipMember(bamStart("@SQ\tSN:1\n", -3)),
         "<table><tr><td><b>Referenz-Contigs</b></td><td>0</td></tr><tr><td><b>Read-Gruppe</b></td><td>—</td>"
         "</tr></table><pre></pre>"},
        {"bom.bam", gzipMember(bamStart("\xEF\xBB\xBF@SQ\tSN:1\n")),
         "<table><tr><td><b>Referenz-Contigs</b></td><td>1</td></tr><tr><td><b>Read-Gruppe</b></td><td>—</td>"
         "</tr></table><pre></pre>"},
    };
    for (const auto& c : cases) {
        writeFile(dir / c.name, c.bytes);
        EXPECT_EQ(PreviewBuilder::bam(dir / c.name), c.expected) << c.name;
    }
}

TEST(Preview, ABamHeaderLongerThanThePartReadSaysSo)
{
    TempDir dir;
    // Random letters barely compress, so this header runs past the two million bytes that are read.
    std::mt19937 random(7);
    std::string header;
    while (header.size() < 3'000'000) {
        header += "@SQ\tSN:";
        for (int i = 0; i < 60; ++i) {
            header += static_cast<char>('A' + random() % 58);
        }
        header += '\n';
    }
    std::string file;
    const std::string stream = bamStart(header);
    for (std::size_t at = 0; at < stream.size(); at += 60'000) {
        file += gzipMember(stream.substr(at, 60'000));
    }
    ASSERT_GT(file.size(), PreviewBuilder::bamBudget);
    writeFile(dir / "long.bam", file);
    EXPECT_TRUE(PreviewBuilder::bam(dir / "long.bam").starts_with("<p><b>Teilvorschau – der Dateikopf ist länger"));

    // A header that inflates past the output limit from a small file is partial too, not damaged.
    std::string repeated;
    while (repeated.size() < 5'000'000) {
        repeated += "@SQ\tSN:contig\tLN:1000\n";
    }
    writeFile(dir / "dense.bam", gzipMember(bamStart(repeated)));
    ASSERT_LT(fs::file_size(dir / "dense.bam"), PreviewBuilder::bamBudget);
    EXPECT_TRUE(PreviewBuilder::bam(dir / "dense.bam").starts_with("<p><b>Teilvorschau – der Dateikopf ist länger"));

    // Damage inside the header of a large file: the part before it is no header to count.
    std::string damaged = file;
    damaged.replace(60, 200, std::string(200, '\x7F'));
    writeFile(dir / "damaged.bam", damaged);
    EXPECT_EQ(PreviewBuilder::bam(dir / "damaged.bam"), "<p>Keine lesbare BAM-Datei.</p>");
}

TEST(Preview, OnlyTheBoundedPrefixIsRead)
{
    // An endless file: a preview that read more than its budget would never return.
    TempDir dir;
    for (const char* name : {"zero.bam", "zero.bed", "zero.fa"}) {
        fs::create_symlink("/dev/zero", dir / name);
    }
    EXPECT_EQ(PreviewBuilder::bam(dir / "zero.bam"), "<p>Keine lesbare BAM-Datei.</p>");
    EXPECT_TRUE(PreviewBuilder::bed(dir / "zero.bed", PreviewBuilder::bedBudget).starts_with("<p><b>Teilvorschau"));
    EXPECT_EQ(PreviewBuilder::fasta(dir / "zero.fa", PreviewBuilder::fastaBudget), "<p>Keine lesbare FASTA-Datei.</p>");
}

TEST(Preview, CompressedAndBinaryFilesAreNotSummarisedAsSequence)
{
    TempDir dir;
    const std::string refused = "<p>Keine lesbare FASTA-Datei.</p>";
    const std::string vcf = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\n1\t100\trs1\tA\tG\n";
    // Text files keep their figures; `shows` is a part of the body they must give.
    const struct {
        const char* name;
        std::string bytes;
        std::string shows;
    } cases[] = {
        {"calls.vcf.gz", gzipMember(vcf), refused},
        {"raw.zip", std::string("PK\x03\x04\x14\x00\x00\x00", 8) + "genome.txt", refused},
        {"nul.fa", std::string(">s\nAC\0GT\n", 10), refused},
        {"wide.txt", std::string("\xFF\xFE>\0s\0\n\0", 8), refused},
        {"noise.bin", "\x01\x02\x1B\x7F\xFF\xFE\x80\x9A\xC3(>s\nACGT\n", refused},
        {"s.fa", ">s\nACGT\n", "<td><b>Überschrift</b></td><td>s</td></tr><tr><td><b>Sequenzen</b></td><td>1</td>"},
        {"bom.fa", "\xEF\xBB\xBF>s\nACGT\n",
         "<td><b>Überschrift</b></td><td>s</td></tr><tr><td><b>Sequenzen</b></td><td>1</td>"},
        {"chip.txt", "# rsid\tchromosome\tposition\tgenotype\r\nrs1\t1\t100\tAG\r\n", "<td>47 bp</td>"},
        {"latin1.fa", ">Probe M\xFCller, K\xF6ln\nACGTACGTAC\n", "<td>10 bp</td>"},
    };
    for (const auto& c : cases) {
        writeFile(dir / c.name, c.bytes);
        const std::string shown = body(PreviewBuilder::html(dir / c.name));
        EXPECT_EQ(shown == refused, c.shows == refused) << c.name << ": " << shown;
        EXPECT_NE(shown.find(c.shows), std::string::npos) << c.name << ": " << shown;
    }
}

TEST(Preview, AgreesWithSamtoolsAndAwk)
{
    SORVID_REQUIRE_TOOL("samtools");
    SORVID_REQUIRE_TOOL("awk");
    TempDir dir;
    std::string sam = "@HD\tVN:1.6\tSO:coordinate\n";
    for (int i = 1; i <= 24; ++i) {
        sam += "@SQ\tSN:chr" + std::to_string(i) + "\tLN:" + std::to_string(1000000 + i) + "\n";
    }
    sam += "@RG\tID:rg1\tSM:Anna\tPL:ILLUMINA\n@RG\tID:rg2\tSM:Anna\n@PG\tID:mapper\tPN:mapper\tVN:2\n";
    sam += "r1\t0\tchr1\t100\t60\t4M\t*\t0\t0\tACGT\tIIII\tRG:Z:rg1\n";
    writeFile(dir / "in.sam", sam);
    ASSERT_EQ(runTool(QStringLiteral("samtools"), {QStringLiteral("view"), QStringLiteral("-b"), QStringLiteral("-o"),
                                                   QString::fromStdString((dir / "a.bam").string()),
                                                   QString::fromStdString((dir / "in.sam").string())})
                  .exitCode,
              0);
    const QString samHeader = QString::fromUtf8(
        runTool(QStringLiteral("samtools"), {QStringLiteral("view"), QStringLiteral("-H"), QStringLiteral("--no-PG"),
                                             QString::fromStdString((dir / "a.bam").string())})
            .out);
    const QStringList headerLines = samHeader.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const auto sq = headerLines.filter(QRegularExpression(QStringLiteral("^@SQ"))).size();
    const QString rg = headerLines.filter(QRegularExpression(QStringLiteral("^@RG"))).front();
    const std::string bamBody = PreviewBuilder::bam(dir / "a.bam");
    EXPECT_NE(bamBody.find("<td><b>Referenz-Contigs</b></td><td>" + std::to_string(sq) + "</td>"), std::string::npos);
    EXPECT_NE(bamBody.find("<td>" + rg.toStdString() + "</td>"), std::string::npos);
    // The program lines, samtools' own among them, each cut to 120 characters.
    QStringList programs = headerLines.filter(QRegularExpression(QStringLiteral("^@PG")));
    for (QString& line : programs) {
        line.truncate(120);
    }
    EXPECT_NE(bamBody.find("<pre>" + PreviewBuilder::escape(programs.join(QLatin1Char('\n')).toStdString()) + "</pre>"),
              std::string::npos);

    std::string bedText;
    std::mt19937 random(3);
    for (int i = 0; i < 5000; ++i) {
        const auto start = static_cast<int>(random() % 50'000'000);
        bedText += "chr" + std::to_string(1 + random() % 22) + "\t" + std::to_string(start) + "\t"
                 + std::to_string(start + 1 + static_cast<int>(random() % 20000)) + "\n";
    }
    writeFile(dir / "r.bed", bedText);
    const auto awkBed =
        runTool(QStringLiteral("awk"), {QStringLiteral("{n++; s+=$3-$2} END {printf \"%d %.2f\", n, s/1e6}"),
                                        QString::fromStdString((dir / "r.bed").string())});
    const QStringList bedFigures = QString::fromUtf8(awkBed.out).split(QLatin1Char(' '));
    const std::string bedBody = PreviewBuilder::html(dir / "r.bed");
    EXPECT_NE(bedBody.find("<td><b>Regionen</b></td><td>" + bedFigures[0].toStdString() + "</td>"), std::string::npos);
    EXPECT_NE(bedBody.find("<td>" + bedFigures[1].toStdString() + " Mb</td>"), std::string::npos);

    std::string fastaText = ">chrM mitochondrion\n";
    const char bases[] = "ACGTNacgt";
    for (int line = 0; line < 300; ++line) {
        for (int i = 0; i < 60; ++i) {
            fastaText += bases[random() % 9];
        }
        fastaText += '\n';
    }
    writeFile(dir / "m.fa", fastaText);
    const auto awkFasta =
        runTool(QStringLiteral("awk"),
                {QStringLiteral("!/^>/ {u=toupper($0); n+=length(u); g+=gsub(/[GC]/,\"\",u); x+=gsub(/N/,\"\",u)} "
                                "END {printf \"%d %.1f %d\", n, 100*g/n, x}"),
                 QString::fromStdString((dir / "m.fa").string())});
    const QStringList fastaFigures = QString::fromUtf8(awkFasta.out).split(QLatin1Char(' '));
    const std::string fastaBody = PreviewBuilder::html(dir / "m.fa");
    EXPECT_NE(fastaBody.find("<td>" + fastaFigures[0].toStdString() + " bp</td>"), std::string::npos);
    EXPECT_NE(fastaBody.find("<td>" + fastaFigures[1].toStdString() + " %</td>"), std::string::npos);
    EXPECT_NE(fastaBody.find("<td><b>Unbekannt (N)</b></td><td>" + fastaFigures[2].toStdString() + "</td>"),
              std::string::npos);
}

TEST(Preview, TheHostPrintsThePage)
{
    TempDir dir;
    writeFile(dir / "<b>Müller & Co.bed", "chr1\t0\t10\n");
    const auto result =
        runTool(QString::fromStdString((toolsDir() / "sorvid-preview").string()),
                {QStringLiteral("--html"), QString::fromStdString((dir / "<b>Müller & Co.bed").string())});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.toStdString(), PreviewBuilder::html(dir / "<b>Müller & Co.bed"));
    EXPECT_TRUE(result.out.contains("<h1>&lt;b&gt;Müller &amp; Co.bed</h1>"));
    EXPECT_EQ(runTool(QString::fromStdString((toolsDir() / "sorvid-preview").string()), {}).exitCode, 2);
}
