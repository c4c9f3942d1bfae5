// The analysis of the chip haplogroup card: which steps run, when a Y placement is kept, and what a failure
// leaves standing.

#include "ChipFixtures.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/AncientFixtures.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YTreeStore.h"
#include "state/haplogroups/ChipHaplogroupAnalysis.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::ChipHaplogroupAnalysis;

namespace {

/// The branch whose mt calls the samples carry.
constexpr const char* mtBranch = "K1a1b1a";

class ChipAnalysisTest : public ::testing::Test {
protected:
    ChipAnalysisTest() { clean(); }
    ~ChipAnalysisTest() override { clean(); }
    static void clean()
    {
        YSNPPositionStore::shared().remove();
        YTreeStore::shared().remove();
        AncientDNAStore::shared().remove();
    }
    static void installPositions()
    {
        test::writeBytes(YSNPPositionStore::fileURL(), test::gzipped(test::chipYBrowseList()));
    }

    DNAFileSummary chip(const std::string& text, const char* build = nullptr, const char* name = "chip.txt")
    {
        return test::chipSummary(dir / name, text, build);
    }

    test::TempDir dir;
};

YHaplogroupResult placement(std::int64_t matched, std::int64_t offPath)
{
    YHaplogroupResult result;
    result.matchedSNPs = matched;
    result.offPathHits = offPath;
    return result;
}

} // namespace

TEST(ChipHaplogroupAnalysis, KeepsAYPlacementOnlyWhenEnoughSNPsConfirmItAndFewContradictIt)
{
    const struct {
        std::int64_t matched, offPath;
        bool accepted;
    } cases[] = {{3, 0, true}, {8, 2, true}, {4, 1, true}, {7, 2, false}, {2, 0, false}, {0, 0, false}, {12, 4, false}};
    for (const auto& c : cases)
        EXPECT_EQ(acceptsYPlacement(placement(c.matched, c.offPath)), c.accepted) << c.matched << " and " << c.offPath;
}

TEST(ChipHaplogroupAnalysis, TheYSectionFollowsMarkersBuildListAndPlacementInThisOrder)
{
    ChipUniparentalMarkers man;
    man.y[100] = 'A';
    const ChipUniparentalMarkers woman;
    DNAFileSummary grch37, grch38, unlabelled, t2t;
    grch37.provenance.referenceBuild = QStringLiteral("GRCh37");
    grch38.provenance.referenceBuild = QStringLiteral("hg38");
    t2t.provenance.referenceBuild = QStringLiteral("T2T-CHM13");
    const struct {
        const char* what;
        const ChipUniparentalMarkers& markers;
        const DNAFileSummary& file;
        bool positions, placed;
        YSection expected;
    } cases[] = {
        {"a woman, also on GRCh38", woman, grch38, false, false, YSection::noMarkers},
        {"GRCh38 with the list installed", man, grch38, true, true, YSection::build38},
        {"GRCh37 without the list", man, grch37, false, false, YSection::needPositions},
        {"no build named", man, unlabelled, true, false, YSection::unreliable},
        {"an unrecognised build", man, t2t, true, true, YSection::placed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ySection(c.markers, c.file, c.positions, c.placed), c.expected) << c.what;
}

TEST_F(ChipAnalysisTest, PlacesTheManOnlyWithYCallsTheGRCh37ListAndATrustedPlacement)
{
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    installPositions();
    // Seven on R-M222's lineage, two off it on R1a.
    const std::vector<std::string> contradicted = {"M269", "L23", "L51", "L52", "P312", "L21", "M222", "M198", "M417"};
    const struct {
        const char* what;
        std::string text;
        const char* build;
        const char* haplogroup; ///< nullptr: no placement kept
        std::int64_t derived;
    } cases[] = {
        {"a man of L21", test::chipFile(test::chipManOfL21, {}), "GRCh37", "R-L21", 7},
        {"no build named reads as GRCh37", test::chipFile(test::chipManOfL21, {}), nullptr, "R-L21", 7},
        {"GRCh38 positions are not looked up", test::chipFile(test::chipManOfL21, {}), "GRCh38", nullptr, 0},
        {"two SNPs are too few", test::chipFile({"M269", "L21"}, {}), "GRCh37", nullptr, 2},
        {"seven against two is rejected", test::chipFile(contradicted, {}), "GRCh37", nullptr, 9},
        {"a woman", test::chipFile({}, {}, false), "GRCh37", nullptr, 0},
    };
    for (const auto& c : cases) {
        const Findings found = analyse(chip(c.text, c.build));
        EXPECT_FALSE(found.error) << c.what << ": " << found.error.value_or(QString()).toStdString();
        EXPECT_EQ(found.yDerivedCount, c.derived) << c.what;
        EXPECT_EQ(found.y ? found.y->haplogroup.toStdString() : "none", c.haplogroup ? c.haplogroup : "none") << c.what;
        EXPECT_FALSE(found.mt) << c.what;
        EXPECT_FALSE(found.ancientY) << c.what; // no catalogue installed
    }

    // Without the list the man keeps his calls and nothing is placed; that is no error.
    YSNPPositionStore::shared().remove();
    const Findings without = analyse(chip(test::chipFile(test::chipManOfL21, {}), "GRCh37"));
    EXPECT_FALSE(without.error);
    EXPECT_EQ(without.markers.y.size(), test::chipYNames.size());
    EXPECT_FALSE(without.y);
    EXPECT_EQ(without.yDerivedCount, 0);
}

TEST_F(ChipAnalysisTest, AnInstalledYFullTreeIsPreferredAndADamagedOneIsAnErrorNotTheBackbone)
{
    installPositions();
    QString fillers;
    for (int i = 0; i < 100; ++i)
        fillers += QStringLiteral(",{\"id\":\"F%1\",\"snps\":\"FILL%1\"}").arg(i);
    test::writeBytes(dir / "tree.json",
                     (QStringLiteral("{\"id\":\"R\",\"snps\":\"M207\",\"children\":[{\"id\":\"R-M269\",\"snps\":"
                                     "\"M269\",\"children\":[{\"id\":\"R-L21\",\"snps\":\"L21\"}]}")
                      + fillers + QStringLiteral("]}"))
                         .toUtf8());
    YTreeStore::shared().importTree(dir / "tree.json");
    const DNAFileSummary file = chip(test::chipFile(test::chipManOfL21, {}), "GRCh37");
    const Findings placed = analyse(file);
    ASSERT_TRUE(placed.y);
    EXPECT_EQ(placed.y->haplogroup, QStringLiteral("R-L21"));
    EXPECT_EQ(placed.y->treeSource, QStringLiteral("YFull"));
    EXPECT_EQ(placed.y->matchedSNPs, 3);

    YTreeStore::shared().remove(); // forgets the parsed tree too
    test::writeBytes(YTreeStore::fileURL(), "{\"id\":\"R\"}");
    const Findings damaged = analyse(file);
    EXPECT_EQ(damaged.error, QStringLiteral("Ungültiges Dateiformat: Der YFull-Baum ist leer oder unvollständig."));
    EXPECT_FALSE(damaged.y);
    EXPECT_EQ(damaged.markers.y.size(), test::chipYNames.size()); // kept, for the card to hide
}

TEST_F(ChipAnalysisTest, AnUnreadableListOrFileIsAnErrorNeverNoDerivedSNPs)
{
    // A list that is there but damaged is reported, not taken for a man without derived SNPs.
    test::writeBytes(YSNPPositionStore::fileURL(), test::ybrowseList(20));
    const Findings found = analyse(chip(test::chipFile(test::chipManOfL21, {}), "GRCh37"));
    EXPECT_EQ(found.error, QStringLiteral("Ungültiges Dateiformat: Keine gültige YBrowse-SNP-Datei."));
    EXPECT_FALSE(found.y);

    DNAFileSummary missing;
    missing.url = dir / "gone.txt";
    EXPECT_THROW(analyse(missing), std::exception);
}

TEST_F(ChipAnalysisTest, PlacesTheMtDNAFromAHundredCallsCoarselyOnItsLineage)
{
    SORVID_REQUIRE_MT_DATA();
    const PhyloTreeMT& tree = PhyloTreeMT::shared();
    const std::vector<QString> lineage = tree.lineage(test::nodeNamed(tree, mtBranch));
    const Findings placed = analyse(chip(test::chipFile({}, test::chipMtCalls(mtBranch, 100), false)));
    EXPECT_FALSE(placed.error);
    ASSERT_TRUE(placed.mt);
    EXPECT_NE(std::find(lineage.begin(), lineage.end(), placed.mt->best.name), lineage.end())
        << placed.mt->best.name.toStdString();
    EXPECT_TRUE(placed.mt->best.name.startsWith(QLatin1Char('K'))) << placed.mt->best.name.toStdString();

    const Findings tooFew = analyse(chip(test::chipFile({}, test::chipMtCalls(mtBranch, 99), false)));
    EXPECT_FALSE(tooFew.error);
    EXPECT_EQ(tooFew.markers.mt.size(), 99u);
    EXPECT_FALSE(tooFew.mt);
}

TEST_F(ChipAnalysisTest, FindsTheAncientSamplesOfBothBranchesWhileTheCatalogueIsInstalled)
{
    SORVID_REQUIRE_MT_DATA();
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    installPositions();
    const DNAFileSummary file = chip(test::chipFile(test::chipManOfL21, test::chipMtCalls(mtBranch, 150)), "GRCh37");
    const Findings first = analyse(file);
    ASSERT_TRUE(first.y && first.mt);
    EXPECT_FALSE(first.ancientY || first.ancientMt);

    auto rows = test::numberedRows(120);
    for (auto& row : rows)
        row.yTerminal = QStringLiteral("E-M2");
    rows[0].yTerminal = QStringLiteral("R-L21");
    rows[1].mt = first.mt->best.name;
    AncientDNAStore::shared().install(test::annotationTable(rows).toUtf8());
    const Findings found = analyse(file);
    ASSERT_TRUE(found.ancientY && found.ancientMt);
    ASSERT_EQ(found.ancientY->size(), 1u);
    EXPECT_EQ(found.ancientY->front().sample.yHaplogroup, QStringLiteral("R-L21"));
    EXPECT_TRUE(found.ancientY->front().isOnOwnBranch);
    EXPECT_FALSE(found.ancientMt->empty());

    // A catalogue in which nobody shares either branch gives empty lists, not none.
    rows = test::numberedRows(120);
    for (auto& row : rows) {
        row.yTerminal = QStringLiteral("E-M2");
        row.mt = QStringLiteral("L0a1");
    }
    AncientDNAStore::shared().install(test::annotationTable(rows).toUtf8());
    const Findings none = analyse(file);
    ASSERT_TRUE(none.ancientY && none.ancientMt);
    EXPECT_TRUE(none.ancientY->empty());
    EXPECT_TRUE(none.ancientMt->empty());
}
