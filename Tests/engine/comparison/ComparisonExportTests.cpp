// The summary and details tables of the Y variant, match-list, Y-STR, mtDNA and region comparisons.

#include "engine/comparison/ComparisonExport.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace sorvid;

namespace {

DNAFileSummary file(const char* name, const char* owner, std::optional<QString> kit, std::optional<QString> build)
{
    DNAFileSummary summary;
    summary.name = QString::fromUtf8(name);
    summary.owner = QString::fromUtf8(owner);
    summary.provenance.kitNumber = std::move(kit);
    summary.provenance.referenceBuild = std::move(build);
    return summary;
}

const DNAFileSummary fileA = file("Lukas_Variants.vcf", "Lukas", QStringLiteral("B12345"), QStringLiteral("hg38"));
const DNAFileSummary fileB = file("loose.csv", "", std::nullopt, std::nullopt);
const QStringList identityAB{QStringLiteral("Lukas_Variants.vcf"),
                             QStringLiteral("Lukas"),
                             QStringLiteral("B12345"),
                             QStringLiteral("hg38"),
                             QStringLiteral("loose.csv"),
                             QString(),
                             QString(),
                             QStringLiteral("unknown")};

using Cells = std::vector<std::string>;
using Rows = std::vector<Cells>;

Cells texts(const QStringList& list)
{
    Cells cells;
    for (const QString& text : list)
        cells.push_back(text.toStdString());
    return cells;
}

/// The own cells of every row, after the identity cells, which must be the same on every line.
Rows ownCells(const DelimitedTable& table, const Cells& ownHeaders)
{
    Cells headers = texts(ComparisonExport::identityHeaders());
    headers.insert(headers.end(), ownHeaders.begin(), ownHeaders.end());
    EXPECT_EQ(texts(table.headers), headers);
    Rows rows;
    for (const QStringList& row : table.rows) {
        EXPECT_EQ(row.mid(0, 8), identityAB);
        rows.push_back(texts(row.mid(8)));
    }
    return rows;
}

const Cells metricValue{"metric", "value"};

} // namespace

TEST(ComparisonExport, IdentityNamesBothFilesAndTheirBuilds)
{
    EXPECT_EQ(ComparisonExport::identityHeaders(),
              (QStringList{QStringLiteral("file_a"), QStringLiteral("person_a"), QStringLiteral("kit_a"),
                           QStringLiteral("reference_a"), QStringLiteral("file_b"), QStringLiteral("person_b"),
                           QStringLiteral("kit_b"), QStringLiteral("reference_b")}));
    EXPECT_EQ(ComparisonExport::identity(fileA, fileB), identityAB);
}

TEST(ComparisonExport, VariantTablesListOnlyTheDifferences)
{
    VariantSetComparison r;
    r.countA = 12;
    r.countB = 10;
    r.shared = 9;
    r.onlyA = {{2'887'824, QStringLiteral("FGC5494"), QStringLiteral("T")}, {0, std::nullopt, QStringLiteral("-")}};
    r.onlyB = {{7, std::nullopt, QStringLiteral("A")}};
    const auto summary = ownCells(ComparisonExport::summary(r, fileA, fileB), metricValue);
    EXPECT_EQ(summary, (Rows{{"variants_a", "12"},
                             {"variants_b", "10"},
                             {"shared", "9"},
                             {"only_a", "2"},
                             {"only_b", "1"},
                             {"tested_only_in_one", "0"},
                             {"matched_by", "position_ref_alt"}}));
    r.byName = true;
    EXPECT_EQ(ComparisonExport::summary(r, fileA, fileB).rows.back().back(), QStringLiteral("name"));

    const auto details = ComparisonExport::details(r, fileA, fileB);
    ASSERT_TRUE(details);
    EXPECT_EQ(ownCells(*details, {"membership", "position_1based", "marker", "derived"}),
              (Rows{{"only_a", "2887824", "FGC5494", "T"}, {"only_a", "", "", "-"}, {"only_b", "7", "", "A"}}));
    // A lone minus would run as a formula in a spreadsheet.
    EXPECT_TRUE(details->data(DelimitedTable::Format::csv).contains(",'-\r\n"));
}

TEST(ComparisonExport, RegionSummaryWithoutDivisionByZeroAndWithoutDetails)
{
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a decimal comma must not reach the table
    struct Case {
        RegionComparison r;
        const char* unionBP;
        const char* jaccard;
    };
    for (const Case& c : {Case{{0, 0, 0}, "0", "0.000000"}, Case{{500, 500, 500}, "500", "1.000000"},
                          Case{{160, 205, 50}, "315", "0.158730"}}) {
        const auto rows = ownCells(ComparisonExport::summary(c.r, fileA, fileB), metricValue);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0], (Cells{"length_a_bp", std::to_string(c.r.lengthA)}));
        EXPECT_EQ(rows[2], (Cells{"intersection_bp", std::to_string(c.r.intersection)}));
        EXPECT_EQ(rows[3], (Cells{"union_bp", c.unionBP}));
        EXPECT_EQ(rows[4], (Cells{"jaccard", c.jaccard}));
    }
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_FALSE(ComparisonExport::details(RegionComparison{}, fileA, fileB));
}

TEST(ComparisonExport, MtAndMatchTablesListSharedFirst)
{
    MtComparison mt;
    mt.haplogroupA.best.name = QStringLiteral("H1a");
    mt.haplogroupB.best.name = QStringLiteral("U5b1");
    mt.shared = {"263G"};
    mt.onlyA = {"73G", "16519C"};
    mt.onlyB = {"3197C"};
    mt.geneticDistance = 2;
    EXPECT_EQ(
        ownCells(ComparisonExport::summary(mt, fileA, fileB), metricValue),
        (Rows{
            {"haplogroup_a", "H1a"}, {"haplogroup_b", "U5b1"}, {"genetic_distance", "2"}, {"shared_mutations", "1"}}));
    EXPECT_EQ(ownCells(*ComparisonExport::details(mt, fileA, fileB), {"membership", "mutation"}),
              (Rows{{"shared", "263G"}, {"only_a", "73G"}, {"only_a", "16519C"}, {"only_b", "3197C"}}));

    MatchListComparison matches;
    const MatchListComparison::Match anna{QUuid::createUuid(), QStringLiteral("Anna Berger"), QStringLiteral("R-L21"),
                                          QStringLiteral("2"), QStringLiteral("Johann Berger, b. 1712")};
    matches.common = {anna, anna};
    matches.onlyB = {{QUuid::createUuid(), QStringLiteral("Tom Smith"), {}, {}, {}}};
    EXPECT_EQ(ownCells(ComparisonExport::summary(matches, fileA, fileB), metricValue),
              (Rows{{"shared_matches", "2"}, {"only_a", "0"}, {"only_b", "1"}}));
    const auto details = ComparisonExport::details(matches, fileA, fileB);
    EXPECT_EQ(ownCells(*details, {"membership", "name", "haplogroup", "distance", "ancestor"}),
              (Rows{{"shared", "Anna Berger", "R-L21", "2", "Johann Berger, b. 1712"},
                    {"shared", "Anna Berger", "R-L21", "2", "Johann Berger, b. 1712"},
                    {"only_b", "Tom Smith", "", "", ""}}));
    EXPECT_TRUE(details->data(DelimitedTable::Format::csv).contains(",\"Johann Berger, b. 1712\"\r\n"));
}

TEST(ComparisonExport, YSTREntriesAreLabelledByNameKitOrNumber)
{
    YSTRComparison r;
    YSTRComparisonEntry named;
    named.profile.name = QStringLiteral("Viktor");
    named.profile.kit = QStringLiteral("N4711");
    named.compared = 37;
    named.distance = 1;
    named.differences = {{QStringLiteral("DYS439"), QStringLiteral("12"), QStringLiteral("13"), 1}};
    YSTRComparisonEntry kitOnly;
    kitOnly.profile.kit = QStringLiteral("N4712");
    kitOnly.compared = 37;
    YSTRComparisonEntry bare;
    bare.profile.id = 7;
    bare.profile.name = QString();
    r.entries = {named, kitOnly, bare};

    const auto rows = ownCells(ComparisonExport::summary(r, fileA, fileB), metricValue);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], (Cells{"Viktor.compared_markers", "37"}));
    EXPECT_EQ(rows[1], (Cells{"Viktor.genetic_distance", "1"}));
    EXPECT_EQ(rows[2], (Cells{"Viktor.assessment", named.relationshipKey().toStdString()}));
    EXPECT_EQ(rows[3][0], "N4712.compared_markers");
    EXPECT_EQ(rows[6][0], "7.compared_markers");
    EXPECT_EQ(
        ownCells(*ComparisonExport::details(r, fileA, fileB), {"profile", "marker", "value_a", "value_b", "steps"}),
        (Rows{{"Viktor", "DYS439", "12", "13", "1"}}));
    EXPECT_TRUE(ComparisonExport::summary(YSTRComparison{}, fileA, fileB).rows.empty());
}
