// The chip haplogroup card, clicked offscreen: its states, the offer of the YBrowse list, and runs that
// follow the packages, the file and the language.

#include "engine/content/Localization.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/AncientFixtures.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/haplogroups/YTreeStore.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/TaskPool.h"
#include "state/haplogroups/ChipFixtures.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "state/haplogroups/YTreeStatus.h"
#include "state/reference/ReferenceItems.h"
#include "support/TestSupport.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/haplogroups/ChipHaplogroupCard.h"
#include "views/haplogroups/MtHaplogroupResultView.h"
#include "views/haplogroups/YHaplogroupResultView.h"
#include "views/haplogroups/YSNPPositionControls.h"
#include "views/haplogroups/YTreeControls.h"
#include "views/kit/Disclosure.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorvid;

namespace {

class ChipCardTest : public ::testing::Test {
protected:
    ChipCardTest()
    {
        Localization::shared().setLanguage(AppLanguage::en);
        clean();
    }
    ~ChipCardTest() override
    {
        waitForBackgroundJobs();
        clean();
        Localization::shared().setLanguage(AppLanguage::en);
    }
    void clean()
    {
        positions.remove();
        YTreeStore::shared().remove();
        trees.refresh();
        if (ReferenceItems::ancientDNA().isInstalled())
            ReferenceItems::ancientDNA().remove();
    }
    bool importPositions(const QByteArray& bytes)
    {
        test::writeBytes(dir / "snps_hg19.vcf.gz", bytes);
        positions.importFile(dir / "snps_hg19.vcf.gz");
        return test::waitUntil([this] { return !positions.isBusy(); });
    }
    DNAFileSummary chip(const std::string& text, const char* build = "GRCh37", const char* name = "chip.txt")
    {
        return test::chipSummary(dir / name, text, build);
    }
    static bool settle(const ChipHaplogroupCard& card)
    {
        return test::waitUntil([&] { return !card.isRunning(); });
    }

    test::TempDir dir;
    YSNPPositionStatus& positions = YSNPPositionStatus::shared();
    YTreeStatus& trees = YTreeStatus::shared();
};

} // namespace

TEST_F(ChipCardTest, OffersTheYSNPListAndPlacesTheManOnceAnImportedListIsInstalled)
{
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    ChipHaplogroupCard card(chip(test::chipFile(test::chipManOfL21, {})));
    EXPECT_EQ(card.title(), t("chipHg.title"));
    // Building the card starts nothing and shows no status.
    EXPECT_FALSE(card.hasStarted() || card.isRunning() || card.markers() || card.error());
    EXPECT_FALSE(card.progressRow() || card.countsLabel());
    card.show();
    EXPECT_TRUE(card.isRunning());
    ASSERT_TRUE(card.progressRow());
    EXPECT_EQ(kit::rowLabel(card.progressRow())->text(), t("hg.running"));
    ASSERT_TRUE(settle(card));

    ASSERT_TRUE(card.countsLabel());
    EXPECT_EQ(card.countsLabel()->text(), QStringLiteral("In the file: 10 Y markers, 0 mtDNA markers."));
    ASSERT_TRUE(card.mtNote());
    EXPECT_EQ(card.mtNote()->text(), QStringLiteral("Too few mtDNA markers for a placement (at least 100 needed)."));
    YSNPPositionControls* offer = card.positionControls();
    ASSERT_TRUE(offer);
    EXPECT_FALSE(card.yView() || card.treeControls());
    EXPECT_EQ(offer->explanation()->text(), t("chipHg.needPositions"));
    EXPECT_EQ(offer->downloadButton()->text(), t("chipHg.download"));
    EXPECT_FALSE(offer->busyIndicator()->isVisibleTo(offer));

    // A rejected file: the status still raises its revision, the card runs again and shows the same offer
    // with the error under the buttons; its own error stays empty.
    test::writeBytes(dir / "short.vcf", test::ybrowseList(20));
    // Shown on its own, the card does not grow with a title that wraps; in the detail pane its scroll
    // area gives it the height its width needs.
    card.adjustSize();
    QTest::mouseClick(offer->importButton(), Qt::LeftButton);
    ASSERT_TRUE(offer->importer());
    EXPECT_TRUE(offer->importer()->nameFilters().join(QString()).contains(QLatin1Char('*')));
    Q_EMIT offer->importer()->fileSelected(QString::fromStdString((dir / "short.vcf").string()));
    offer->importer()->close();
    EXPECT_TRUE(offer->busyIndicator()->isVisibleTo(offer));
    EXPECT_FALSE(offer->downloadButton()->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return !positions.isBusy(); }));
    ASSERT_TRUE(settle(card));
    EXPECT_FALSE(card.error());
    ASSERT_TRUE(card.positionControls());
    // Widgets that a run adds are shown by the event loop; what counts here is what the controls show.
    EXPECT_TRUE(card.positionControls()->errorLabel()->isVisibleTo(card.positionControls()));
    EXPECT_EQ(card.positionControls()->errorLabel()->text(),
              QStringLiteral("Invalid file format: No valid YBrowse SNP file."));

    // A good list: the card runs again by itself and places the man, with the YFull tree's controls.
    ASSERT_TRUE(importPositions(test::gzipped(test::chipYBrowseList())));
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning() && card.y(); }));
    EXPECT_EQ(card.y()->haplogroup, QStringLiteral("R-L21"));
    EXPECT_EQ(card.yDerivedCount(), 7);
    ASSERT_TRUE(card.yView());
    ASSERT_TRUE(card.treeControls());
    EXPECT_TRUE(card.treeControls()->missingForm()->isVisibleTo(card.treeControls()));
    EXPECT_FALSE(card.positionControls());
    EXPECT_FALSE(card.ancientYView()); // no catalogue installed

    // Removing the list runs the card again, back to the offer.
    positions.remove();
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning() && !card.y(); }));
    EXPECT_TRUE(card.positionControls());
}

TEST_F(ChipCardTest, TheYSectionSaysWhyNobodyWasPlaced)
{
    ASSERT_TRUE(importPositions(test::gzipped(test::chipYBrowseList())));
    const std::vector<std::string> contradicted = {"M269", "L23", "L51", "L52", "P312", "L21", "M222", "M198", "M417"};
    const struct {
        const char* what;
        std::string text;
        const char* build;
        QString note;
        bool treeControls;
    } cases[] = {
        {"a woman", test::chipFile({}, {}, false), "GRCh37", t("chipHg.noY"), false},
        {"GRCh38", test::chipFile(test::chipManOfL21, {}), "GRCh38", t("chipHg.build38"), false},
        {"seven against two", test::chipFile(contradicted, {}), nullptr,
         QStringLiteral("No reliable Y placement: the file contains only 9 derived named Y-SNPs, and they do not "
                        "agree on one branch. Many chips (e.g. AncestryDNA) measure few named Y-SNPs."),
         true},
    };
    for (const auto& c : cases) {
        if (c.treeControls && YTree::backbone().isEmpty())
            continue;
        ChipHaplogroupCard card(chip(c.text, c.build));
        card.show();
        ASSERT_TRUE(settle(card)) << c.what;
        EXPECT_FALSE(card.error()) << c.what;
        EXPECT_FALSE(card.y() || card.yView()) << c.what;
        ASSERT_TRUE(card.yNote()) << c.what;
        EXPECT_EQ(card.yNote()->text(), c.note) << c.what;
        EXPECT_EQ(card.treeControls() != nullptr, c.treeControls) << c.what;
        EXPECT_FALSE(card.positionControls()) << c.what;
    }

    // A woman's chip says so also where no list is installed.
    positions.remove();
    ChipHaplogroupCard woman(chip(test::chipFile({}, {}, false)));
    woman.show();
    ASSERT_TRUE(settle(woman));
    ASSERT_TRUE(woman.yNote());
    EXPECT_EQ(woman.yNote()->text(), t("chipHg.noY"));
}

TEST_F(ChipCardTest, AnUnreadableListOrFileShowsOnlyItsError)
{
    test::writeBytes(YSNPPositionStore::fileURL(), test::ybrowseList(20)); // damaged, yet there
    ChipHaplogroupCard card(chip(test::chipFile(test::chipManOfL21, {})));
    card.show();
    ASSERT_TRUE(settle(card));
    ASSERT_TRUE(card.error());
    EXPECT_EQ(*card.error(), QStringLiteral("Ungültiges Dateiformat: Keine gültige YBrowse-SNP-Datei."));
    ASSERT_TRUE(card.errorRow());
    EXPECT_EQ(kit::rowLabel(card.errorRow())->text(),
              QStringLiteral("Invalid file format: No valid YBrowse SNP file."));
    EXPECT_TRUE(card.markers()); // kept, but hidden behind the error
    EXPECT_FALSE(card.countsLabel() || card.positionControls() || card.yNote());

    DNAFileSummary missing = chip("");
    missing.url = dir / "gone.txt";
    ChipHaplogroupCard gone(missing);
    gone.show();
    ASSERT_TRUE(settle(gone));
    EXPECT_TRUE(gone.error());
    EXPECT_FALSE(gone.markers());
    EXPECT_TRUE(gone.errorRow());
}

TEST_F(ChipCardTest, ALateRunNeverWritesAnotherFilesResultAndTheLanguageRedrawsWithoutARun)
{
    std::atomic<int> runs = 0;
    // The first file's run lasts until it is cancelled; each run reports as many Y calls as its file name
    // is long, so that the counts tell the files apart.
    auto analysis = [&runs](const DNAFileSummary& file) {
        ++runs;
        if (file.name == QLatin1String("slow.txt"))
            while (!jobCancelled())
                std::this_thread::yield();
        ChipHaplogroupAnalysis::Findings found;
        for (qsizetype i = 0; i < file.name.size(); ++i)
            found.markers.y[i + 1] = 'A';
        return found;
    };
    ChipHaplogroupCard card(chip("", "GRCh38", "slow.txt"), positions, trees, analysis);
    card.show();
    EXPECT_TRUE(card.isRunning());
    card.setFile(chip("", "GRCh38", "quick-file.txt"));
    ASSERT_TRUE(settle(card));
    waitForBackgroundJobs();
    QCoreApplication::processEvents();
    ASSERT_TRUE(card.markers());
    EXPECT_EQ(card.markers()->y.size(), 14u);
    EXPECT_EQ(card.countsLabel()->text(), QStringLiteral("In the file: 14 Y markers, 0 mtDNA markers."));
    const int before = runs; // the slow run may have been cancelled before it began

    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_FALSE(card.isRunning());
    EXPECT_EQ(card.countsLabel()->text(), QStringLiteral("In der Datei: 14 Y-Marker, 0 mtDNA-Marker."));
    EXPECT_EQ(card.yNote()->text(), Localization::t("chipHg.build38", AppLanguage::de));
    EXPECT_EQ(card.title(), Localization::t("chipHg.title", AppLanguage::de));
    EXPECT_EQ(runs, before);
}

TEST_F(ChipCardTest, ShowsBothPlacementsWithTheirAncientSamplesWhileTheCatalogueIsInstalled)
{
    SORVID_REQUIRE_MT_DATA();
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    ASSERT_TRUE(importPositions(test::gzipped(test::chipYBrowseList())));
    auto rows = test::numberedRows(120);
    rows[0].yTerminal = QStringLiteral("R-L21");
    test::writeFile(dir / "catalogue.anno", test::annotationTable(rows).toStdString());
    ReferenceItem& catalogue = ReferenceItems::ancientDNA();

    ChipHaplogroupCard card(chip(test::chipFile(test::chipManOfL21, test::chipMtCalls("K1a1b1a", 150))));
    card.show();
    ASSERT_TRUE(settle(card));
    ASSERT_TRUE(card.mt() && card.y());
    ASSERT_TRUE(card.mtView());
    EXPECT_FALSE(card.mtNote());
    EXPECT_FALSE(card.ancientMtView() || card.ancientYView());

    // The details switch is the card's: a new run keeps it open.
    QTest::mouseClick(card.mtView()->details()->toggle(), Qt::LeftButton);
    EXPECT_TRUE(card.showsMtDetails());

    catalogue.importFile(dir / "catalogue.anno");
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning() && card.ancientY(); }));
    ASSERT_TRUE(card.ancientMt());
    ASSERT_TRUE(card.ancientYView() && card.ancientMtView());
    EXPECT_FALSE(card.ancientYView()->matches().empty());
    EXPECT_FALSE(card.ancientYView()->showsAll());
    EXPECT_TRUE(card.mtView()->showsDetails());

    catalogue.remove();
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning() && !card.ancientY(); }));
    EXPECT_FALSE(card.ancientMt());
    EXPECT_FALSE(card.ancientYView() || card.ancientMtView());
}
