// The relationship named from the figures of a comparison, at the edges of every rule.

#include "engine/comparison/AutosomalComparison.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

IBDSegment segment(double cM, int chromosome = 1)
{
    return IBDSegment{QUuid::createUuid(), chromosome, 1, 2, 200, cM, std::nullopt};
}

/// overlap pairs, of which ibs0 opposite and ibs2 identical; T split into segments of at most 290 cM.
AutosomalComparison figures(std::int64_t overlap, std::int64_t ibs0, std::int64_t ibs2, double half,
                            std::optional<double> full = std::nullopt)
{
    AutosomalComparison c;
    c.overlap = overlap;
    c.ibs0 = ibs0;
    c.ibs2 = ibs2;
    c.ibs1 = overlap - ibs0 - ibs2;
    for (double left = half; left > 0; left -= 290)
        c.halfIdentical.push_back(segment(std::min(left, 290.0)));
    if (full)
        c.fullyIdentical.push_back(segment(*full));
    return c;
}

} // namespace

TEST(RelationshipEstimate, KeysAtTheEdgesOfTheRules)
{
    struct Case {
        const char* what;
        AutosomalComparison comparison;
        std::string_view key;
    };
    const Case cases[] = {
        {"4,999 markers", figures(4'999, 0, 4'999, 3'400), "rel.tooFewSNPs"},
        {"5,000 markers, all identical", figures(5'000, 0, 5'000, 0), "rel.none"},
        {"9,999 identical markers", figures(9'999, 0, 9'999, 3'400), "rel.parentChild"},
        {"exactly 99.5 % identical", figures(10'000, 0, 9'950, 0), "rel.same"},
        {"just below 99.5 %", figures(10'000, 0, 9'949, 0), "rel.none"},
        {"parent and child", figures(100'000, 0, 50'000, 3'400), "rel.parentChild"},
        {"fully identical below 300", figures(100'000, 0, 50'000, 3'400, 299.9), "rel.parentChild"},
        {"fully identical of 300", figures(100'000, 0, 50'000, 3'400, 300), "rel.fullSibling"},
        {"opposite homozygotes of 0.2 %", figures(100'000, 200, 50'000, 3'400), "rel.secondDegree"},
        {"full siblings need 2,100", figures(100'000, 5'000, 50'000, 2'099.9, 500), "rel.secondDegree"},
        {"1,300", figures(100'000, 5'000, 40'000, 1'300), "rel.secondDegree"},
        {"680", figures(100'000, 5'000, 40'000, 680), "rel.thirdDegree"},
        {"320", figures(100'000, 5'000, 40'000, 320), "rel.firstCousinOnceRemoved"},
        {"130", figures(100'000, 5'000, 40'000, 130), "rel.secondCousin"},
        {"50", figures(100'000, 5'000, 40'000, 50), "rel.thirdCousin"},
        {"7", figures(100'000, 5'000, 40'000, 7), "rel.distant"},
        {"6.99", figures(100'000, 5'000, 40'000, 6.99), "rel.none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.comparison.relationshipKey(), c.key) << c.what;
}

TEST(RelationshipEstimate, MarkersTooSparseForSegmentsGiveNoVerdictOfUnrelated)
{
    // About 16 markers per cM are needed for the density rule of the segment finder.
    AutosomalComparison sparse = figures(50'000, 1'000, 30'000, 0);
    sparse.comparableCM = 3'540;
    EXPECT_EQ(sparse.relationshipKey(), "rel.tooSparse");
    AutosomalComparison dense = figures(70'000, 1'400, 40'000, 0);
    dense.comparableCM = 3'540;
    EXPECT_EQ(dense.relationshipKey(), "rel.none");
    // Segments that were found despite sparse markers still name the relationship.
    AutosomalComparison found = figures(50'000, 1'000, 30'000, 700);
    found.comparableCM = 3'540;
    EXPECT_EQ(found.relationshipKey(), "rel.thirdDegree");
}

TEST(RelationshipEstimate, LargestSegmentAndXPlayNoPart)
{
    AutosomalComparison c = figures(100'000, 5'000, 40'000, 0);
    c.xSegments.push_back(segment(180, 23));
    c.fullyIdentical.push_back(segment(40));
    EXPECT_EQ(c.relationshipKey(), "rel.none");
    EXPECT_EQ(c.largestCM(), 0);
    c.halfIdentical = {segment(12.5), segment(61.25, 2), segment(8)};
    EXPECT_EQ(c.largestCM(), 61.25);
}
