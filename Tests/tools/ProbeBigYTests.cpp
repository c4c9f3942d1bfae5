// The Big Y check of the sample family's two Big Y men, judged from outside: the VCF's sites and PASS sites
// by bcftools, the callable bases by bedtools, the read counts by samtools idxstats, and every verdict and
// caution by the truth the sample wrote.

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>

using namespace sorvid;

namespace {

QString str(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

std::int64_t lineCount(const QByteArray& text)
{
    return text.count('\n');
}

QJsonObject fileOfType(const QJsonObject& truth, const char* person, const char* type)
{
    for (const QJsonValue& p : truth[u"people"].toArray())
        if (p[u"name"].toString() == QLatin1String(person))
            for (const QJsonValue& file : p[u"files"].toArray())
                if (file[u"type"].toString() == QLatin1String(type))
                    return file.toObject();
    ADD_FAILURE() << person << " has no file of type " << type;
    return {};
}

} // namespace

TEST(ProbeBigY, ChecksTheSampleMensDatasetsAsTheOutsideToolsCountThem)
{
    SORVID_REQUIRE_TOOL("bcftools");
    SORVID_REQUIRE_TOOL("bedtools");
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    std::set<QString> verdictsSeen, cautionsSeen;
    // The family of the gallery and the guides (seed 1), and a second one.
    for (const int seed : {1, 3})
        for (const char* person : {"Lukas", "Viktor"}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + person);
            const auto family = dir / ("family" + std::to_string(seed));
            if (!std::filesystem::exists(family / "truth.json")) {
                const test::ToolResult written = test::writeSampleFamily(family, seed);
                ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
            }
            const QJsonObject truth = QJsonDocument::fromJson(test::readFile(family / "truth.json")).object();
            const test::ToolResult result =
                test::runTool(str(test::toolsDir() / "sorvid-probe"), {QStringLiteral("bigy"), str(family / person)});
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            const QJsonObject report = QJsonDocument::fromJson(result.out).object();

            const QJsonObject vcfTruth = fileOfType(truth, person, "bigYVCF");
            const QString vcf = str(family / vcfTruth[u"path"].toString().toStdString());
            const auto sites =
                test::runTool(QStringLiteral("bcftools"), {QStringLiteral("view"), QStringLiteral("-H"), vcf});
            const auto pass =
                test::runTool(QStringLiteral("bcftools"), {QStringLiteral("view"), QStringLiteral("-H"),
                                                           QStringLiteral("-f"), QStringLiteral("PASS"), vcf});
            ASSERT_EQ(sites.exitCode, 0) << sites.err.toStdString();
            // The judge reads the sample's VCF without a complaint: every FILTER it uses is declared.
            EXPECT_TRUE(sites.err.trimmed().isEmpty()) << sites.err.toStdString();
            EXPECT_EQ(report[u"vcfSites"].toInteger(), lineCount(sites.out));
            EXPECT_EQ(report[u"vcfPass"].toInteger(), lineCount(pass.out));

            const QString bed = str(family / fileOfType(truth, person, "bed")[u"path"].toString().toStdString());
            const auto merged =
                test::runTool(QStringLiteral("bedtools"), {QStringLiteral("merge"), QStringLiteral("-i"), bed});
            ASSERT_EQ(merged.exitCode, 0) << merged.err.toStdString();
            std::int64_t callable = 0;
            for (const QByteArray& line : merged.out.split('\n'))
                if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 3)
                    callable += fields[2].toLongLong() - fields[1].toLongLong();
            EXPECT_EQ(report[u"callableBases"].toInteger(), callable);
            EXPECT_EQ(report[u"regionCount"].toInteger(), lineCount(merged.out));

            const QString bam = str(family / fileOfType(truth, person, "bam")[u"path"].toString().toStdString());
            const auto idxstats = test::runTool(QStringLiteral("samtools"), {QStringLiteral("idxstats"), bam});
            ASSERT_EQ(idxstats.exitCode, 0) << idxstats.err.toStdString();
            std::int64_t total = 0, onY = -1;
            for (const QByteArray& line : idxstats.out.split('\n'))
                if (const QList<QByteArray> fields = line.split('\t'); fields.size() == 4) {
                    total += fields[2].toLongLong();
                    if (fields[0] == "Y")
                        onY = fields[2].toLongLong();
                }
            EXPECT_EQ(report[u"chrYReads"].toInteger(), onY);
            EXPECT_EQ(report[u"totalMappedReads"].toInteger(), total);

            const QJsonObject verdicts = vcfTruth[u"verdicts"].toObject();
            const QJsonObject cautions = vcfTruth[u"cautions"].toObject();
            std::int64_t checked = 0;
            for (const char* list : {"namedChecks", "privateChecks"})
                for (const QJsonValue& check : report[QLatin1String(list)].toArray()) {
                    const QString position = QString::number(check[u"position"].toInteger());
                    EXPECT_EQ(check[u"verdict"].toString(), verdicts[position].toString()) << position.toStdString();
                    EXPECT_EQ(check[u"caution"].toString(), cautions[position].toString()) << position.toStdString();
                    verdictsSeen.insert(check[u"verdict"].toString());
                    if (check[u"caution"].isString())
                        cautionsSeen.insert(check[u"caution"].toString());
                    ++checked;
                }
            EXPECT_EQ(checked, verdicts.size());
            EXPECT_EQ(report[u"matchCount"].toInteger(),
                      fileOfType(truth, person, "bigYMatches")[u"matches"].toInteger());
            EXPECT_FALSE(report[u"haplogroup"].toString().isEmpty());
        }
    // Every verdict a dataset with a VCF can give, and every caution.
    EXPECT_EQ(verdictsSeen,
              (std::set<QString>{QStringLiteral("confirmed"), QStringLiteral("weak"), QStringLiteral("outsideRegions"),
                                 QStringLiteral("notInVCF"), QStringLiteral("contradicted")}));
    EXPECT_EQ(cautionsSeen, (std::set<QString>{QStringLiteral("lowMappingQuality"), QStringLiteral("manyUnmappable"),
                                               QStringLiteral("mixedReads"), QStringLiteral("excessDepth")}));
}
