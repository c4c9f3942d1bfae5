#include "engine/coordinates/CoordinatesFixtures.h"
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

} // namespace

TEST(ProbeCoordinates, InstallsThePublishedChainsAndLiftsThroughThem)
{
    const test::NoCoordinateReferences fresh; // the probe runs in the home of this program
    const auto data = test::publishedData();
    if (!data || !std::filesystem::exists(*data / "hg19ToHg38.over.chain.gz"))
        GTEST_SKIP() << "the published chains are not at hand";
    const QString chain37 = QString::fromStdString((*data / "hg19ToHg38.over.chain.gz").string());
    const QString chain38 = QString::fromStdString((*data / "hg38ToHg19.over.chain.gz").string());

    // A chain of the other build is refused.
    const auto wrong = probe({QStringLiteral("install"), QStringLiteral("chain38"), chain37});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("Keine gültige Chain-Datei.")) << wrong.err.toStdString();

    for (const auto& [package, file] :
         {std::pair{QStringLiteral("chain37"), chain37}, std::pair{QStringLiteral("chain38"), chain38}}) {
        const auto installed = probe({QStringLiteral("install"), package, file});
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(installed.out).object(), QJsonObject{});
    }

    const auto forward = probe({QStringLiteral("lift"), QStringLiteral("grch37"), QStringLiteral("1"),
                                QStringLiteral("1000000"), QStringLiteral("0")});
    ASSERT_EQ(forward.exitCode, 0) << forward.err.toStdString();
    const QJsonArray there = QJsonDocument::fromJson(forward.out).array();
    ASSERT_EQ(there.size(), 2);
    EXPECT_TRUE(there[1].isNull());
    const QJsonObject lifted = there[0].toObject();
    EXPECT_EQ(lifted[QStringLiteral("chromosome")].toString(), QStringLiteral("1"));

    const auto backward = probe({QStringLiteral("lift"), QStringLiteral("grch38"), QStringLiteral("1"),
                                 QString::number(lifted[QStringLiteral("position")].toInteger())});
    ASSERT_EQ(backward.exitCode, 0) << backward.err.toStdString();
    const QJsonObject back = QJsonDocument::fromJson(backward.out).array()[0].toObject();
    EXPECT_EQ(back[QStringLiteral("position")].toInteger(), 1000000);
}

TEST(ProbeCoordinates, InstallsMapsAndBandsAndRefusesUnknownPackages)
{
    const test::NoCoordinateReferences fresh; // the probe runs in the home of this program
    test::TempDir dir;
    test::writeBytes(dir / "maps.zip", test::makeZip(test::autosomalMapEntries()));
    QByteArray bands;
    for (int c = 1; c <= 22; ++c)
        bands += "chr" + QByteArray::number(c) + "\t0\t100\tp11\tacen\n";
    test::writeBytes(dir / "bands.txt", bands);

    for (const auto& [package, file] : {std::pair{"map38", "maps.zip"}, std::pair{"bands37", "bands.txt"}}) {
        const auto result = probe(
            {QStringLiteral("install"), QString::fromLatin1(package), QString::fromStdString((dir / file).string())});
        EXPECT_EQ(result.exitCode, 0) << package << ": " << result.err.toStdString();
    }
    // Lookups through the installed map: chromosome 2's points lie 100 bases and 1 cM apart.
    const auto lookups = probe({QStringLiteral("centimorgan"), QStringLiteral("grch38"), QStringLiteral("2"),
                                QStringLiteral("150"), QStringLiteral("50"), QStringLiteral("5000")});
    ASSERT_EQ(lookups.exitCode, 0) << lookups.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(lookups.out).array(), (QJsonArray{0.5, 0.0, 10.0}));
    const auto noX =
        probe({QStringLiteral("centimorgan"), QStringLiteral("grch38"), QStringLiteral("X"), QStringLiteral("150")});
    EXPECT_EQ(QJsonDocument::fromJson(noX.out).array(), QJsonArray{QJsonValue::Null});
    const auto noMap =
        probe({QStringLiteral("centimorgan"), QStringLiteral("grch37"), QStringLiteral("2"), QStringLiteral("150")});
    EXPECT_EQ(noMap.exitCode, 1);
    EXPECT_TRUE(noMap.err.contains("No genetic map of grch37 is installed.")) << noMap.err.toStdString();

    const auto unknown = probe(
        {QStringLiteral("install"), QStringLiteral("chain36"), QString::fromStdString((dir / "bands.txt").string())});
    EXPECT_EQ(unknown.exitCode, 1);
    const auto notZip = probe(
        {QStringLiteral("install"), QStringLiteral("map37"), QString::fromStdString((dir / "bands.txt").string())});
    EXPECT_EQ(notZip.exitCode, 1);
    EXPECT_TRUE(notZip.err.contains("No valid ZIP file.")) << notZip.err.toStdString();
}
