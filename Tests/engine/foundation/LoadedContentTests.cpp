#include "engine/foundation/BEDParser.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/LoadedContent.h"
#include "engine/foundation/VCFParser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorvid;

namespace {

DatasetSummary summaryNamed(const char* formatName)
{
    DatasetSummary s;
    s.kind = DNAFileKind::autosomal;
    s.formatName = QString::fromUtf8(formatName);
    s.totalRecords = 10;
    s.chromosomeCounts = {{QStringLiteral("1"), 10}};
    s.noCallCount = 1;
    s.noCallRate = 0.1;
    s.headerAttributes = {{QStringLiteral("Format"), QStringLiteral("CSV")}};
    s.warnings = {QStringLiteral("warning.fewRecords")};
    return s;
}

} // namespace

TEST(LoadedContent, SummaryEqualityLeavesOutCountsRateAndAttributes)
{
    const DatasetSummary a = summaryNamed("CSV");
    DatasetSummary b = a;
    b.chromosomeCounts = {{QStringLiteral("2"), 3}};
    b.noCallRate = 0.5;
    b.headerAttributes.clear();
    EXPECT_EQ(a, b);

    b = a;
    b.warnings.push_back(QStringLiteral("warning.other"));
    EXPECT_NE(a, b);
    b = a;
    b.haplogroupHint = QStringLiteral("R1b");
    EXPECT_NE(a, b);
    b = a;
    b.detectedReference = QStringLiteral("GRCh37 (hg19)");
    EXPECT_NE(a, b);
}

TEST(LoadedContent, SummaryOfEveryCase)
{
    const LoadedContent contents[] = {
        {VariantsContent{std::make_shared<VariantList>(), summaryNamed("CSV")}},
        {BedContent{{}, summaryNamed("BED")}},
        {FastaContent{{}, summaryNamed("FASTA"), "/data/mt.fasta"}},
        {BamContent{{}, summaryNamed("BAM")}},
        {GenericTableContent{{QStringLiteral("a")}, {}, {}, summaryNamed("Table")}},
    };
    const char* expected[] = {"CSV", "BED", "FASTA", "BAM", "Table"};
    for (std::size_t i = 0; i < std::size(contents); ++i)
        EXPECT_EQ(contents[i].summary().formatName, QString::fromUtf8(expected[i]));
}

TEST(LoadedContent, VariantListGivesBackWhatWasAppended)
{
    VariantList list;
    list.append({"rs1", "1", 100, "A", "G", "AG", false, 30.5, "PASS", {10, 20}, "On_Haplotree", "Yes"});
    list.append({"rs2", "X", 0, "", "", "--", true, std::nullopt, std::nullopt, {31, 5}, {}, {}});
    list.append({"rs3", "1", 7, "C", "", "", false, 0.0, "", {37, 0}, {}, {}});
    ASSERT_EQ(list.size(), 3u);

    const GenomicVariantRecord first = list[0];
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.name, "rs1");
    EXPECT_EQ(first.chromosome, "1");
    EXPECT_EQ(first.position, 100);
    EXPECT_EQ(first.reference, "A");
    EXPECT_EQ(first.alternative, "G");
    EXPECT_EQ(first.genotype, "AG");
    EXPECT_EQ(first.quality, 30.5);
    EXPECT_EQ(first.filter, std::optional<std::string>("PASS"));
    EXPECT_EQ(first.location, (LineLocation{10, 20}));
    EXPECT_EQ(first.extraFields, (std::map<std::string, std::string>{{"On_Haplotree", "Yes"}}));

    const GenomicVariantRecord second = list[1];
    EXPECT_EQ(second.id, 1);
    EXPECT_TRUE(second.isNoCall);
    EXPECT_EQ(second.chromosome, "X");
    EXPECT_EQ(second.quality, std::nullopt);
    EXPECT_EQ(second.filter, std::nullopt);
    EXPECT_TRUE(second.extraFields.empty());

    // A quality of 0 and an empty filter are values, not absences.
    const GenomicVariantRecord third = list[2];
    EXPECT_EQ(third.chromosome, "1");
    EXPECT_EQ(third.quality, 0.0);
    EXPECT_EQ(third.filter, std::optional<std::string>(""));
    EXPECT_EQ(list.genotype(0), "AG");
    EXPECT_EQ(list.location(2), (LineLocation{37, 0}));
}

// Rows and texts live in blocks: what is appended comes back whole across a block's end, for short texts,
// for texts too long for a row's own lengths, and for rows of both kinds mixed.
TEST(LoadedContent, VariantListKeepsTextsWholeAcrossItsBlocks)
{
    VariantList list;
    const std::string longGenotype(70'000, 'A');
    const std::string wideName(60'000, 'n');
    const auto nameOf = [&](std::size_t i) {
        return i % 97 == 0 ? wideName + std::to_string(i) : "rs" + std::to_string(i);
    };
    constexpr std::size_t rows = 200'000; // past three blocks of rows and, with the wide names, of text
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string name = nameOf(i);
        const bool longRow = i % 50'000 == 7;
        list.append({name,
                     i % 2 ? "2" : "1",
                     std::int64_t(i),
                     "A",
                     "G",
                     longRow ? longGenotype : "AG",
                     false,
                     std::nullopt,
                     std::nullopt,
                     {std::int64_t(i) * 10, 9},
                     {},
                     {}});
    }
    ASSERT_EQ(list.size(), rows);
    for (std::size_t i = 0; i < rows; ++i) {
        ASSERT_EQ(list.name(i), nameOf(i)) << i;
        ASSERT_EQ(list.genotype(i), i % 50'000 == 7 ? longGenotype : "AG") << i;
        ASSERT_EQ(list.chromosome(i), i % 2 ? "2" : "1") << i;
        ASSERT_EQ(list.position(i), std::int64_t(i));
    }
    EXPECT_EQ(list[65'536].reference, "A");
    EXPECT_EQ(list[50'007].alternative, "G");
    // Whole blocks count: more than the texts and rows, but never twice what they need.
    const std::size_t needed = rows * 56 + (rows / 97 + 1) * wideName.size() + 4 * longGenotype.size();
    EXPECT_GE(list.keptBytes(), needed);
    EXPECT_LT(list.keptBytes(), needed + (std::size_t(24) << 20));
}

TEST(LoadedContent, RecordEqualityAndHashing)
{
    VariantList list;
    list.append({"rs1", "1", 100, "A", "G", "AG", false, 0.0, "PASS", {10, 20}, "On_Haplotree", "Yes"});
    const GenomicVariantRecord a = list[0];
    GenomicVariantRecord b = a;
    const std::hash<GenomicVariantRecord> hashVariant;
    EXPECT_EQ(hashVariant(a), hashVariant(b));
    b.quality = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashVariant(a), hashVariant(b));
    b.extraFields["On_Haplotree"] = "No";
    EXPECT_NE(a, b);
    EXPECT_NE(hashVariant(a), hashVariant(b));
    b = a;
    b.filter.reset();
    EXPECT_NE(a, b);
    EXPECT_NE(hashVariant(a), hashVariant(b));

    const BAMReferenceSequence chr1{QStringLiteral("chr1"), 249'250'621};
    const BAMReferenceSequence other{QStringLiteral("chr1"), 248'956'422};
    EXPECT_EQ(chr1.id(), other.id());
    EXPECT_NE(chr1, other);
    EXPECT_NE(std::hash<BAMReferenceSequence>()(chr1), std::hash<BAMReferenceSequence>()(other));

    const BEDRegionRecord region{
        QStringLiteral("r1"), QStringLiteral("chrY"), 0, 10, std::nullopt, 0.0, QStringLiteral("+"), {0, 12}};
    BEDRegionRecord negativeZero = region;
    negativeZero.score = -0.0;
    EXPECT_EQ(std::hash<BEDRegionRecord>()(region), std::hash<BEDRegionRecord>()(negativeZero));
    BEDRegionRecord named = region;
    named.name = QString();
    EXPECT_NE(region, named);
    EXPECT_NE(std::hash<BEDRegionRecord>()(region), std::hash<BEDRegionRecord>()(named));

    EXPECT_EQ(std::hash<LineLocation>()({3, 8}), std::hash<LineLocation>()({3, 8}));
    EXPECT_NE(std::hash<LineLocation>()({3, 8}), std::hash<LineLocation>()({8, 3}));
}

// Each reader that keeps records takes a file up to its bound and refuses what would pass it, with a description
// that names the bound; the bound counts what is kept, not the header or lines left out (a BED region that ends
// before it starts). BED counts regions; the chip and VCF readers count the memory their records keep, so a file
// of one row block and one row more needs exactly what a read without bound kept, and is refused with a byte less.
TEST(LoadedContent, ReadersRefuseRecordsPastTheirBound)
{
    struct Case {
        const char* name;
        std::function<LoadedContent(const std::filesystem::path&, std::size_t bound)> read;
        QByteArray head;
        QByteArray line;
    };
    const Case variantCases[] = {
        {"chip.txt",
         [](const auto& f, std::size_t bound) {
             return CSVGenotypeParser(bound).read(f, noProgress, [] { return false; });
         },
         "# rsid\tchromosome\tposition\tgenotype\n", "rs1\t1\t1\tAA\n"},
        {"calls.vcf",
         [](const auto& f, std::size_t bound) { return VCFParser(bound).read(f, noProgress, [] { return false; }); },
         "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\n",
         "1\t5\t.\tA\tG\t50\tPASS\t.\tGT\t0/1\n"},
    };
    test::TempDir dir;
    for (const Case& c : variantCases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        test::writeFile(file, (c.head + c.line.repeated(65'537)).toStdString());
        const LoadedContent whole = c.read(file, largestVariantBytes);
        ASSERT_EQ(whole.summary().totalRecords, 65'537);
        const std::size_t kept = std::get<VariantsContent>(whole.value).records->keptBytes();
        EXPECT_EQ(c.read(file, kept).summary().totalRecords, 65'537);
        try {
            c.read(file, kept - 1);
            ADD_FAILURE() << "records past the bound were kept";
        } catch (const FileStreamingError& error) {
            EXPECT_EQ(error.detail(), QStringLiteral("zu viele Datensätze für eine Datei (mehr als %1 MiB im Speicher)")
                                          .arg((kept - 1) >> 20));
        }
    }

    const auto bedFile = dir / "regions.bed";
    const QByteArray bedHead = "track name=x\nchr1\t9\t1\n";
    test::writeFile(bedFile, (bedHead + QByteArray("1\t0\t1\n").repeated(3)).toStdString());
    EXPECT_EQ(BEDParser(3).read(bedFile, noProgress, [] { return false; }).summary().totalRecords, 3);
    test::writeFile(bedFile, (bedHead + QByteArray("1\t0\t1\n").repeated(4)).toStdString());
    try {
        BEDParser(3).read(bedFile, noProgress, [] { return false; });
        ADD_FAILURE() << "a region past the bound was kept";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.detail(), QStringLiteral("mehr als 3 Datensätze in einer Datei"));
    }
}
