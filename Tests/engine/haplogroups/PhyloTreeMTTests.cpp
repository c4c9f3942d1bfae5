#include "MtFixtures.h"
#include "engine/haplogroups/PhyloTreeMT.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

using Parsed = PhyloTreeMT::ParsedPoly;

std::vector<std::string> lineageOf(const PhyloTreeMT& tree, const char* name)
{
    std::vector<std::string> names;
    for (const QString& step : tree.lineage(test::nodeNamed(tree, name)))
        names.push_back(step.toStdString());
    return names;
}

const std::string smallReference(200, 'A');

} // namespace

TEST(PhyloTreeMTTest, ParsesTheNotation)
{
    const std::vector<std::pair<std::string, std::optional<Parsed>>> cases = {
        {"263G", Parsed{263, 'G', false}},
        {"16519c", Parsed{16519, 'C', false}},
        {"249d", Parsed{249, 'd', false}},
        {"152C!", Parsed{152, 'C', false}},
        {"315.1C", Parsed{315, 0, true}},
        {"12.XC", Parsed{12, 0, true}},
        {"0C", Parsed{0, 'C', false}},
        {"", std::nullopt},
        {"C", std::nullopt},
        {"12", std::nullopt},
        {"12N", std::nullopt},
        {"12D", std::nullopt},
        {"A73G", std::nullopt},
        {"8281-8289d", std::nullopt},
        {"99999999999999999999C", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PhyloTreeMT::parse(text), expected) << text;
}

TEST(PhyloTreeMTTest, OrdersPolymorphismsByPositionThenText)
{
    std::vector<std::string> polys{"16182C", "315C", "152C", "315.1C", "x", "73G"};
    std::sort(polys.begin(), polys.end(), PhyloTreeMT::polyLess);
    EXPECT_EQ(polys, (std::vector<std::string>{"x", "73G", "152C", "315.1C", "315C", "16182C"}));
}

TEST(PhyloTreeMTTest, BuildsStatesFromEdges)
{
    // 0 root; 1 gains 3G and 5d and an insertion; 2 loses 3G again by a back mutation; 3 returns 5 to
    // the reference base; 4 names the first name again.
    const auto tree = PhyloTreeMT::fromTexts(smallReference,
                                             "root\t-1\t\n"
                                             "one\t0\t3G 5d 7.1C\n"
                                             "two\t1\t3G! 9C\n"
                                             "three\t1\t5A\n"
                                             "one\t3\t11T",
                                             "3G\t2.5\n9C\tnot-a-number\n");
    ASSERT_EQ(tree.nodeCount(), 5);
    EXPECT_TRUE(tree.expectedTexts(0).empty());
    EXPECT_EQ(tree.expectedTexts(1), (std::set<std::string>{"3G", "5d"}));
    EXPECT_EQ(tree.expectedTexts(2), (std::set<std::string>{"5d", "9C"}));
    EXPECT_EQ(tree.expectedTexts(3), (std::set<std::string>{"3G"}));
    EXPECT_EQ(tree.index.value(QStringLiteral("one")), 1);
    EXPECT_EQ(tree.weightTenths("3G"), 25);
    EXPECT_EQ(tree.weightTenths("9C"), 10);
    EXPECT_EQ(tree.path(4), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(tree.path(0), std::vector<int>{0});
    EXPECT_TRUE(tree.path(-1).empty());
    EXPECT_TRUE(tree.lineage(-1).empty());
}

TEST(PhyloTreeMTTest, RefusesATreeWhoseLinesWouldNotKeepTheirIndexes)
{
    const std::vector<std::string> broken = {
        "root\t-1\t\nchild\t1\t3G", // a node as its own parent
        "root\t-1\t\nchild\t5\t3G", // a parent further down
        "root\t-1\t\nchild\t-2\t3G", // below -1
        "root\t-1\t\nname without fields", // a line break inside a name moves every later line
    };
    for (const std::string& text : broken)
        EXPECT_EQ(PhyloTreeMT::fromTexts(smallReference, text, "").nodeCount(), 0) << text;
    // An empty or unreadable parent field makes a root, as a tree text may hold several.
    EXPECT_EQ(PhyloTreeMT::fromTexts(smallReference, "root\t\t\nother\tx\t3G", "").parents, (std::vector<int>{-1, -1}));
}

TEST(PhyloTreeMTTest, EmbeddedTreeHoldsThePhylogenyRootedAtTheReference)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    ASSERT_EQ(tree.nodeCount(), 5435);
    ASSERT_EQ(tree.rcrs.size(), 16569u);
    EXPECT_EQ(tree.rcrs[3106], 'N');
    EXPECT_EQ(tree.names[0], QStringLiteral("H2a2a1"));
    EXPECT_EQ(tree.parents[0], -1);
    EXPECT_EQ(tree.names[10], QStringLiteral("H2a2a"));
    EXPECT_EQ(tree.expectedTexts(10), std::set<std::string>{"263G"});
    EXPECT_EQ(test::nodeNamed(tree, "L0"), 5278);
    EXPECT_EQ(tree.weights.at("152C"), 1.0);
    EXPECT_EQ(tree.weights.at("263G!"), 5.8);
    for (const std::string& hotspot : PhyloTreeMT::hotspots())
        EXPECT_FALSE(tree.weights.count(hotspot)) << hotspot;
}

TEST(PhyloTreeMTTest, BackMutationsLoseTheirDifference)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    // L0's edge carries 263G!: L0 keeps the rCRS base at 263. H2c1's edge carries 152C!.
    const int l0 = test::nodeNamed(tree, "L0");
    const int h2c1 = test::nodeNamed(tree, "H2c1");
    EXPECT_FALSE(tree.expectedTexts(l0).count("263G"));
    EXPECT_TRUE(tree.expectedTexts(tree.parents[std::size_t(l0)]).count("263G"));
    EXPECT_FALSE(tree.expectedTexts(h2c1).count("152C"));
    EXPECT_TRUE(tree.expectedTexts(tree.parents[std::size_t(h2c1)]).count("152C"));
    int agreeing = 0;
    for (int node = 0; node < tree.nodeCount(); ++node)
        agreeing += tree.expectedTexts(node) == test::stateTexts(test::branchState(tree, node));
    EXPECT_EQ(agreeing, tree.nodeCount());
}

TEST(PhyloTreeMTTest, InsertionsNeverReachTheExpectedStates)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    const int h1c15 = test::nodeNamed(tree, "H1c15");
    EXPECT_EQ(tree.edgePolys[std::size_t(h1c15)], std::vector<std::string>{"12310.1A"});
    EXPECT_EQ(tree.expectedTexts(h1c15), tree.expectedTexts(test::nodeNamed(tree, "H1c")));
}

TEST(PhyloTreeMTTest, LineagesReadFromTheTopOfThePhylogeny)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    using Names = std::vector<std::string>;
    EXPECT_EQ(lineageOf(tree, "L0d3b2"), (Names{"mt-MRCA", "L0", "L0d", "L0d3", "L0d3b", "L0d3b2"}));
    EXPECT_EQ(lineageOf(tree, "L1c2a2"), (Names{"mt-MRCA", "L1'2'3'4'5'6", "L2'3'4'5'6", "L1", "L1c", "L1c1'2'4'5'6",
                                                "L1c1'2'4'6", "L1c2'4", "L1c2", "L1c2a", "L1c2a2"}));
    EXPECT_EQ(lineageOf(tree, "H2a2a1"),
              (Names{"mt-MRCA", "L1'2'3'4'5'6", "L2'3'4'5'6", "L2'3'4'6+", "L2'3'4'6", "L3'4'6", "L3'4", "L3", "N", "R",
                     "R0", "HV", "H", "H2", "H2a", "H2a2", "H2a2a", "H2a2a1"}));
    EXPECT_EQ(lineageOf(tree, "L1'2'3'4'5'6"), (Names{"mt-MRCA", "L1'2'3'4'5'6"}));
}
