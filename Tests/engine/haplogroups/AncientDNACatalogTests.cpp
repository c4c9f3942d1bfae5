#include "AncientFixtures.h"
#include "engine/haplogroups/AncientDNACatalog.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sorvid;
using test::AnnotationRow;

namespace {

std::vector<AncientSample> parseRows(const std::vector<AnnotationRow>& rows)
{
    return AncientDNACatalog::parse(test::annotationTable(rows));
}

/// One row with a given column changed; the others make a valid sample.
AnnotationRow basicRow(const QString& id)
{
    return {.id = id,
            .individual = id,
            .publication = QStringLiteral("Study2020"),
            .date = QStringLiteral("4325"),
            .fullDate = QStringLiteral("2500-2200 calBCE"),
            .group = QStringLiteral("Germany_BellBeaker"),
            .locality = QStringLiteral("Alburg"),
            .country = QStringLiteral("Germany"),
            .latitude = QStringLiteral("48.86"),
            .longitude = QStringLiteral("12.56"),
            .yTerminal = QStringLiteral("R1b1a1b1a1a2-P312"),
            .mt = QStringLiteral("H1a1")};
}

} // namespace

TEST(AncientDNACatalogTest, ReadsEveryFieldOfARowFromItsColumn)
{
    const auto samples = parseRows({basicRow(QStringLiteral("I0001"))});
    ASSERT_EQ(samples.size(), 1u);
    const AncientSample expected{QStringLiteral("I0001"),
                                 QStringLiteral("Germany_BellBeaker"),
                                 QStringLiteral("Alburg"),
                                 QStringLiteral("Germany"),
                                 48.86,
                                 12.56,
                                 4325,
                                 QStringLiteral("2500-2200 calBCE"),
                                 QStringLiteral("R1b1a1b1a1a2-P312"),
                                 QStringLiteral("H1a1"),
                                 QStringLiteral("Study2020")};
    EXPECT_EQ(samples[0], expected);
}

TEST(AncientDNACatalogTest, EmptyTablesAndTablesWithoutRowsGiveNoSamples)
{
    EXPECT_TRUE(AncientDNACatalog::parse(u"").empty());
    EXPECT_TRUE(AncientDNACatalog::parse(u"\n\n").empty());
    EXPECT_TRUE(parseRows({}).empty());
}

TEST(AncientDNACatalogTest, TheIndividualColumnKeysRowsWhileTheIdComesFromTheFirstColumn)
{
    const QString table = QStringLiteral("Sample\tINDIVIDUAL ID\tmtDNA haplogroup\n"
                                         "S1.A\tP1\tH1\n"
                                         "S1.B\tP1\tH2\n"
                                         "S2\t\tK1\n"
                                         "S2\t..\tK2\n");
    const auto samples = AncientDNACatalog::parse(table);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].id, QStringLiteral("S1.A"));
    EXPECT_EQ(samples[0].mtHaplogroup, QStringLiteral("H1"));
    // Without an individual the first column is the key.
    EXPECT_EQ(samples[1].id, QStringLiteral("S2"));
    EXPECT_EQ(samples[1].mtHaplogroup, QStringLiteral("K1"));
}

TEST(AncientDNACatalogTest, RowsThatFailOrCarryNoHaplogroupDoNotClaimTheirIndividual)
{
    AnnotationRow failed = basicRow(QStringLiteral("A"));
    failed.assessment = QStringLiteral("fail (contamination)");
    AnnotationRow secondA = basicRow(QStringLiteral("A.2"));
    secondA.individual = QStringLiteral("A");
    AnnotationRow bare = basicRow(QStringLiteral("B"));
    bare.yTerminal = QStringLiteral("n/a (female)");
    bare.mt = QStringLiteral("..");
    AnnotationRow secondB = basicRow(QStringLiteral("B.2"));
    secondB.individual = QStringLiteral("B");
    AnnotationRow thirdB = basicRow(QStringLiteral("B.3"));
    thirdB.individual = QStringLiteral("B");
    AnnotationRow warned = basicRow(QStringLiteral("C"));
    warned.assessment = QStringLiteral("PASS (FAIL on X)");
    AnnotationRow questionable = basicRow(QStringLiteral("D"));
    questionable.assessment = QStringLiteral("QUESTIONABLE");

    QStringList ids;
    for (const AncientSample& s : parseRows({failed, secondA, bare, secondB, thirdB, warned, questionable}))
        ids << s.id;
    EXPECT_EQ(ids, (QStringList{QStringLiteral("A.2"), QStringLiteral("B.2"), QStringLiteral("D")}));

    // Without an assessment column nothing is dropped for it.
    const auto plain = AncientDNACatalog::parse(u"Genetic ID\tmtDNA haplogroup\tNote\nX\tH1\tFAIL\n");
    ASSERT_EQ(plain.size(), 1u);
}

TEST(AncientDNACatalogTest, HaplogroupValuesAreCleanedAsPublished)
{
    struct Case {
        const char* yTerminal;
        const char* yManual;
        const char* mt;
        const char* wantY;
        const char* wantMt;
    };
    const Case cases[] = {
        {"R1b1a1b-Z2103", "", "H1a1 (low coverage)", "R1b1a1b-Z2103", "H1a1"},
        {"R1b1a1b-Z2103", "I2a1b-M423", "U5a1;U5a", "I2a1b-M423", "U5a1"},
        {"R1b", "", "H2a,H2b", "", "H2a"},
        {"N/A", "n/a (female)", "K1a(T195C!)", "", "K1a"},
        {"..", "..", "T2b", "", "T2b"},
        {"G2a2b2a1a1c1a-CTS1426", "n/A", "..", "G2a2b2a1a1c1a-CTS1426", ""},
    };
    for (const Case& c : cases) {
        AnnotationRow row = basicRow(QStringLiteral("X"));
        row.yTerminal = QString::fromUtf8(c.yTerminal);
        row.yManual = QString::fromUtf8(c.yManual);
        row.mt = QString::fromUtf8(c.mt);
        const auto samples = parseRows({row});
        ASSERT_EQ(samples.size(), 1u) << c.yTerminal << " " << c.mt;
        EXPECT_EQ(samples[0].yHaplogroup, QString::fromUtf8(c.wantY)) << c.yTerminal << " " << c.yManual;
        EXPECT_EQ(samples[0].mtHaplogroup, QString::fromUtf8(c.wantMt)) << c.mt;
    }
}

TEST(AncientDNACatalogTest, NumbersThatAreNoFiniteValuesInRangeAreAbsentAndTheRowStays)
{
    struct Case {
        const char* latitude;
        const char* longitude;
        const char* date;
        std::optional<double> wantLatitude;
        std::optional<double> wantLongitude;
        std::optional<std::int64_t> wantDate;
    };
    const Case cases[] = {
        {"\"52.1\"", "-3.0", "4325.7", 52.1, -3.0, 4325},
        {"-45", "179.5", "-50", -45.0, 179.5, -50},
        {"", "..", "n/a", {}, {}, {}},
        {"nan", "inf", "nan", {}, {}, {}},
        {"95.0", "-180.5", "1e19", {}, {}, {}},
        {"52,1", "abc", "-1e19", {}, {}, {}},
        {"-90", "180", "9.2e18", -90.0, 180.0, std::int64_t(9200000000000000000)},
    };
    for (const Case& c : cases) {
        AnnotationRow row = basicRow(QStringLiteral("X"));
        row.latitude = QString::fromUtf8(c.latitude);
        row.longitude = QString::fromUtf8(c.longitude);
        row.date = QString::fromUtf8(c.date);
        const auto samples = parseRows({row});
        ASSERT_EQ(samples.size(), 1u) << c.date;
        EXPECT_EQ(samples[0].latitude, c.wantLatitude) << c.latitude;
        EXPECT_EQ(samples[0].longitude, c.wantLongitude) << c.longitude;
        EXPECT_EQ(samples[0].dateBP, c.wantDate) << c.date;
    }
}

TEST(AncientDNACatalogTest, CRLFLinesAndPaddedOrQuotedHeadersReadLikePlainOnes)
{
    // With CR LF line ends the last header cell ends in a CR, and exporters pad or quote header cells;
    // the columns must still be found, or failed rows would be taken and coordinates lost.
    const QString plain = QStringLiteral("Genetic ID\tLat.\tmtDNA haplogroup\tASSESSMENT\n"
                                         "K\t52.5\tH1\tPASS\n"
                                         "F\t50.0\tH2\tFAIL\n");
    const auto expected = AncientDNACatalog::parse(plain);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(expected[0].id, QStringLiteral("K"));
    EXPECT_EQ(expected[0].latitude, 52.5);

    QString crlf = plain;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(AncientDNACatalog::parse(crlf), expected);

    QString padded = plain;
    padded.replace(QStringLiteral("Lat."), QStringLiteral(" Lat. "));
    padded.replace(QStringLiteral("ASSESSMENT"), QStringLiteral("\"ASSESSMENT\""));
    EXPECT_EQ(AncientDNACatalog::parse(padded), expected);
}

TEST(AncientDNACatalogTest, ChoosesTheFirstUnpatchedAnnotationFileOfTheDataset)
{
    const auto files = [](const char* entries) {
        return QByteArray(R"({"status":"OK","data":{"latestVersion":{"files":[)") + entries + "]}}}";
    };
    struct Case {
        const char* what;
        QByteArray json;
        std::optional<std::int64_t> want;
    };
    const Case cases[] = {
        {"patch skipped",
         files(R"({"dataFile":{"filename":"v62_1240K.aadr.anno.patch.anno","id":11}},)"
               R"({"dataFile":{"filename":"v62_1240K.aadr.anno","id":12}})"),
         12},
        {"lower-case k and other files",
         files(R"({"dataFile":{"filename":"v62_1240k.aadr.anno","id":21}},)"
               R"({"dataFile":{"filename":"v62_1240K.aadr.geno","id":22}},)"
               R"({"dataFile":{"filename":"v62_HO.aadr.anno","id":23}})"),
         std::nullopt},
        {"wrong types skipped",
         files(R"({"dataFile":{"filename":"v62_1240K.aadr.anno","id":"31"}},"x",{"label":"y"},)"
               R"({"dataFile":{"filename":"v62_1240K.aadr.anno","id":31.5}},)"
               R"({"dataFile":{"filename":"v54.1_1240K.aadr.anno","id":32}})"),
         32},
        {"no files", files(""), std::nullopt},
        {"files not an array", R"({"data":{"latestVersion":{"files":{}}}})", std::nullopt},
        {"no latest version", R"({"data":{"files":[]}})", std::nullopt},
        {"top level array", "[1,2]", std::nullopt},
        {"not JSON", "<html>Service unavailable</html>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AncientDNACatalog::annotationFileID(c.json), c.want) << c.what;
}

TEST(AncientDNACatalogTest, AddressesNameTheDatasetAndItsFilesOverHTTPS)
{
    const QUrl dataset = AncientDNACatalog::datasetURL();
    EXPECT_EQ(dataset.scheme(), QStringLiteral("https"));
    EXPECT_EQ(dataset.host(), QStringLiteral("dataverse.harvard.edu"));
    EXPECT_EQ(dataset.path(), QStringLiteral("/api/datasets/:persistentId/"));
    EXPECT_EQ(dataset.query(), QStringLiteral("persistentId=doi:10.7910/DVN/FFIDCW"));
    EXPECT_EQ(AncientDNACatalog::fileURL(10537414).toString(),
              QStringLiteral("https://dataverse.harvard.edu/api/access/datafile/10537414"));
}

TEST(AncientDNACatalogTest, CompactFileKeepsEverySampleAndItsNumbersExactly)
{
    std::vector<AncientSample> samples(3);
    samples[0] = {QStringLiteral("I1"),
                  QStringLiteral("Group\twith tab"),
                  QStringLiteral("Line\nbreak"),
                  QStringLiteral("Wales"),
                  45.5,
                  -3.0,
                  4325,
                  QStringLiteral("2500–2200 calBCE"),
                  QStringLiteral("R1b-L21"),
                  QStringLiteral("H1a1"),
                  QStringLiteral("Olalde2018")};
    samples[1] = {QStringLiteral("I2"), {}, {}, {}, 12.4375, 0.1 + 0.2, -50, {}, {}, QStringLiteral("U5a1"), {}};
    samples[2] = {QStringLiteral("I3"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("I2-M423"), {}, {}};

    const QString text = AncientDNACatalog::encode(samples);
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("I1\tGroup with tab\tLine break\tWales\t45.5\t-3.0\t4325\t2500–2200 calBCE\t"
                                       "R1b-L21\tH1a1\tOlalde2018"));
    EXPECT_EQ(lines[1], QStringLiteral("I2\t\t\t\t12.4375\t0.30000000000000004\t-50\t\t\tU5a1\t"));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));

    std::vector<AncientSample> expected = samples;
    expected[0].group = QStringLiteral("Group with tab");
    expected[0].locality = QStringLiteral("Line break");
    EXPECT_EQ(AncientDNACatalog::decode(text), expected);
}

TEST(AncientDNACatalogTest, DecodeSkipsShortLinesAndIgnoresExtraFields)
{
    const QString text = QStringLiteral("A\tg\tl\tc\t1.5\t2.5\t100\td\tR-M269\tH\tp\textra\n"
                                        "B\tg\tl\tc\t1.5\t2.5\t100\td\tR-M269\tH\n"
                                        "\n"
                                        "C\t\t\t\tx\t\t+7\t\t\tK\t");
    const auto samples = AncientDNACatalog::decode(text);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].id, QStringLiteral("A"));
    EXPECT_EQ(samples[0].publication, QStringLiteral("p"));
    EXPECT_EQ(samples[1].id, QStringLiteral("C"));
    EXPECT_FALSE(samples[1].latitude);
    EXPECT_EQ(samples[1].dateBP, 7);
    EXPECT_EQ(samples[1].mtHaplogroup, QStringLiteral("K"));
}
