#include "engine/comparison/SegmentFinder.h"
#include "engine/painter/SegmentImport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;
using namespace sorvid::ChromosomePainter;

namespace {

// What a segment says, without its random id.
std::vector<std::tuple<QString, std::int64_t, std::int64_t, std::int64_t, double, std::optional<std::int64_t>>>
essence(const std::vector<PaintedSegment>& segments)
{
    std::vector<std::tuple<QString, std::int64_t, std::int64_t, std::int64_t, double, std::optional<std::int64_t>>>
        result;
    for (const auto& s : segments)
        result.emplace_back(s.matchName, s.chromosome, s.start, s.end, s.centiMorgans, s.snps);
    return result;
}

std::vector<PaintedSegment> segmentsOfText(const QByteArray& text, const QString& file = QStringLiteral("s.csv"))
{
    return segmentsOf(parseDelimited(text), file, std::nullopt);
}

} // namespace

TEST(SegmentImport, OneListReadsAlikeInEveryDialectAndASecondImportAddsNothing)
{
    const TempDir dir;
    const QByteArray comma = "\xEF\xBB\xBF# exported by a match service\n"
                             "Match Name,Chromosome,Start Location,End Location,Centimorgans,Matching SNPs\n"
                             "\"Müller, Anna\",7,\"1,234,567\",\"9,876,543\",12.5,\"2,100\"\r\n"
                             "\n"
                             "\"John \"\"Jack\"\" Smith\",X,100000,2000000,7.25,900\n";
    const QByteArray semicolon = "Match name;Chr;Start;End;cM;SNPs\r\n"
                                 "M\xFCller, Anna;chr7;1234567;9876543;12,5;2100\r\n"
                                 "\"John \"\"Jack\"\" Smith\";x;100000.0;2000000;7,25;900\r\n";
    const QByteArray tab = "name\tchromosome\tstart_bp\tend_bp\tgenetic distance\tsnp count\n"
                           "M\xC3\xBCller, Anna\t7\t1234567\t9876543\t12.5\t2100\n"
                           "\"John \"\"Jack\"\" Smith\"\t23\t100000\t2000000\t7.25\t900\n";
    writeBytes(dir / "utf8.csv", comma);
    writeBytes(dir / "latin1.csv", semicolon);
    writeBytes(dir / "list.tsv", tab);

    const auto first = importSegments(dir / "utf8.csv");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].matchName, QStringLiteral("Müller, Anna"));
    EXPECT_EQ(first[1].matchName, QStringLiteral("John \"Jack\" Smith"));
    EXPECT_EQ(first[1].chromosome, 23);
    EXPECT_EQ(first[0].source, QStringLiteral("utf8.csv"));
    EXPECT_EQ(first[0].side, ParentalSide::unknown);
    EXPECT_EQ(essence(importSegments(dir / "latin1.csv")), essence(first));
    EXPECT_EQ(essence(importSegments(dir / "list.tsv")), essence(first));

    ChromosomeMapDocument document;
    EXPECT_EQ(merge(first, document), 2);
    for (const char* file : {"utf8.csv", "latin1.csv", "list.tsv"})
        EXPECT_EQ(merge(importSegments(dir / file), document), 0) << file;
    EXPECT_EQ(document.segments.size(), 2u);
}

TEST(SegmentImport, ChoosesTheSeparatorAndTheBestColumn)
{
    EXPECT_EQ(parseDelimited("Chr;Start;End;cM\n1;2;3;4").header.size(), 4);
    EXPECT_EQ(parseDelimited("a\tb\tc,d,e\n").header,
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c,d,e")})); // tie: tab first
    EXPECT_EQ(splitCells(QStringLiteral("  x , \"a,\"\"b\"\" \" ,"), u','),
              (QStringList{QStringLiteral("x"), QStringLiteral("a,\"b\""), QString()}));
    // "match name" ranks above "name"; a comment needs "#" as the very first character.
    const auto segments =
        segmentsOfText("Name,Match Name,Chr,Start,End\n  # note,Kim,1,100,200\n#skipped,Lee,1,100,200\n");
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].matchName, QStringLiteral("Kim"));
}

TEST(SegmentImport, SkipsRowsWhosePositionsAreNotWholeNumbers)
{
    const QByteArray text = "Chromosome,Start,End,cM\n"
                            "chr7,1234567.0,2000000,1\n" // zero fraction: kept as 1,234,567
                            "1,1.2E+07,20000000,1\n" // exponent: skipped, not read as 1207
                            "1,12.5,200,1\n" // fraction: skipped
                            "1,-5,200,1\n" // sign: skipped
                            "Y,100,200,1\n"
                            "MT,100,200,1\n"
                            "0,100,200,1\n"
                            "1,500,500,1\n" // start not below end
                            "2,\"1.000.000\",\"2.000.000,00\",1\n"
                            "3,100,99999999999999999999,1\n"; // past 64 bits
    const auto segments = segmentsOfText(text);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].start, 1'234'567);
    EXPECT_EQ(segments[0].chromosome, 7);
    EXPECT_EQ(segments[1].start, 1'000'000);
    EXPECT_EQ(segments[1].end, 2'000'000);
}

TEST(SegmentImport, MissingOrImplausibleCentiMorgansTakeTheChromosomeRate)
{
    const double expected = 286.0 / 249250621.0 * 1000000.0;
    const auto segments = segmentsOfText("Chr,Start,End,cM\n1,1000000,2000000,\n1,1000000,2000000,nan\n"
                                         "1,1000000,2000000,-3\n1,1000000,2000000,n/a\n1,1000000,2000000,inf\n"
                                         "1,1000000,2000000,\"7,5\"\n");
    ASSERT_EQ(segments.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(segments[i].centiMorgans, expected) << i;
    EXPECT_DOUBLE_EQ(segments[5].centiMorgans, 7.5);
    // Without a name column the file's name is the match name.
    EXPECT_EQ(segments[0].matchName, QStringLiteral("s.csv"));
}

TEST(SegmentImport, RefusesUnknownTablesAndOversizedFiles)
{
    try {
        segmentsOfText("Kit,Relative,Length\n1,2,3\n");
        FAIL();
    } catch (const Error& error) {
        EXPECT_TRUE(error.description().endsWith(QStringLiteral(": Kit, Relative, Length")))
            << error.description().toStdString();
    }
    EXPECT_THROW(segmentsOfText("# only a comment\n\n"), Error);

    const TempDir dir;
    {
        std::filesystem::path big = dir / "big.csv";
        std::FILE* file = std::fopen(big.c_str(), "wb");
        ASSERT_TRUE(file);
        std::fseek(file, long(maximumImportBytes), SEEK_SET); // sparse: refused by its size, never read
        std::fputc('\n', file);
        std::fclose(file);
    }
    EXPECT_THROW(importSegments(dir / "big.csv"), Error);
    EXPECT_THROW(importSegments(dir.path()), Error);
}

TEST(SegmentImport, MergeTreatsCaseOnlyNameChangesAsDuplicates)
{
    auto segments = segmentsOfText("Name,Chr,Start,End,cM\nJOHN SMITH,1,100,200,5\nJohn Smith,1,100,200,9\n"
                                   "John Smith,1,100,201,9\n");
    ChromosomeMapDocument document;
    document.ancestors.push_back({QUuid::createUuid(), QStringLiteral("A"), ParentalSide::maternal, 0});
    EXPECT_EQ(merge({segments[0]}, document), 1);
    document.segments[0].ancestorID = document.ancestors[0].id;
    EXPECT_EQ(merge(segments, document), 1); // only the one with another end
    EXPECT_EQ(document.segments[0].ancestorID, document.ancestors[0].id); // existing ones untouched
    EXPECT_DOUBLE_EQ(document.segments[0].centiMorgans, 5);
}
