// The tables of a comparison: identity columns, the metrics of every kind of result with points under any
// locale, segment and detail rows, and the coordinate label after the files changed places.

#include "engine/comparison/ComparisonExport.h"
#include "engine/foundation/BuildLabels.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace sorvid;

namespace {

DNAFileSummary file(const QString& name, const QString& owner, std::optional<QString> kit, std::optional<QString> build)
{
    DNAFileSummary f;
    f.name = name;
    f.owner = owner;
    f.url = (QStringLiteral("/data/") + owner + QStringLiteral("/") + name).toStdString();
    f.provenance.kitNumber = std::move(kit);
    f.provenance.referenceBuild = std::move(build);
    return f;
}

IBDSegment segment(int chromosome, std::int64_t start, std::int64_t end, double cM)
{
    return IBDSegment{QUuid::createUuid(), chromosome, start, end, 250, cM, std::nullopt};
}

QString metric(const std::vector<std::pair<QString, QString>>& metrics, const QString& name)
{
    for (const auto& [key, value] : metrics)
        if (key == name)
            return value;
    return QStringLiteral("<missing>");
}

const DNAFileSummary fileA = file(QStringLiteral("Lukas_Variants.vcf"), QStringLiteral("Lukas"),
                                  QStringLiteral("B12345"), QStringLiteral("hg38"));
const DNAFileSummary fileB = file(QStringLiteral("loose.csv"), QString(), std::nullopt, std::nullopt);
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

TEST(ComparisonExport, AutosomalTablesWritePointsUnderAGermanLocale)
{
    // Qt sets the C locale from the environment; a decimal comma there must not reach the files.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;

    AutosomalComparison r;
    r.overlap = 0;
    r.halfIdentical = {segment(1, 100, 9'000'000, 12.5)};
    r.fullyIdentical = {segment(2, 5, 6, 5.25)};
    r.xSegments = {segment(23, 3'000'000, 9'000'000, 8.0)};
    r.matchedBy = MarkerPairing::liftover;
    r.build = GenomeBuild::grch37;
    const auto metrics = ComparisonExport::autosomalMetrics(r);
    ASSERT_EQ(metrics.size(), 20u);
    EXPECT_EQ(metrics.front().first, QStringLiteral("shared_cm_approx"));
    EXPECT_EQ(metrics.back().first, QStringLiteral("cm_method"));
    EXPECT_EQ(metric(metrics, QStringLiteral("shared_cm_approx")), QStringLiteral("12.500000"));
    EXPECT_EQ(metric(metrics, QStringLiteral("fully_identical_cm_approx")), QStringLiteral("5.250000"));
    EXPECT_EQ(metric(metrics, QStringLiteral("concordance")), QStringLiteral("0.000000"));
    EXPECT_EQ(metric(metrics, QStringLiteral("x_shared_cm_approx")), QStringLiteral("8.000000"));
    EXPECT_EQ(metric(metrics, QStringLiteral("matched_by")), QStringLiteral("liftover"));
    EXPECT_EQ(metric(metrics, QStringLiteral("relationship_key")), QStringLiteral("rel.tooFewSNPs"));
    EXPECT_EQ(metric(metrics, QStringLiteral("cm_method")), QStringLiteral("flat_per_chromosome"));

    const auto a =
        file(QStringLiteral("a.txt"), QStringLiteral("mother"), std::nullopt, ProvenanceDetector::grch37Label);
    const auto b = file(QStringLiteral("b.txt"), QStringLiteral("son"), std::nullopt, ProvenanceDetector::grch38Label);
    const DelimitedTable details = *ComparisonExport::details(FileComparisonResult(r), a, b);
    ASSERT_EQ(details.rows.size(), 3u);
    EXPECT_EQ(details.headers.mid(8).front(), QStringLiteral("segment_type"));
    EXPECT_EQ(details.rows[0].mid(8),
              QStringList({QStringLiteral("half_identical"), QStringLiteral("1"), QStringLiteral("100"),
                           QStringLiteral("9000000"), QStringLiteral("250"), QStringLiteral("12.500000"),
                           ProvenanceDetector::grch37Label, QStringLiteral("liftover")}));
    EXPECT_EQ(details.rows[1][8], QStringLiteral("fully_identical"));
    EXPECT_EQ(details.rows[2].mid(8, 2), QStringList({QStringLiteral("x_half_identical"), QStringLiteral("X")}));
    EXPECT_FALSE(details.data(DelimitedTable::Format::csv).contains("12,5"));

    const DelimitedTable summary = ComparisonExport::summary(FileComparisonResult(r), a, b);
    EXPECT_EQ(summary.headers.size(), 10);
    EXPECT_EQ(summary.rows.size(), 20u);
    if (german)
        std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ComparisonExport, SegmentsCarryTheBuildOfTheirPositions)
{
    const auto a38 =
        file(QStringLiteral("a.txt"), QStringLiteral("mother"), std::nullopt, ProvenanceDetector::grch38Label);
    const auto b37 =
        file(QStringLiteral("b.txt"), QStringLiteral("son"), std::nullopt, ProvenanceDetector::grch37Label);
    AutosomalComparison swapped;
    swapped.halfIdentical = {segment(4, 10, 20'000'000, 30.0)};
    swapped.geneticMapUsed = true;
    // A GRCh38 base compared with a GRCh37 file in GRCh37: the positions are file B's build.
    swapped.build = GenomeBuild::grch37;
    const DelimitedTable details = *ComparisonExport::details(FileComparisonResult(swapped), a38, b37);
    EXPECT_EQ(details.rows[0][14], ProvenanceDetector::grch37Label);
    EXPECT_EQ(details.rows[0][3], ProvenanceDetector::grch38Label) << "the identity keeps file A's own label";
    EXPECT_EQ(metric(ComparisonExport::autosomalMetrics(swapped), QStringLiteral("cm_method")),
              QStringLiteral("genetic_map_hapmap2_grch37"));

    AutosomalComparison in38 = swapped;
    in38.build = GenomeBuild::grch38;
    EXPECT_EQ(ComparisonExport::details(FileComparisonResult(in38), a38, b37)->rows[0][14],
              ProvenanceDetector::grch38Label);
    EXPECT_EQ(metric(ComparisonExport::autosomalMetrics(in38), QStringLiteral("cm_method")),
              QStringLiteral("genetic_map_hapmap2_grch38"));

    // Without a known build the positions are in file A's own coordinates, whatever its label says.
    AutosomalComparison unknown = swapped;
    unknown.build.reset();
    const auto t2t = file(QStringLiteral("t.txt"), QStringLiteral("x"), std::nullopt, QStringLiteral("T2T-CHM13"));
    EXPECT_EQ(ComparisonExport::details(FileComparisonResult(unknown), t2t, b37)->rows[0][14],
              QStringLiteral("T2T-CHM13"));
    const auto none = file(QStringLiteral("n.txt"), QStringLiteral("x"), std::nullopt, std::nullopt);
    EXPECT_EQ(ComparisonExport::details(FileComparisonResult(unknown), none, b37)->rows[0][14],
              QStringLiteral("unknown"));
}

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
