#include "engine/haplogroups/YBrowseFixtures.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

test::ToolResult probe(const QStringList& arguments)
{
    return test::runTool(QString::fromStdString((test::toolsDir() / "sorvid-probe").string()), arguments);
}

QString str(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QJsonObject chipHg(const QStringList& arguments)
{
    const auto result = probe(QStringList{QStringLiteral("chip-hg")} + arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    return QJsonDocument::fromJson(result.out).object();
}

} // namespace

TEST(ProbeChip, PrintsTheMarkersAndTheYPlacementThroughAPositionList)
{
    test::TempDir dir;
    test::writeFile(dir / "kit.txt", "# rsid\tchromosome\tposition\tgenotype\n"
                                     "rs1\t1\t500\tAG\n"
                                     "rs2\tY\t2800100\tC\n"
                                     "rs3\tY\t2800200\tA\n"
                                     "rs4\tY\t2800300\tG\n"
                                     "rs5\tY\t2800400\tT\n"
                                     "rs7\tY\t2800500\tA\n"
                                     "rs6\tMT\t73\tG\n");
    // A list of 1001 filler SNPs and the five that the kit is called at: L51 ancestral, M198 derived off the
    // lineage of the others.
    test::writeBytes(dir / "snps.vcf", test::ybrowseList(1001, test::ybrowseLine(2800100, "M269", 'T', 'C')
                                                                   + test::ybrowseLine(2800200, "L23", 'G', 'A')
                                                                   + test::ybrowseLine(2800300, "L51", 'G', 'A')
                                                                   + test::ybrowseLine(2800400, "L52", 'C', 'T')
                                                                   + test::ybrowseLine(2800500, "M198", 'C', 'A')));

    const QJsonObject withList = chipHg({str(dir / "kit.txt"), QStringLiteral("--positions"), str(dir / "snps.vcf")});
    EXPECT_EQ(withList[u"yMarkers"].toInteger(), 5);
    EXPECT_EQ(withList[u"mtMarkers"].toInteger(), 1);
    EXPECT_TRUE(withList[u"mt"].isNull()); // too few mt calls for a placement
    EXPECT_EQ(withList[u"positions"].toInteger(), 1006);
    EXPECT_EQ(withList[u"yDerived"].toArray(), (QJsonArray{QStringLiteral("L23"), QStringLiteral("L52"),
                                                           QStringLiteral("M198"), QStringLiteral("M269")}));
    const QJsonObject y = withList[u"y"].toObject();
    EXPECT_EQ(y[u"haplogroup"].toString(), QStringLiteral("R-L52"));
    EXPECT_EQ(y[u"matchedSNPs"].toInteger(), 3);
    EXPECT_EQ(y[u"offPathHits"].toInteger(), 1);

    // Without a list, and none installed, there are no Y-SNP names to place.
    const QJsonObject withoutList = chipHg({str(dir / "kit.txt")});
    EXPECT_TRUE(withoutList[u"positions"].isNull());
    EXPECT_TRUE(withoutList[u"y"].isNull());

    // Installed, the list is used without being named.
    const auto installed = probe({QStringLiteral("install"), QStringLiteral("ybrowse"), str(dir / "snps.vcf")});
    ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_EQ(chipHg({str(dir / "kit.txt")}), withList);
    YSNPPositionStore::shared().remove();

    test::writeBytes(dir / "short.vcf", test::ybrowseList(1000));
    const auto refused =
        probe({QStringLiteral("chip-hg"), str(dir / "kit.txt"), QStringLiteral("--positions"), str(dir / "short.vcf")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Keine gültige YBrowse-SNP-Datei.")) << refused.err.toStdString();
}
