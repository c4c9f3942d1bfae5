// The table writer's bytes and formula guard, and the tables of a comparison: identity columns, metrics
// with points under any locale, segment rows, and the coordinate label after the files changed places.

#include "engine/comparison/ComparisonExport.h"
#include "engine/foundation/BuildLabels.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace sorvid;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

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

} // namespace

TEST(DelimitedTable, EncodesBothFormatsToTheByte)
{
    const DelimitedTable table{{QStringLiteral("a"), QStringLiteral("b")},
                               {{QStringLiteral("1,5"), QStringLiteral("x\"y")}}};
    EXPECT_EQ(table.data(DelimitedTable::Format::csv),
              bytes({0xEF, 0xBB, 0xBF, 0x61, 0x2C, 0x62, 0x0D, 0x0A, 0x22, 0x31, 0x2C,
                     0x35, 0x22, 0x2C, 0x22, 0x78, 0x22, 0x22, 0x79, 0x22, 0x0D, 0x0A}));
    EXPECT_EQ(table.data(DelimitedTable::Format::tsv), bytes({0x61, 0x09, 0x62, 0x0D, 0x0A, 0x31, 0x2C, 0x35, 0x09,
                                                              0x22, 0x78, 0x22, 0x22, 0x79, 0x22, 0x0D, 0x0A}));
    EXPECT_EQ(DelimitedTable{}.data(DelimitedTable::Format::csv), bytes({0xEF, 0xBB, 0xBF, 0x0D, 0x0A}));
    EXPECT_EQ(DelimitedTable{}.data(DelimitedTable::Format::tsv), bytes({0x0D, 0x0A}));
    // Rows keep their own number of cells.
    const DelimitedTable ragged{
        {QStringLiteral("a"), QStringLiteral("b")},
        {{QStringLiteral("1")}, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}};
    EXPECT_EQ(ragged.data(DelimitedTable::Format::tsv), QByteArray("a\tb\r\n1\r\n1\t2\t3\r\n"));
}

TEST(DelimitedTable, GuardsFormulasAndQuotesOnlyWhatTheFormatNeeds)
{
    using F = DelimitedTable::Format;
    struct Case {
        const char* cell;
        F format;
        const char* written;
    };
    const Case cases[] = {
        {"=1+2", F::tsv, "'=1+2"},
        {"=SUM(A1)", F::csv, "'=SUM(A1)"},
        {"@word", F::tsv, "'@word"},
        {"-", F::tsv, "'-"},
        {"+ 3", F::tsv, "'+ 3"},
        {" -5", F::tsv, "' -5"},
        {"-42", F::csv, "-42"},
        {"+0.5", F::csv, "+0.5"},
        {"-1e-4", F::csv, "-1e-4"},
        {"-12.5", F::tsv, "-12.5"},
        {"=a,b", F::csv, "\"'=a,b\""},
        {"a\tb", F::tsv, "\"a\tb\""},
        {"a\tb", F::csv, "a\tb"},
        {"a,b", F::tsv, "a,b"},
        {"line\nbreak", F::tsv, "\"line\nbreak\""},
        {"ends\r\n", F::csv, "\"ends\r\n\""},
        {"  blanks  ", F::csv, "  blanks  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelimitedTable::cell(QString::fromUtf8(c.cell), c.format), QString::fromUtf8(c.written)) << c.cell;
}

TEST(DelimitedTable, FormatsByRawValue)
{
    EXPECT_EQ(delimitedFormatFromRaw(QStringLiteral("csv")), DelimitedTable::Format::csv);
    EXPECT_EQ(delimitedFormatFromRaw(QStringLiteral("tsv")), DelimitedTable::Format::tsv);
    EXPECT_EQ(delimitedFormatFromRaw(QStringLiteral("CSV")), std::nullopt);
    EXPECT_EQ(buttonTitle(DelimitedTable::Format::tsv), QStringLiteral("TSV"));
}

TEST(ComparisonExport, IdentityColumnsNameBothFiles)
{
    const auto a =
        file(QStringLiteral("a.txt"), QStringLiteral("mother"), QStringLiteral("K1"), ProvenanceDetector::grch37Label);
    const auto b = file(QStringLiteral("b.txt"), QStringLiteral(""), std::nullopt, std::nullopt);
    EXPECT_EQ(ComparisonExport::identity(a, b),
              QStringList({QStringLiteral("a.txt"), QStringLiteral("mother"), QStringLiteral("K1"),
                           ProvenanceDetector::grch37Label, QStringLiteral("b.txt"), QString(), QString(),
                           QStringLiteral("unknown")}));
}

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
