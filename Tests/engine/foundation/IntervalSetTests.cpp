#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/IntervalSet.h"
#include "support/TestSupport.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

using namespace sorvid;

namespace {

IntervalSet loadText(const test::TempDir& dir, const std::string& name, const std::string& text)
{
    test::writeFile(dir / name, text);
    return IntervalSet::loadBED(dir / name);
}

/// A BED with overlapping, touching, nested and repeated intervals on a few chromosomes, unsorted.
std::string generatedBED(unsigned seed, int lines)
{
    std::mt19937 random(seed);
    const char* chroms[] = {"chr1", "chr2", "chrX"};
    std::string text;
    std::int64_t touching = 0;
    for (int i = 0; i < lines; ++i) {
        const std::string chrom = chroms[random() % 3];
        std::int64_t start = std::int64_t(random() % 100'000);
        std::int64_t end = start + 1 + std::int64_t(random() % 400);
        if (i % 10 == 0) { // a run of intervals that only touch
            start = touching;
            end = touching + 50;
            touching = end;
        }
        text += chrom + "\t" + std::to_string(start) + "\t" + std::to_string(end) + "\tr" + std::to_string(i) + "\n";
    }
    return text;
}

std::int64_t sumOfLengths(const QByteArray& bed)
{
    std::int64_t total = 0;
    for (const QString& line : QString::fromUtf8(bed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        total += fields[2].toLongLong() - fields[1].toLongLong();
    }
    return total;
}

QString str(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

TEST(IntervalSet, NormalizeChrom)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"chr1", "1"},     {"Chr1", "1"},     {"CHRX", "X"}, {"chrM", "MT"},          {"M", "MT"},
        {"MT", "MT"},      {"chrMT", "MT"},   {"x", "X"},    {"chrm", "M"},           {"m", "M"},
        {" \tchrY ", "Y"}, {"chrY\r", "Y\r"}, {"chr", ""},   {"chrUn_gl1", "UN_GL1"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(IntervalSet::normalizeChrom(name), expected) << name;
        EXPECT_EQ(IntervalSet::normalizeChrom(QString::fromStdString(name)), QString::fromStdString(expected));
    }
}

TEST(IntervalSet, MergingAndSkippedLines)
{
    test::TempDir dir;
    const IntervalSet set = loadText(dir, "a.bed",
                                     "track name=x\n"
                                     "browser position chr1\n"
                                     "# comment\n"
                                     "chrom\tstart\tend\n"
                                     "chr1\t100\t200\n"
                                     "chr1\t150\t300\n"
                                     "chr2 0 100\n"
                                     "  chr2\t100\t200\n" // leading blanks, touching
                                     "chr3\t0\t100\n"
                                     "chr3\t101\t200\n"
                                     "chrY\t10\t10\n"
                                     "chrY\t20\t10\n"
                                     "chrY\t-50\t10\n" // negative start
                                     "chrY\t0\t9223372036854775807\n" // beyond any chromosome
                                     "chrM\t0\t5\nM\t10\t15\nMT\t20\t25\nchrMT\t30\t35\nchrm\t0\t1\n");
    const auto& byChrom = set.byChrom();
    using I = IntervalSet::Interval;
    EXPECT_EQ(byChrom.at("1"), (std::vector<I>{{100, 300}}));
    EXPECT_EQ(byChrom.at("2"), (std::vector<I>{{0, 200}}));
    EXPECT_EQ(byChrom.at("3"), (std::vector<I>{{0, 100}, {101, 200}}));
    EXPECT_EQ(byChrom.count("Y"), 0u);
    EXPECT_EQ(byChrom.at("MT").size(), 4u);
    EXPECT_EQ(byChrom.at("M"), (std::vector<I>{{0, 1}}));
    EXPECT_EQ(set.totalLength(), 200 + 200 + 199 + 20 + 1);
    EXPECT_EQ(set.regionCount(), 1 + 1 + 2 + 4 + 1);

    const IntervalSet empty = loadText(dir, "empty.bed", "");
    EXPECT_EQ(empty.totalLength(), 0);
    EXPECT_EQ(empty.regionCount(), 0);
    EXPECT_FALSE(empty.contains("1", 1));
    EXPECT_EQ(empty.intersectionLength(set), 0);
    EXPECT_EQ(set.intersectionLength(empty), 0);
}

TEST(IntervalSet, ContainsAndIntersection)
{
    test::TempDir dir;
    const IntervalSet y = loadText(dir, "y.bed", "chrY\t100\t200\nchrY\t300\t400\n");
    const std::vector<std::pair<std::int64_t, bool>> positions = {{100, false},
                                                                  {101, true},
                                                                  {200, true},
                                                                  {201, false},
                                                                  {301, true},
                                                                  {400, true},
                                                                  {0, false},
                                                                  {-9'223'372'036'854'775'807 - 1, false},
                                                                  {9'223'372'036'854'775'807, false}};
    for (const auto& [position, inside] : positions) {
        EXPECT_EQ(y.contains("Y", position), inside) << position;
        EXPECT_EQ(y.contains("chrY", position), inside) << position;
    }
    EXPECT_FALSE(y.contains("1", 150));

    const IntervalSet a = loadText(dir, "a.bed", "chr1\t0\t100\nchr1\t200\t300\n");
    const IntervalSet b = loadText(dir, "b.bed", "1\t50\t250\n");
    const IntervalSet c = loadText(dir, "c.bed", "chr2\t50\t250\n");
    EXPECT_EQ(a.intersectionLength(b), 100);
    EXPECT_EQ(b.intersectionLength(a), 100);
    EXPECT_EQ(a.intersectionLength(c), 0);
}

TEST(IntervalSet, AgreesWithBedtools)
{
    SORVID_REQUIRE_TOOL("bedtools");
    test::TempDir dir;
    test::writeFile(dir / "a.bed", generatedBED(7, 3000));
    test::writeFile(dir / "b.bed", generatedBED(11, 2000));
    const IntervalSet a = IntervalSet::loadBED(dir / "a.bed");
    const IntervalSet b = IntervalSet::loadBED(dir / "b.bed");

    const auto merged = [&](const std::string& name) {
        const auto sorted = test::runTool(QStringLiteral("bedtools"),
                                          {QStringLiteral("sort"), QStringLiteral("-i"), str(dir / (name + ".bed"))});
        EXPECT_EQ(sorted.exitCode, 0) << sorted.err.toStdString();
        test::writeBytes(dir / (name + ".sorted.bed"), sorted.out);
        const auto result = test::runTool(QStringLiteral("bedtools"), {QStringLiteral("merge"), QStringLiteral("-i"),
                                                                       str(dir / (name + ".sorted.bed"))});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        test::writeBytes(dir / (name + ".merged.bed"), result.out);
        return result.out;
    };
    const QByteArray mergedA = merged("a");
    const QByteArray mergedB = merged("b");
    EXPECT_EQ(a.totalLength(), sumOfLengths(mergedA));
    EXPECT_EQ(a.regionCount(), QString::fromUtf8(mergedA).count(QLatin1Char('\n')));
    EXPECT_EQ(b.totalLength(), sumOfLengths(mergedB));

    const auto overlap = test::runTool(QStringLiteral("bedtools"),
                                       {QStringLiteral("intersect"), QStringLiteral("-a"), str(dir / "a.merged.bed"),
                                        QStringLiteral("-b"), str(dir / "b.merged.bed")});
    ASSERT_EQ(overlap.exitCode, 0) << overlap.err.toStdString();
    EXPECT_EQ(a.intersectionLength(b), sumOfLengths(overlap.out));
    EXPECT_EQ(b.intersectionLength(a), sumOfLengths(overlap.out));
    EXPECT_GT(a.intersectionLength(b), 0);

    // Containment of single bases, judged by which one-base intervals bedtools finds inside a.
    std::mt19937 random(3);
    std::string points;
    std::vector<std::pair<std::string, std::int64_t>> queries;
    for (int i = 0; i < 2000; ++i) {
        const std::string chrom = i % 2 ? "chr1" : "chrX";
        const std::int64_t position1 = 1 + std::int64_t(random() % 101'000);
        queries.emplace_back(chrom, position1);
        points += chrom + "\t" + std::to_string(position1 - 1) + "\t" + std::to_string(position1) + "\tq"
                + std::to_string(i) + "\n";
    }
    test::writeFile(dir / "points.bed", points);
    const auto inside = test::runTool(QStringLiteral("bedtools"),
                                      {QStringLiteral("intersect"), QStringLiteral("-u"), QStringLiteral("-a"),
                                       str(dir / "points.bed"), QStringLiteral("-b"), str(dir / "a.bed")});
    ASSERT_EQ(inside.exitCode, 0) << inside.err.toStdString();
    QSet<QString> judgedInside;
    for (const QString& line : QString::fromUtf8(inside.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        judgedInside.insert(line.split(QLatin1Char('\t'))[3]);
    int agreed = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        const bool expected = judgedInside.contains(QStringLiteral("q%1").arg(i));
        EXPECT_EQ(a.contains(queries[i].first, queries[i].second), expected)
            << queries[i].first << ":" << queries[i].second;
        agreed += expected;
    }
    EXPECT_GT(agreed, 100); // the judge found a fair share inside
}

TEST(IntervalSet, BoundsOfRegionsAndChromosomeNames)
{
    test::TempDir dir;
    // A name longer than any chromosome's is no region; the others count against the bound.
    test::writeFile(dir / "a.bed", "chr1\t0\t10\n" + std::string(300, 'c') + "\t0\t10\nchr2\t0\t10\nchr1\t5\t20\n");
    const IntervalSet three = IntervalSet::loadBED(dir / "a.bed", 3);
    EXPECT_EQ(three.regionCount(), 2);
    EXPECT_EQ(three.totalLength(), 30);
    EXPECT_THROW(IntervalSet::loadBED(dir / "a.bed", 2), FileStreamingError);

    // One region on each of more names than any assembly has contigs.
    std::string names;
    for (std::size_t i = 0; i <= IntervalSet::largestChromosomes; ++i)
        names += "c" + std::to_string(i) + "\t0\t1\n";
    test::writeFile(dir / "names.bed", names);
    try {
        IntervalSet::loadBED(dir / "names.bed");
        ADD_FAILURE() << "a file of too many names was read";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.detail(), QStringLiteral("zu viele verschiedene Chromosomen"));
    }
}
