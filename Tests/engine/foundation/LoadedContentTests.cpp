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

// Each reader that keeps a record per line takes a file up to its bound and refuses one record more, with a
// description that names the bound; the bound counts records kept, not the header or lines left out (a BED region that
// ends before it starts).
TEST(LoadedContent, ReadersRefuseRecordsPastTheirBound)
{
    struct Case {
        const char* name;
        std::function<LoadedContent(const std::filesystem::path&)> read;
        QByteArray head;
        QByteArray line;
    };
    const Case cases[] = {
        {"chip.txt", [](const auto& f) { return CSVGenotypeParser(3).read(f, noProgress, [] { return false; }); },
         "# rsid\tchromosome\tposition\tgenotype\n", "rs1\t1\t1\tAA\n"},
        {"calls.vcf", [](const auto& f) { return VCFParser(3).read(f, noProgress, [] { return false; }); },
         "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS1\n",
         "1\t5\t.\tA\tG\t50\tPASS\t.\tGT\t0/1\n"},
        {"regions.bed", [](const auto& f) { return BEDParser(3).read(f, noProgress, [] { return false; }); },
         "track name=x\nchr1\t9\t1\n", "1\t0\t1\n"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / c.name;
        test::writeFile(file, (c.head + c.line.repeated(3)).toStdString());
        EXPECT_EQ(c.read(file).summary().totalRecords, 3);
        test::writeFile(file, (c.head + c.line.repeated(4)).toStdString());
        try {
            c.read(file);
            ADD_FAILURE() << "a record past the bound was kept";
        } catch (const FileStreamingError& error) {
            EXPECT_EQ(error.detail(), QStringLiteral("mehr als 3 Datensätze in einer Datei"));
        }
    }
}
