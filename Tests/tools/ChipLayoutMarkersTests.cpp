// One man's calls written in the four chip layouts of the sample tool must come back as the same markers,
// the same derived Y-SNP names and the same Y and mt placements.

#include "ChipLayouts.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/MtFixtures.h"
#include "engine/haplogroups/MtHaplogroupClassifier.h"
#include "engine/haplogroups/YBrowseFixtures.h"
#include "engine/haplogroups/YHaplogroupClassifier.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

// Invented positions on Y for the SNPs that lead down the backbone to R-L21, and two the man carries
// ancestral.
struct YSite {
    std::int64_t position;
    const char* name;
    char ancestral, derived;
    bool carriedDerived;
};
constexpr YSite ySites[] = {
    {2800100, "M269", 'T', 'C', true},  {2800200, "L23", 'G', 'A', true},   {2800300, "L51", 'G', 'A', true},
    {2800400, "L52", 'C', 'T', true},   {2800500, "P312", 'C', 'A', true},  {2800600, "L21", 'C', 'G', true},
    {2800700, "U106", 'C', 'T', false}, {2800800, "M222", 'G', 'A', false},
};

struct Call {
    std::string chromosome; // b37 name
    std::int64_t position;
    std::string letters; // two for a diploid call, one for a single copy, empty for a no-call
};

/// The man: a few autosomal and X calls, his Y calls (the sites above, two positions the list does not know
/// and a no-call) and mt calls of branch U5a1 at its transitions and at every hundredth rCRS position.
std::vector<Call> manCalls(const PhyloTreeMT& tree, int node)
{
    std::vector<Call> calls{{"1", 752566, "AG"}, {"1", 776546, "AA"}, {"2", 10000, "CT"}, {"X", 2700157, "G"}};
    for (const YSite& site : ySites)
        calls.push_back({"Y", site.position, std::string(1, site.carriedDerived ? site.derived : site.ancestral)});
    calls.push_back({"Y", 2900000, "A"});
    calls.push_back({"Y", 2900100, "C"});
    calls.push_back({"Y", 2900200, ""});

    std::map<int, char> mt;
    for (int p = 100; p <= ChipHaplogroups::mtLength; p += 100)
        if (tree.rcrs[std::size_t(p) - 1] != 'N')
            mt[p] = tree.rcrs[std::size_t(p) - 1];
    const auto isTransition = [](char a, char b) {
        return (a == 'A' && b == 'G') || (a == 'G' && b == 'A') || (a == 'C' && b == 'T') || (a == 'T' && b == 'C');
    };
    // Chips see single-base changes; a transversion would read as the transition partner.
    for (const auto& [position, base] : test::branchState(tree, node))
        if (isTransition(tree.rcrs[std::size_t(position) - 1], base))
            mt[position] = base;
    for (const auto& [position, base] : mt)
        calls.push_back({"MT", position, std::string(1, base)});
    calls.push_back({"MT", 16001, ""});
    return calls;
}

ChipUniparentalMarkers expectedMarkers(const std::vector<Call>& calls)
{
    ChipUniparentalMarkers markers;
    for (const Call& call : calls) {
        if (call.letters.empty())
            continue;
        if (call.chromosome == "Y")
            markers.y[call.position] = std::uint8_t(call.letters[0]);
        else if (call.chromosome == "MT")
            markers.mt[std::int32_t(call.position)] = std::uint8_t(call.letters[0]);
    }
    return markers;
}

void writeKit(const std::filesystem::path& file, sample::ChipLayout layout, const std::vector<Call>& calls)
{
    const sample::ChipLayoutRules rules = sample::chipLayoutRules(layout);
    sample::TextSink sink(file);
    sample::writeChipHeader(sink, layout, {2023, 1, 9});
    std::uint64_t rs = 1000001;
    for (const Call& call : calls) {
        std::string written = call.letters;
        if (written.empty())
            written = std::string(2, rules.noCall);
        else if (written.size() == 1)
            written = sample::haploidCallText(written[0], rules);
        sample::writeChipRow(sink, rules, rs++, call.chromosome, call.position, written);
    }
    sink.close();
}

} // namespace

TEST(ChipLayoutMarkers, OneManInTheFourLayoutsGivesTheSameMarkersAndPlacements)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& mtTree = PhyloTreeMT::shared();
    const int u5a1 = test::nodeNamed(mtTree, "U5a1");
    ASSERT_GE(u5a1, 0);
    const std::vector<Call> calls = manCalls(mtTree, u5a1);
    const ChipUniparentalMarkers expected = expectedMarkers(calls);
    ASSERT_GE(expected.mt.size(), MtHaplogroupClassifier::fewestCoveredPositions);

    QByteArray positions = test::ybrowseHeader;
    for (const YSite& site : ySites)
        positions += test::ybrowseLine(site.position, site.name, site.ancestral, site.derived);
    const YSNPPositionTable table = YSNPPositionTable::parse(std::string_view(positions.constData(), positions.size()));
    const QSet<QString> derivedNames{QStringLiteral("M269"), QStringLiteral("L23"),  QStringLiteral("L51"),
                                     QStringLiteral("L52"),  QStringLiteral("P312"), QStringLiteral("L21")};
    const std::vector<QString> u5a1Lineage = mtTree.lineage(u5a1);

    test::TempDir dir;
    std::optional<QString> firstMtPlacement;
    for (const sample::ChipLayout layout : sample::allChipLayouts) {
        const char* name = sample::chipLayoutKey(layout);
        const std::filesystem::path file = dir / (std::string(name) + ".txt");
        writeKit(file, layout, calls);

        const ChipUniparentalMarkers markers = ChipHaplogroups::readMarkers(file);
        EXPECT_EQ(markers, expected) << name;

        const QSet<QString> derived = ChipHaplogroups::yDerived(markers, table);
        EXPECT_EQ(derived, derivedNames) << name;
        const auto y = YHaplogroupClassifier::classify(derived, YTree::backbone());
        ASSERT_TRUE(y) << name;
        EXPECT_EQ(y->haplogroup, QStringLiteral("R-L21")) << name;
        EXPECT_EQ(y->matchedSNPs, 6) << name;
        EXPECT_EQ(y->offPathHits, 0) << name;

        const MtHaplogroupResult mt = MtHaplogroupClassifier::classify(ChipHaplogroups::mtProfile(markers.mt), 0.05);
        // The coarse placement may stop above U5a1, but on its lineage and within U5.
        ASSERT_LE(mt.lineage.size(), u5a1Lineage.size()) << name;
        EXPECT_TRUE(std::equal(mt.lineage.begin(), mt.lineage.end(), u5a1Lineage.begin())) << name;
        EXPECT_NE(std::find(mt.lineage.begin(), mt.lineage.end(), QStringLiteral("U5")), mt.lineage.end()) << name;
        if (!firstMtPlacement)
            firstMtPlacement = mt.best.name;
        EXPECT_EQ(mt.best.name, *firstMtPlacement) << name;
    }
}
