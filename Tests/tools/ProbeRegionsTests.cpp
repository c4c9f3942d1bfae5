// The region comparison of sorvid-probe judged by bedtools jaccard, on the sample family's BED files and on
// a small pair with overlapping, touching and unsorted regions.

#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace sorvid;

namespace {

QString str(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

struct Jaccard {
    std::int64_t intersection = 0;
    std::int64_t unionLength = 0;
    double jaccard = 0;
};

/// bedtools jaccard of two files, each sorted by bedtools first, as the tool asks.
Jaccard bedtoolsJaccard(const test::TempDir& dir, const std::filesystem::path& a, const std::filesystem::path& b)
{
    const auto sorted = [&](const std::filesystem::path& file, const char* name) {
        const test::ToolResult sort =
            test::runTool(QStringLiteral("bedtools"), {QStringLiteral("sort"), QStringLiteral("-i"), str(file)});
        EXPECT_EQ(sort.exitCode, 0) << sort.err.toStdString();
        const auto path = dir / name;
        test::writeBytes(path, sort.out);
        return path;
    };
    const test::ToolResult run = test::runTool(
        QStringLiteral("bedtools"), {QStringLiteral("jaccard"), QStringLiteral("-a"), str(sorted(a, "a.sorted.bed")),
                                     QStringLiteral("-b"), str(sorted(b, "b.sorted.bed"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2);
    const QList<QByteArray> fields = lines.value(1).split('\t');
    EXPECT_GE(fields.size(), 3);
    return {fields.value(0).toLongLong(), fields.value(1).toLongLong(), fields.value(2).toDouble()};
}

void expectAgreement(const test::TempDir& dir, const std::filesystem::path& a, const std::filesystem::path& b)
{
    SCOPED_TRACE(a.filename().string() + " / " + b.filename().string());
    const test::ToolResult probe =
        test::runTool(str(test::toolsDir() / "sorvid-probe"), {QStringLiteral("compare"), str(a), str(b)});
    ASSERT_EQ(probe.exitCode, 0) << probe.err.toStdString();
    const QJsonObject ours = QJsonDocument::fromJson(probe.out).object();
    const Jaccard judge = bedtoolsJaccard(dir, a, b);
    EXPECT_EQ(ours[u"intersection"].toInteger(), judge.intersection);
    EXPECT_EQ(ours[u"lengthA"].toInteger() + ours[u"lengthB"].toInteger() - ours[u"intersection"].toInteger(),
              judge.unionLength);
    // bedtools prints six significant digits.
    EXPECT_NEAR(ours[u"jaccard"].toDouble(), judge.jaccard, 5e-6 * std::max(1.0, judge.jaccard));
}

} // namespace

TEST(ProbeRegions, AgreeWithBedtoolsJaccard)
{
    SORVID_REQUIRE_TOOL("bedtools");
    test::TempDir dir;
    test::writeFile(dir / "left.bed", "track name=left\nchr1\t500\t900\nchr1\t0\t100\nchr1\t50\t150\n"
                                      "chr1\t150\t160\nchr2\t10\t20\n");
    test::writeFile(dir / "right.bed", "chr1\t100\t300\nchr1\t880\t1000\nchrX\t0\t5\n");
    test::writeFile(dir / "far.bed", "chr3\t0\t1000\n");
    for (const auto& [a, b] : {std::pair{"left.bed", "right.bed"}, std::pair{"right.bed", "left.bed"},
                               std::pair{"left.bed", "left.bed"}, std::pair{"left.bed", "far.bed"}})
        expectAgreement(dir, dir / a, dir / b);

    const auto family = dir / "family";
    const test::ToolResult written = test::writeSampleFamily(family, 5);
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    std::vector<std::filesystem::path> beds;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(family))
        if (entry.path().extension() == ".bed")
            beds.push_back(entry.path());
    std::sort(beds.begin(), beds.end());
    ASSERT_GE(beds.size(), 2u);
    for (const auto& a : beds)
        for (const auto& b : beds)
            expectAgreement(dir, a, b);
}
