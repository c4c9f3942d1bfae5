// The match-list, mtDNA and region comparisons.

#include "engine/comparison/AutosomalComparer.h"
#include "engine/comparison/MatchListComparison.h"
#include "engine/comparison/MtComparison.h"
#include "engine/comparison/RegionComparison.h"
#include "engine/haplogroups/MtFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace sorvid;

namespace {

std::vector<QString> names(const std::vector<MatchListComparison::Match>& matches)
{
    std::vector<QString> list;
    for (const auto& match : matches)
        list.push_back(match.name);
    return list;
}

MtHaplogroupResult classified(const char* name, std::vector<std::string> mutations, std::int32_t from, std::int32_t to)
{
    MtHaplogroupResult result;
    result.best.name = QString::fromLatin1(name);
    result.profile.mutations = std::move(mutations);
    for (std::int32_t p = from; p <= to; ++p)
        result.profile.covered.positions.push_back(p);
    return result;
}

} // namespace

TEST(CompareMatches, FindsColumnsByPreferenceAndComparesNamesExactly)
{
    test::TempDir dir;
    test::writeFile(dir / "old.csv", "Name,Full_Name,Haplogroup,Y37_Genetic_Distance,Paternal_Ancestor\n"
                                     "x,Anna Berger,R-L21,1,Johann Berger\n"
                                     "x,Jan de Vries,R-U106,3,\n"
                                     "x,,R-M269,2,\n" // no name: skipped
                                     "x,Paul Weber,I-M253,4,Karl Weber\n");
    test::writeFile(dir / "new.csv", "FULL_NAME,HAPLOGROUP,Y67_GENETIC_DISTANCE,Y111_GENETIC_DISTANCE\n"
                                     "Anna Berger,R-L21,2,5\n"
                                     "jan de vries,R-U106,1,\n"
                                     "Anna Berger,R-L21,,7\n"
                                     "Tom Smith\n");
    std::vector<double> progress;
    const MatchListComparison result =
        ComparisonEngine::compareMatches(dir / "old.csv", dir / "new.csv", [&](double f) { progress.push_back(f); });

    EXPECT_EQ(names(result.common),
              (std::vector<QString>{QStringLiteral("Anna Berger"), QStringLiteral("Anna Berger")}));
    EXPECT_EQ(result.common[0].distance, QStringLiteral("5")); // the 111-marker column, with B's values
    EXPECT_EQ(result.common[0].ancestor, QString());
    EXPECT_EQ(names(result.onlyA),
              (std::vector<QString>{QStringLiteral("Jan de Vries"), QStringLiteral("Paul Weber")}));
    EXPECT_EQ(result.onlyA[1].ancestor, QStringLiteral("Karl Weber"));
    EXPECT_EQ(result.onlyA[1].distance, QStringLiteral("4"));
    EXPECT_EQ(names(result.onlyB), (std::vector<QString>{QStringLiteral("jan de vries"), QStringLiteral("Tom Smith")}));
    EXPECT_EQ(result.onlyB[1].haplogroup, QString()); // the row ends before it
    EXPECT_NE(result.common[0].id, result.common[1].id);
    EXPECT_EQ(progress, (std::vector<double>{1.0}));
}

TEST(CompareMatches, AListWithoutANameColumnHasNoRows)
{
    test::TempDir dir;
    test::writeFile(dir / "a.csv", "Haplogroup,Kit\nR-L21,1\n");
    EXPECT_TRUE(ComparisonEngine::matches(dir / "a.csv").empty());
    EXPECT_NE(test::failureOf([&] { ComparisonEngine::compareMatches(dir / "gone.csv", dir / "a.csv", {}); }),
              QStringLiteral("(nothing)"));
}

TEST(CompareMt, CountsOnlyDifferencesBothSequencesCouldShow)
{
    // B covers 1 to 16000; A covers everything. 16189C lies outside B's reading.
    const MtComparison result = ComparisonEngine::compareMtProfiles(
        classified("H1", {"263G", "73G", "16519C", "315.1C", "16189C", "750G", "1438G"}, 1, 16569),
        classified("H", {"263G", "750G", "1438G", "4769G"}, 1, 16000));

    EXPECT_EQ(result.shared, (std::vector<std::string>{"263G", "750G", "1438G"}));
    EXPECT_EQ(result.onlyA, (std::vector<std::string>{"73G", "315.1C", "16189C", "16519C"}));
    EXPECT_EQ(result.onlyB, (std::vector<std::string>{"4769G"}));
    // 73G and 4769G count; the insertion, the hotspot and the unread position do not.
    EXPECT_EQ(result.geneticDistance, 2);
    EXPECT_EQ(result.haplogroupA.best.name, QStringLiteral("H1"));
}

TEST(CompareMt, SequencesWithoutACommonPositionAreNotComparable)
{
    const QString failure = test::failureOf([] {
        ComparisonEngine::compareMtProfiles(classified("H", {"263G"}, 1, 8000),
                                            classified("U", {"11467G"}, 8001, 16569));
    });
    EXPECT_EQ(failure, QStringLiteral("Ungültiges Dateiformat: ") + AutosomalComparer::notComparableDetail());
}

TEST(CompareMt, MutationPositionsReadTheLeadingDigits)
{
    for (const auto& [text, position] : std::vector<std::pair<std::string, std::int64_t>>{
             {"16189C", 16189}, {"315.1C", 315}, {"249d", 249}, {"C16189", 0}, {"", 0}, {"99999999999999999999A", 0}})
        EXPECT_EQ(ComparisonEngine::mutationPosition(text), position) << text;
}

TEST(CompareMt, AlignsAndClassifiesBothFiles)
{
    SORVID_REQUIRE_MT_DATA();
    test::TempDir dir;
    std::string sequence = PhyloTreeMT::shared().rcrs;
    test::writeFile(dir / "a.fasta", ">a\n" + sequence + "\n");
    sequence[262] = sequence[262] == 'G' ? 'A' : 'G';
    test::writeFile(dir / "b.fasta", ">b\n" + sequence + "\n");
    std::vector<double> progress;
    const MtComparison result =
        ComparisonEngine::compareMt(dir / "a.fasta", dir / "b.fasta", [&](double f) { progress.push_back(f); });
    EXPECT_EQ(result.geneticDistance, 1);
    EXPECT_EQ(result.onlyB.size(), 1u);
    EXPECT_EQ(ComparisonEngine::mutationPosition(result.onlyB.front()), 263);
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
}

TEST(CompareRegions, MeasuresMergedBasesOnce)
{
    test::TempDir dir;
    test::writeFile(dir / "a.bed", "track name=a\nchr1\t0\t100\nchr1\t50\t150\nchr2\t10\t20\n");
    test::writeFile(dir / "b.bed", "1\t100\t300\nchrX\t0\t5\n");
    test::writeFile(dir / "empty.bed", "");
    std::vector<double> progress;
    const RegionComparison r =
        ComparisonEngine::compareRegions(dir / "a.bed", dir / "b.bed", [&](double f) { progress.push_back(f); });
    EXPECT_EQ(r, (RegionComparison{160, 205, 50}));
    EXPECT_EQ(r.unionLength(), 315);
    EXPECT_DOUBLE_EQ(r.jaccard(), 50.0 / 315.0);
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));

    const RegionComparison same = ComparisonEngine::compareRegions(dir / "a.bed", dir / "a.bed", {});
    EXPECT_EQ(same.intersection, same.lengthA);
    EXPECT_DOUBLE_EQ(same.jaccard(), 1.0);
    const RegionComparison none = ComparisonEngine::compareRegions(dir / "empty.bed", dir / "empty.bed", {});
    EXPECT_EQ(none, (RegionComparison{0, 0, 0}));
    EXPECT_EQ(none.jaccard(), 0.0);
}

TEST(RegionComparison, HugeLengthsNeitherOverflowNorLoseTheOverlap)
{
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const RegionComparison huge{most - 10, most - 10, most / 2};
    EXPECT_EQ(huge.unionLength(), most);
    EXPECT_NEAR(huge.jaccard(), 1.0 / 3.0, 1e-9);
    EXPECT_EQ((RegionComparison{most, 0, 0}).unionLength(), most);
}
