#include "MtFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/MtAligner.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"

#include <gtest/gtest.h>

using namespace sorvid;
using Strings = std::vector<std::string>;

namespace {

MtPositionSet positions(std::int32_t first, std::int32_t last)
{
    MtPositionSet set;
    for (std::int32_t p = first; p <= last; ++p)
        set.positions.push_back(p);
    return set;
}

MtSampleProfile sampleShowing(Strings mutations, MtPositionSet covered = positions(1, 200))
{
    MtSampleProfile profile;
    profile.mutations = std::move(mutations);
    profile.covered = std::move(covered);
    return profile;
}

// A phylogeny in small: the stored tree hangs from "H" (the reference), the top of the phylogeny lies
// between "L1" and "L0", and "R" is the common node of "H1" and "U5".
const PhyloTreeMT& smallTree()
{
    static const PhyloTreeMT tree = PhyloTreeMT::fromTexts(std::string(200, 'A'),
                                                           "H\t-1\t\n"
                                                           "H1\t0\t3G\n"
                                                           "R\t0\t5G\n"
                                                           "U5\t2\t7G\n"
                                                           "L1\t2\t9G\n"
                                                           "L0\t4\t11G",
                                                           "");
    return tree;
}

std::string failureOf(const MtSampleProfile& profile, const PhyloTreeMT& tree)
{
    try {
        MtHaplogroupClassifier::classify(profile, std::nullopt, tree);
    } catch (const FileStreamingError& e) {
        return e.detail().toStdString();
    }
    return {};
}

/// Aligns the sequence and checks that the branch, or a node with exactly its states, is found with
/// nothing missing.
void expectBranchFound(const PhyloTreeMT& tree, int node, const std::string& sequence, const Strings& extra = {})
{
    const MtHaplogroupResult result = MtHaplogroupClassifier::classify(MtAligner::profile(Strings{sequence}));
    const int found = tree.index.value(result.best.name);
    EXPECT_EQ(tree.expectedTexts(found), tree.expectedTexts(node))
        << tree.names[std::size_t(node)].toStdString() << " came out as " << result.best.name.toStdString();
    EXPECT_TRUE(result.best.missing.empty()) << tree.names[std::size_t(node)].toStdString();
    EXPECT_EQ(result.best.extra, extra) << tree.names[std::size_t(node)].toStdString();
}

} // namespace

TEST(MtHaplogroupClassifierTest, FailsWithoutTreeOrCoverage)
{
    const auto empty = PhyloTreeMT::fromTexts("", "", "");
    EXPECT_EQ(failureOf(sampleShowing({}), empty), "PhyloTree konnte nicht geladen werden.");
    EXPECT_EQ(failureOf(sampleShowing({"3G"}, positions(1, 99)), smallTree()),
              "Die Sequenz ließ sich nicht an der mtDNA-Referenz (rCRS) ausrichten.");
    EXPECT_EQ(failureOf(sampleShowing({"3G"}, positions(1, 100)), smallTree()), "");
}

TEST(MtHaplogroupClassifierTest, ScoresAndExplainsEveryNode)
{
    const auto result = MtHaplogroupClassifier::classify(sampleShowing({"3G", "7G"}), std::nullopt, smallTree());
    EXPECT_EQ(result.best.name, QStringLiteral("H1"));
    EXPECT_DOUBLE_EQ(result.best.quality, 0.75);
    EXPECT_TRUE(result.best.missing.empty());
    EXPECT_EQ(result.best.extra, Strings{"7G"});
    // Then U5 (0.5, index 3) and H (0.5, index 0): equal qualities put the higher index first.
    ASSERT_EQ(result.alternatives.size(), 5u);
    EXPECT_EQ(result.alternatives[0].name, QStringLiteral("U5"));
    EXPECT_EQ(result.alternatives[0].missing, Strings{"5G"});
    EXPECT_EQ(result.alternatives[1].name, QStringLiteral("H"));
    EXPECT_EQ(result.lineage, (std::vector<QString>{QStringLiteral("mt-MRCA"), QStringLiteral("L1"),
                                                    QStringLiteral("R"), QStringLiteral("H"), QStringLiteral("H1")}));

    // Insertions and hotspots neither score nor show; an uncovered position does not count against a node.
    const auto noisy =
        MtHaplogroupClassifier::classify(sampleShowing({"3G", "7G", "315.1C", "16519C"}), std::nullopt, smallTree());
    EXPECT_EQ(noisy.best, result.best);
    const auto uncovered =
        MtHaplogroupClassifier::classify(sampleShowing({"7G"}, positions(6, 200)), std::nullopt, smallTree());
    EXPECT_EQ(uncovered.best.name, QStringLiteral("U5"));
    EXPECT_DOUBLE_EQ(uncovered.best.quality, 1.0);
}

TEST(MtHaplogroupClassifierTest, ToleranceReportsTheCommonNodeOfTheNearBest)
{
    // H1 0.75, U5 and H 0.5: within 0.25 their common node is R, which scored 0 itself.
    const auto merged = MtHaplogroupClassifier::classify(sampleShowing({"3G", "7G"}), 0.25, smallTree());
    EXPECT_EQ(merged.best.name, QStringLiteral("R"));
    EXPECT_DOUBLE_EQ(merged.best.quality, 0.0);
    EXPECT_EQ(merged.alternatives.front().name, QStringLiteral("H1"));
    // With tolerance 0 only the best itself qualifies.
    EXPECT_EQ(MtHaplogroupClassifier::classify(sampleShowing({"3G", "7G"}), 0.0, smallTree()).best.name,
              QStringLiteral("H1"));
    // Candidates on both sides of the top share no node: the best stays.
    const auto split = MtHaplogroupClassifier::classify(sampleShowing({"3G", "11G"}), 0.4, smallTree());
    EXPECT_EQ(split.best.name, QStringLiteral("H1"));
}

TEST(MtHaplogroupClassifierTest, ReferenceSampleIsTheRootHaplogroup)
{
    SORVID_REQUIRE_MT_DATA();
    MtSampleProfile sample = sampleShowing({"3107d"}, positions(1, 16569));
    const auto result = MtHaplogroupClassifier::classify(sample);
    EXPECT_EQ(result.best.name, QStringLiteral("H2a2a1"));
    EXPECT_DOUBLE_EQ(result.best.quality, 1.0);
    std::vector<QString> alternatives;
    for (const auto& hit : result.alternatives)
        alternatives.push_back(hit.name);
    EXPECT_EQ(alternatives,
              (std::vector<QString>{QStringLiteral("L0d3b2"), QStringLiteral("L0d3b1"), QStringLiteral("L0d3b"),
                                    QStringLiteral("L0d3a"), QStringLiteral("L0d3")}));
}

TEST(MtHaplogroupClassifierTest, SequencesBuiltFromBranchesFindThem)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    std::vector<int> nodes{test::nodeNamed(tree, "L0"), test::nodeNamed(tree, "H2c1"), test::nodeNamed(tree, "H1c")};
    // A branch of B4 that carries the common 9-base deletion.
    for (int node = 0; node < tree.nodeCount(); ++node)
        if (tree.names[std::size_t(node)].startsWith(QLatin1String("B4")) && tree.expectedTexts(node).count("8281d")) {
            nodes.push_back(node);
            break;
        }
    ASSERT_EQ(nodes.size(), 4u);
    // Real sequences show hotspot differences beside their branch: an extra C in each of the C runs before
    // 310 and 316, and 16519C. They are read, and change neither the branch nor its explanation.
    for (const int node : nodes) {
        std::map<int, char> state = test::branchState(tree, node);
        ASSERT_FALSE(state.count(16519)) << tree.names[std::size_t(node)].toStdString();
        state[16519] = 'C';
        const std::string sequence = test::sequenceOf(tree.rcrs, state, {{305, "C"}, {312, "C"}});
        const MtSampleProfile profile = MtAligner::profile(Strings{sequence});
        for (const char* hotspot : {"309.1C", "315.1C", "16519C"})
            EXPECT_TRUE(std::count(profile.mutations.begin(), profile.mutations.end(), hotspot))
                << tree.names[std::size_t(node)].toStdString() << " " << hotspot;
        expectBranchFound(tree, node, sequence);
    }
    // And a spread over the whole tree.
    for (int node = 1; node < tree.nodeCount(); node += 151)
        nodes.push_back(node);
    for (const int node : nodes)
        expectBranchFound(tree, node, test::sequenceOf(tree.rcrs, test::branchState(tree, node)));
}

TEST(MtHaplogroupClassifierTest, RealLengthSampleWithPrivateMutationsAndUnknownBases)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    const int node = test::nodeNamed(tree, "U5a1a1");
    ASSERT_GE(node, 0);
    std::map<int, char> state = test::branchState(tree, node);
    // Three private substitutions at positions where neither the branch nor the reference differ.
    const Strings privateMutations = {"4000T", "9000C", "14000G"};
    for (const std::string& poly : privateMutations) {
        const int position = std::stoi(poly);
        ASSERT_FALSE(state.count(position));
        ASSERT_NE(tree.rcrs[std::size_t(position) - 1], poly.back());
        state[position] = poly.back();
    }
    std::string sequence = test::sequenceOf(tree.rcrs, state);
    sequence.replace(6000, 40, 40, 'N');
    sequence[12000] = 'N';
    const MtSampleProfile profile = MtAligner::profile(Strings{sequence});
    EXPECT_EQ(profile.unknownBases, 41);
    EXPECT_EQ(profile.covered.count(), 16569u - 41);
    expectBranchFound(tree, node, sequence, privateMutations);
}
