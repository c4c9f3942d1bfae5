#include "MtFixtures.h"
#include "YTreeFixtures.h"
#include "engine/haplogroups/AncientMatcher.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/haplogroups/YTree.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

AncientSample ySample(const char* id, const char* haplogroup, std::optional<std::int64_t> dateBP = std::nullopt)
{
    AncientSample s;
    s.id = QString::fromLatin1(id);
    s.yHaplogroup = QString::fromLatin1(haplogroup);
    s.dateBP = dateBP;
    return s;
}

AncientSample mtSample(const char* id, const char* haplogroup)
{
    AncientSample s;
    s.id = QString::fromLatin1(id);
    s.mtHaplogroup = QString::fromLatin1(haplogroup);
    return s;
}

std::ptrdiff_t yNode(const YTree& tree, const char* name)
{
    for (std::ptrdiff_t i = 0; i < tree.count(); ++i)
        if (tree.name(i) == QLatin1String(name))
            return i;
    ADD_FAILURE() << "no node " << name;
    return -1;
}

/// "id shared depth" per match, with "*" for the user's own branch.
QStringList describe(const std::vector<AncientMatch>& matches)
{
    QStringList lines;
    for (const AncientMatch& m : matches)
        lines << QStringLiteral("%1 %2 %3%4")
                     .arg(m.sample.id, m.sharedBranch)
                     .arg(m.sharedDepth)
                     .arg(m.isOnOwnBranch ? QStringLiteral(" *") : QString());
    return lines;
}

// A small phylogeny rooted like the embedded one at the reference's haplogroup H2a2a1, with L0 at the far
// end of the path up from it: each line is name, parent index.
const char* const smallPhylogeny = "H2a2a1\t-1\t\n" // 0
                                   "H2a2a\t0\t\n" // 1
                                   "H2a2\t1\t\n" // 2
                                   "H2a\t2\t\n" // 3
                                   "H2\t3\t\n" // 4
                                   "H\t4\t\n" // 5
                                   "HV\t5\t\n" // 6
                                   "R0\t6\t\n" // 7
                                   "R\t7\t\n" // 8
                                   "N\t8\t\n" // 9
                                   "L3\t9\t\n" // 10
                                   "L2'3'4'5'6\t10\t\n" // 11
                                   "L1'2'3'4'5'6\t11\t\n" // 12
                                   "L0\t12\t\n" // 13
                                   "H1\t5\t\n" // 14
                                   "H1a\t14\t\n" // 15
                                   "H1a1\t15\t\n" // 16
                                   "H10\t5\t\n" // 17
                                   "U\t8\t\n" // 18
                                   "U5\t18\t\n" // 19
                                   "U5a\t19\t\n" // 20
                                   "L3e\t10\t\n" // 21
                                   "L0a\t13\t\n" // 22
                                   "H2a1\t3\t\n"; // 23

const PhyloTreeMT& phylogeny()
{
    static const PhyloTreeMT tree = PhyloTreeMT::fromTexts(std::string(100, 'A'), smallPhylogeny, "");
    return tree;
}

} // namespace

TEST(AncientMatcherYTest, SamplesMatchBelowTheMainCladeByNameOrSNP)
{
    const YTree& tree = test::backboneFixture();
    const std::vector<AncientSample> samples = {
        ySample("z2103", "R1b1a1b-Z2103"), // no node of that name: found by its SNP, shares R-L23
        ySample("r1a", "R1a1a1-M417"), // the other R1 line: shares R1 only
        ySample("q", "Q1b-M3"), // shares K2, above the main clade R
        ySample("below", "R1b1a1b1a1a2c1a1-M222"), // below the user
        ySample("named", "r-p312"), // a node name, in any case
        ySample("lettered", "R1b"), // a node name without a hyphen
        ySample("unknown", "R1b-FGC1234"),
        ySample("hyphens", "--R1b-"), // the part before the only hyphen: R1B
        ySample("none", ""),
    };
    EXPECT_EQ(describe(AncientMatcher::yMatches(samples, tree, yNode(tree, "R-L21"))),
              (QStringList{QStringLiteral("below R-L21 16 *"), QStringLiteral("named R-P312 15"),
                           QStringLiteral("z2103 R-L23 12"), QStringLiteral("lettered R1b 10"),
                           QStringLiteral("hyphens R1b 10"), QStringLiteral("r1a R1 9")}));
}

TEST(AncientMatcherYTest, TheMainCladeItselfAndBranchesAboveItGiveNoMatch)
{
    const YTree& tree = test::backboneFixture();
    const std::vector<AncientSample> samples = {ySample("a", "R1b-M269"), ySample("b", "R-M207"),
                                                ySample("c", "Q-M242")};
    // A man placed at R itself: nobody can share a node deeper than his own.
    EXPECT_TRUE(AncientMatcher::yMatches(samples, tree, yNode(tree, "R")).empty());
    // At R1 the main clade is still R: the sample at R shares only R and gives nothing.
    EXPECT_EQ(describe(AncientMatcher::yMatches(samples, tree, yNode(tree, "R1"))),
              (QStringList{QStringLiteral("a R1 9 *")}));
    // No node named D lies on the path of D-M174 (only DE): the main depth is 1, so sharing CT (2)
    // counts, while A0 shares no node at all with a man of the A1b line.
    const std::vector<AncientSample> deep = {ySample("e", "E-M96"), ySample("f", "F-M89"), ySample("a0", "A0-L1085")};
    EXPECT_EQ(describe(AncientMatcher::yMatches(deep, tree, yNode(tree, "D-M174"))),
              (QStringList{QStringLiteral("e DE 3"), QStringLiteral("f CT 2")}));
    EXPECT_TRUE(AncientMatcher::yMatches({}, tree, yNode(tree, "R-L21")).empty());
}

TEST(AncientMatcherYTest, AnSNPNameWinsOverANodeNameAndTheLowerNodeWins)
{
    // name, parent, SNP names
    const YTree tree = YTree::fromBackboneText(QStringLiteral("R\t-1\tM207\n"
                                                              "R1\t0\tM173\n"
                                                              "R-X1\t1\tX1\n"
                                                              "X2\t2\tX3\n"
                                                              "R-X4\t2\tX2 X5\n"
                                                              "R-X6\t4\tX5\n"),
                                               QStringLiteral("test"));
    const std::vector<AncientSample> samples = {
        ySample("snp", "X2"), // SNP of R-X4 beats the node named X2
        ySample("first", "R1-X5"), // X5 is held by R-X4 and R-X6: the lower index wins
        ySample("part", "x2-X3"), // neither an SNP nor a node name: the SNP part X3 names node X2
        ySample("whole", "R-X6"), // a node name whose SNP part X6 names nothing
    };
    EXPECT_EQ(describe(AncientMatcher::yMatches(samples, tree, 5)),
              (QStringList{QStringLiteral("whole R-X6 4 *"), QStringLiteral("snp R-X4 3"),
                           QStringLiteral("first R-X4 3"), QStringLiteral("part R-X1 2")}));
}

TEST(AncientMatcherTest, RanksByDepthThenYoungerSampleThenCatalogueOrderAndCutsToTheLimit)
{
    const auto match = [](const char* id, std::int64_t depth, std::optional<std::int64_t> date) {
        return AncientMatch{ySample(id, "R-M269", date), QStringLiteral("R"), depth, false};
    };
    const std::vector<AncientMatch> matches = {match("old", 5, 3000),   match("young", 5, 500),
                                               match("undated", 5, {}), match("deep", 7, 9000),
                                               match("young2", 5, 500), match("future", 5, -50)};
    const auto ids = [](const std::vector<AncientMatch>& ranked) {
        QStringList list;
        for (const AncientMatch& m : ranked)
            list << m.sample.id;
        return list;
    };
    const QStringList all = {QStringLiteral("deep"),  QStringLiteral("future"), QStringLiteral("undated"),
                             QStringLiteral("young"), QStringLiteral("young2"), QStringLiteral("old")};
    EXPECT_EQ(ids(AncientMatcher::rank(matches, std::nullopt)), all);
    EXPECT_EQ(ids(AncientMatcher::rank(matches, 2)), all.mid(0, 2));
    EXPECT_EQ(ids(AncientMatcher::rank(matches, 99)), all);
    EXPECT_TRUE(AncientMatcher::rank(matches, 0).empty());
}

TEST(AncientMatcherMtTest, PlacesNamesByTheirLongestKnownBeginningAndNeverByPartOfANumber)
{
    struct Case {
        const char* name;
        const char* want; // empty: not placed
    };
    const Case cases[] = {
        {"H1a1", "H1a1"}, {"H1a1x   ", "H1a1"}, {"\tH1a1b2", "H1a1"}, {"H107", "H"},
        {"H10", "H10"},   {"U5a1a", "U5a"},     {"HV0a", "HV"},       {"Q9", ""},
        {"", ""},         {" \t ", ""},         {"h1", ""},
    };
    for (const Case& c : cases) {
        const auto node = AncientMatcher::lookup(QString::fromLatin1(c.name), phylogeny());
        const QString got = node ? phylogeny().names[std::size_t(*node)] : QString();
        EXPECT_EQ(got, QString::fromLatin1(c.want)) << '"' << c.name << '"';
    }
}

TEST(AncientMatcherMtTest, SharedNodesLieOnTheLineageTowardL0BelowTheMainClade)
{
    const std::vector<AncientSample> samples = {
        mtSample("same", "H1a1"),      mtSample("above", "H1a"),   mtSample("deeper", "H1a1b2"),
        mtSample("sister", "H10"),     mtSample("number", "H107"), mtSample("other", "U5a"),
        mtSample("reference", "H2a1"), mtSample("unplaced", "X2"), ySample("y only", "R-M269"),
    };
    // H1a1's lineage: H1a1 11, H1a 10, H1 9, H 8, HV 7 ... L0 0; the main clade H lies at 8.
    EXPECT_EQ(describe(AncientMatcher::mtMatches(samples, QStringLiteral("H1a1"), std::nullopt, phylogeny())),
              (QStringList{QStringLiteral("same H1a1 11 *"), QStringLiteral("deeper H1a1 11 *"),
                           QStringLiteral("above H1a 10")}));
    // H107 is no sub-branch of H10: its sample shares only H with a user of H10.
    EXPECT_EQ(describe(AncientMatcher::mtMatches(samples, QStringLiteral("H10"), std::nullopt, phylogeny())),
              (QStringList{QStringLiteral("sister H10 9 *")}));
    // No node is named L: the main depth is 1, and a sample on the L0 side shares only L0.
    const std::vector<AncientSample> african = {mtSample("h1", "H1"), mtSample("l0a", "L0a"), mtSample("l3e", "L3e")};
    EXPECT_EQ(describe(AncientMatcher::mtMatches(african, QStringLiteral("L3e"), std::nullopt, phylogeny())),
              (QStringList{QStringLiteral("l3e L3e 4 *"), QStringLiteral("h1 L3 3")}));
}

TEST(AncientMatcherMtTest, AnUnplacedUserOrAPhylogenyWithoutL0GivesNothing)
{
    const std::vector<AncientSample> samples = {mtSample("a", "H1a1")};
    EXPECT_TRUE(AncientMatcher::mtMatches(samples, QStringLiteral("  "), std::nullopt, phylogeny()).empty());
    EXPECT_TRUE(AncientMatcher::mtMatches(samples, QStringLiteral("Z1"), std::nullopt, phylogeny()).empty());
    EXPECT_TRUE(AncientMatcher::mtMatches({}, QStringLiteral("H1a1"), std::nullopt, phylogeny()).empty());
    const PhyloTreeMT withoutL0 = PhyloTreeMT::fromTexts(std::string(100, 'A'), "H\t-1\t\nH1a1\t0\t\n", "");
    EXPECT_TRUE(AncientMatcher::mtMatches(samples, QStringLiteral("H1a1"), std::nullopt, withoutL0).empty());
}

TEST(AncientMatcherMtTest, MatchesOnTheEmbeddedPhylogeny)
{
    SORVID_REQUIRE_MT_DATA();
    const std::vector<AncientSample> samples = {mtSample("k", "K1a"), mtSample("h1", "H1"), mtSample("own", "H1a1a"),
                                                mtSample("l", "L3e1")};
    const auto matches = AncientMatcher::mtMatches(samples, QStringLiteral("H1a1"));
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].sample.id, QStringLiteral("own"));
    EXPECT_TRUE(matches[0].isOnOwnBranch);
    EXPECT_EQ(matches[0].sharedBranch, QStringLiteral("H1a1"));
    EXPECT_EQ(matches[1].sharedBranch, QStringLiteral("H1"));
    EXPECT_EQ(matches[0].sharedDepth, matches[1].sharedDepth + 2);
}
