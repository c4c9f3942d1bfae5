#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/ClinVarMainTable.h"
#include "engine/interpretation/ClinVarOtherTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

ClinVarEntry entry(std::int64_t chromosome, std::int64_t position, char ref, char alt, const char* significance,
                   const char* variation = "17", const char* rs = "123", const char* gene = "BRCA1, NBR2")
{
    ClinVarEntry e;
    e.chromosome = chromosome;
    e.position = position;
    e.ref = ref;
    e.alt = alt;
    e.variationID = variation;
    e.rsID = rs;
    e.significance = significance;
    e.reviewStatus = "criteria_provided,_multiple_submitters,_no_conflicts";
    e.gene = gene;
    e.condition = "Some condition";
    return e;
}

using test::failureOf;

const QString wrongFormat = QStringLiteral("Ungültiges Dateiformat: ClinVar table: wrong format.");
const QString truncated = QStringLiteral("Ungültiges Dateiformat: ClinVar table: truncated.");

} // namespace

TEST(ClinVarOtherTable, AnEmptyBuilderWritesSixteenBytes)
{
    ClinVarOtherTable::Builder builder;
    const QByteArray bytes = builder.encoded();
    EXPECT_EQ(bytes, QByteArray("SNCLINV2", 8) + QByteArray(8, '\0'));
    const auto table = ClinVarOtherTable::fromBytes(bytes);
    EXPECT_EQ(table.count(), 0u);
    EXPECT_EQ(table.genes(), std::vector<std::string>{""});
    EXPECT_TRUE(table.entries(1, 100).empty());
}

TEST(ClinVarOtherTable, RecordsReadBackByPositionInTheOrderTheyCame)
{
    ClinVarOtherTable::Builder builder;
    // Added out of order; two ALT bases at one position keep their order.
    builder.add(entry(7, 5000, 'C', 'T', "Benign/Likely benign", "9", "", " TP53 ,X"));
    builder.add(entry(1, 200, 'A', 'G', "Uncertain significance"));
    builder.add(entry(1, 200, 'A', 'T', "Likely benign", "notanumber", "44", ""));
    builder.add(entry(26, 3243, 'a', 'g', "Benign", "4294967295", "4294967296", "MT-TL1"));
    builder.add(entry(1, 300, 'A', 'N', "Benign")); // no base: left out
    const auto table = ClinVarOtherTable::fromBytes(builder.encoded());
    EXPECT_EQ(table.count(), 4u);

    const auto two = table.entries(1, 200);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].alt, 'G');
    EXPECT_EQ(two[0].significance, "Uncertain significance");
    EXPECT_EQ(two[0].reviewStatus, "criteria_provided,_multiple_submitters,_no_conflicts");
    EXPECT_EQ(two[0].gene, "BRCA1"); // the first gene only
    EXPECT_EQ(two[0].variationID, "17");
    EXPECT_EQ(two[0].rsID, "123");
    EXPECT_EQ(two[0].condition, "—");
    EXPECT_EQ(two[0].category(), ClinVarEntry::Category::uncertain);
    EXPECT_EQ(two[1].alt, 'T');
    EXPECT_EQ(two[1].significance, "Likely benign");
    EXPECT_EQ(two[1].variationID, "0");
    EXPECT_EQ(two[1].rsID, "44");
    EXPECT_EQ(two[1].gene, "");

    const auto tp53 = table.entries(7, 5000);
    ASSERT_EQ(tp53.size(), 1u);
    EXPECT_EQ(tp53[0].gene, "TP53");
    EXPECT_EQ(tp53[0].rsID, "");
    EXPECT_EQ(tp53[0].significance, "Benign/Likely benign");
    EXPECT_EQ(tp53[0].category(), ClinVarEntry::Category::benign);

    const auto mt = table.entries(26, 3243);
    ASSERT_EQ(mt.size(), 1u);
    EXPECT_EQ(mt[0].ref, 'A');
    EXPECT_EQ(mt[0].variationID, "4294967295");
    EXPECT_EQ(mt[0].rsID, ""); // beyond 32 bits: none

    for (const auto& [chromosome, position] : std::vector<std::pair<int, std::int64_t>>{
             {1, 199}, {1, 201}, {1, 300}, {7, 4999}, {26, 3244}, {27, 1}, {1, -1}, {-1, 200}, {0, 0}})
        EXPECT_TRUE(table.entries(chromosome, position).empty()) << chromosome << ":" << position;
}

TEST(ClinVarOtherTable, EachStoredValueReadsBackAsItsCategoryAndStars)
{
    for (int code = 0; code <= 3; ++code) {
        const auto text = ClinVarOtherTable::significanceText(code);
        EXPECT_EQ(ClinVarCategories::of(text),
                  code == 0 ? ClinVarEntry::Category::uncertain : ClinVarEntry::Category::benign);
        ClinVarOtherTable::Builder builder;
        builder.add(entry(2, 10, 'G', 'A', std::string(text).c_str()));
        EXPECT_EQ(ClinVarOtherTable::fromBytes(builder.encoded()).entries(2, 10).at(0).significance, text);
    }
    for (int stars = 0; stars <= 4; ++stars)
        EXPECT_EQ(ClinVarEntry::stars(ClinVarOtherTable::reviewStatusText(stars)), stars);
}

TEST(ClinVarOtherTable, DamagedFilesAreRefusedOrReadWithinTheirRecords)
{
    ClinVarOtherTable::Builder builder;
    builder.add(entry(3, 77, 'A', 'C', "Benign"));
    builder.add(entry(3, 77, 'A', 'G', "Benign"));
    const QByteArray good = builder.encoded();

    struct Case {
        const char* what;
        QByteArray bytes;
        QString error;
    };
    QByteArray longGenes = good;
    longGenes[8] = char(0xFF); // the gene text would run past the end
    QByteArray manyRecords = good;
    manyRecords[12 + 5] = char(3); // "BRCA1" is 5 bytes: N becomes 3 of 2 present
    const Case refused[] = {
        {"other magic", QByteArray("SNCLINV1") + good.mid(8), wrongFormat},
        {"shorter than 16 bytes", good.left(15), wrongFormat},
        {"empty", QByteArray(), wrongFormat},
        {"gene text past the end", longGenes, truncated},
        {"more records than bytes", manyRecords, truncated},
        {"cut in a record", good.left(good.size() - 1), truncated},
    };
    for (const Case& c : refused)
        EXPECT_EQ(failureOf([&] { ClinVarOtherTable::fromBytes(c.bytes); }), c.error) << c.what;

    // Bytes after the records are allowed; codes out of range are read within bounds.
    QByteArray damaged = good + "trailing";
    const qsizetype first = 16 + 5;
    damaged[first + 8] = char(0x4F); // allele code 4: no base, the record is left out
    const qsizetype second = first + 22;
    damaged[second + 9] = char(9); // significance code beyond the table
    damaged[second + 10] = char(200); // stars
    damaged[second + 11] = char(0xFF); // gene index beyond the names
    damaged[second + 12] = char(0xFF);
    const auto table = ClinVarOtherTable::fromBytes(damaged);
    const auto read = table.entries(3, 77);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].alt, 'G');
    EXPECT_EQ(read[0].significance, "Benign/Likely benign");
    EXPECT_EQ(read[0].reviewStatus, "practice_guideline");
    EXPECT_EQ(read[0].gene, "");
}

TEST(ClinVarMainTable, IndexesReadableLinesByPositionKeepingFileOrder)
{
    const ClinVarEntry a = entry(2, 50, 'A', 'G', "Pathogenic", "1");
    const ClinVarEntry b = entry(1, 900, 'C', 'T', "risk factor", "2");
    const ClinVarEntry c = entry(2, 50, 'A', 'T', "drug response", "3");
    const ClinVarEntry mt = entry(26, 8993, 'T', 'G', "Pathogenic", "4");
    const std::string text = a.tsv() + "\n\n" + b.tsv() + "\n1\tfive\tA\tG\t1\t2\tx\tr\tg\tc\n" + c.tsv()
                           + "\n1\t4294967296\tA\tG\t1\t2\tx\tr\tg\tc\n-3\t5\tA\tG\t1\t2\tx\tr\tg\tc\n" + mt.tsv();
    const ClinVarMainTable table(QByteArray::fromStdString(text));
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table.skipped(), 3u);
    EXPECT_EQ(table.entries(2, 50), (std::vector<ClinVarEntry>{a, c}));
    EXPECT_EQ(table.entries(1, 900), std::vector<ClinVarEntry>{b});
    EXPECT_EQ(table.entries(26, 8993), std::vector<ClinVarEntry>{mt});
    EXPECT_TRUE(table.entries(2, 51).empty());
    EXPECT_EQ(table.all(), (std::vector<ClinVarEntry>{b, a, c, mt}));
}
