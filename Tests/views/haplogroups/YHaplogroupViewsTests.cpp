// The Y haplogroup card, its result view and the YFull tree's controls, clicked offscreen.

#include "engine/bigy/BigYDatasetChecker.h"
#include "engine/content/Localization.h"
#include "engine/genealogy/FamilyReport.h"
#include "engine/genealogy/PDFReports.h"
#include "engine/haplogroups/AncientFixtures.h"
#include "engine/haplogroups/FTDNAFixtures.h"
#include "engine/haplogroups/YTreeStore.h"
#include "engine/intake/FileScanner.h"
#include "state/haplogroups/YTreeStatus.h"
#include "state/reference/ReferenceItems.h"
#include "support/FileSummaries.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "views/haplogroups/AncientMatchesView.h"
#include "views/haplogroups/FTDNASecondOpinionView.h"
#include "views/haplogroups/YHaplogroupCard.h"
#include "views/haplogroups/YHaplogroupResultView.h"
#include "views/haplogroups/YTreeControls.h"
#include "views/kit/Cards.h"
#include "views/kit/LineageView.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"

#include <QDate>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

/// A YFull document: R (M207) > R-M269 > R-L21 with ages, and filler branches to reach the size of a real
/// tree's check.
QByteArray yfullTree()
{
    QString fillers;
    for (int i = 0; i < 100; ++i)
        fillers += QStringLiteral(",{\"id\":\"F%1\",\"snps\":\"FILL%1\"}").arg(i);
    return (QStringLiteral("{\"id\":\"R\",\"snps\":\"M207\",\"children\":[{\"id\":\"R-M269\",\"snps\":\"M269, L265\","
                           "\"formed\":6400,\"formedlowage\":6000,\"formedhighage\":6800,\"children\":[{\"id\":"
                           "\"R-L21\",\"snps\":\"L21/S145\",\"formed\":4500,\"formedlowage\":4100,"
                           "\"formedhighage\":4900}]}")
            + fillers + QStringLiteral("]}"))
        .toUtf8();
}

/// A named-variants list; without a result column every named row is derived.
std::string namedVariants(std::initializer_list<const char*> snps)
{
    std::string text = "Name,Position,Ancestral,Derived\n";
    int position = 2'700'000;
    for (const char* snp : snps)
        text += std::string(snp) + "," + std::to_string(position++) + ",C,T\n";
    return text;
}

DNAFileSummary listFile(const std::filesystem::path& path)
{
    return test::fileSummary(path, DNAFileKind::yDNA);
}

QString shownText(QWidget* part)
{
    if (auto* label = qobject_cast<kit::Label*>(part))
        return label->text();
    auto* label = kit::rowLabel(part);
    return label ? label->text() : QString();
}

class YTreeTest : public ::testing::Test {
protected:
    YTreeTest()
    {
        Localization::shared().setLanguage(AppLanguage::en);
        // The status is shared: an installation that succeeds clears an error an earlier test left in it.
        EXPECT_TRUE(installTree());
        YTreeStore::shared().remove();
        status.refresh();
        EXPECT_FALSE(status.error());
    }
    ~YTreeTest() override
    {
        waitForBackgroundJobs();
        YTreeStore::shared().remove();
        status.refresh();
    }
    bool installTree()
    {
        test::writeBytes(dir / "current_tree.json", yfullTree());
        status.importFile(dir / "current_tree.json");
        return test::waitUntil([this] { return !status.isDownloading(); }) && status.isInstalled();
    }

    test::TempDir dir;
    YTreeStatus& status = YTreeStatus::shared();
};

} // namespace

TEST(YHaplogroupResultView, TheYFullTreeShowsAgesAndConfirmedBranchesTheBackboneItsNote)
{
    Localization::shared().setLanguage(AppLanguage::en);
    YHaplogroupResult result;
    result.haplogroup = QStringLiteral("R-L21");
    result.treeSource = QStringLiteral("YFull");
    result.path = {
        {0, QStringLiteral("R"), 0, 1}, {1, QStringLiteral("R-M269"), 1, 2}, {2, QStringLiteral("R-L21"), 2, 2}};
    result.matchedSNPs = 3;
    result.derivedCount = 4;
    result.formed = YAge{4500, 4100, 4900};
    YHaplogroupResultView yfull(result);
    EXPECT_EQ(yfull.mainGroupChip()->text(), QStringLiteral("Main group R"));
    EXPECT_EQ(yfull.sourceChip()->text(), t("hg.y.sourceYFull"));
    EXPECT_EQ(yfull.matchedLabel()->text(), QStringLiteral("3 of 4 derived SNPs lie on this lineage."));
    ASSERT_TRUE(yfull.agesLabel());
    EXPECT_TRUE(yfull.agesLabel()->text().contains(QStringLiteral("about 4500 years ago (95 %: 4100–4900)")));
    EXPECT_EQ(yfull.lineage()->steps(), (QStringList{QStringLiteral("R-M269"), QStringLiteral("R-L21")}));
    EXPECT_FALSE(yfull.backboneNote());

    result.treeSource = QStringLiteral("backbone");
    result.formed.reset();
    result.tmrca = YAge{4400, 4000, 4800}; // no age line without a formation age
    YHaplogroupResultView backbone(result);
    EXPECT_EQ(backbone.sourceChip()->text(), t("hg.y.sourceBackbone"));
    EXPECT_FALSE(backbone.agesLabel());
    EXPECT_EQ(backbone.lineage()->steps().size(), 3);
    ASSERT_TRUE(backbone.backboneNote());
    EXPECT_EQ(backbone.backboneNote()->text(), t("hg.y.backboneNote"));

    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(backbone.sourceChip()->text(), Localization::t("hg.y.sourceBackbone", AppLanguage::de));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST_F(YTreeTest, ControlsFollowTheStatusThroughImportFailureUpdateAndRemoval)
{
    QWidget window;
    auto* controls = new YTreeControls(status, &window);
    auto* second = new YTreeControls(status, &window); // another place that shows the same status
    window.show();
    EXPECT_TRUE(controls->missingForm()->isVisible());
    EXPECT_TRUE(controls->note()->isVisible());
    EXPECT_FALSE(controls->errorLabel()->isVisible());
    EXPECT_EQ(controls->downloadButton()->text(), t("hg.y.download"));

    // A cancelled choice changes nothing.
    QTest::mouseClick(controls->importButton(), Qt::LeftButton);
    ASSERT_TRUE(controls->importer());
    EXPECT_TRUE(controls->importer()->nameFilters().join(QString()).contains(QStringLiteral("*.json")));
    controls->importer()->reject();
    EXPECT_FALSE(status.isDownloading());
    EXPECT_FALSE(controls->errorLabel()->isVisible());

    // A rejected file: the not-installed form again, with the error under it.
    test::writeBytes(dir / "small.json", "{\"id\":\"R\"}");
    QTest::mouseClick(controls->importButton(), Qt::LeftButton);
    ASSERT_TRUE(controls->importer());
    Q_EMIT controls->importer()->fileSelected(QString::fromStdString((dir / "small.json").string()));
    controls->importer()->close();
    EXPECT_TRUE(controls->busyForm()->isVisible());
    EXPECT_TRUE(second->busyForm()->isVisible());
    EXPECT_FALSE(controls->note()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !status.isDownloading(); }));
    EXPECT_TRUE(controls->missingForm()->isVisible());
    EXPECT_TRUE(controls->errorLabel()->isVisible());
    EXPECT_EQ(controls->errorLabel()->text(),
              QStringLiteral("Invalid file format: The YFull tree is empty or incomplete."));
    EXPECT_FALSE(std::filesystem::exists(YTreeStore::fileURL()));

    ASSERT_TRUE(installTree());
    EXPECT_TRUE(controls->installedForm()->isVisible());
    EXPECT_TRUE(second->installedForm()->isVisible());
    EXPECT_FALSE(controls->note()->isVisible());
    EXPECT_FALSE(controls->errorLabel()->isVisible()); // the import cleared it
    EXPECT_EQ(controls->installedLabel()->text(),
              QStringLiteral("YFull tree of %1 installed").arg(YTreeControls::dateText(status)));
    EXPECT_NE(YTreeControls::dateText(status), QStringLiteral("\u2014"));

    // A failed update keeps the installed form and shows why; the removal keeps that error.
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    QTest::mouseClick(controls->updateButton(), Qt::LeftButton);
    EXPECT_TRUE(second->busyForm()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !status.isDownloading(); }));
    EXPECT_TRUE(controls->installedForm()->isVisible());
    EXPECT_EQ(controls->errorLabel()->text(), QStringLiteral("Invalid file format: Download failed."));

    QTest::mouseClick(controls->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return controls->missingForm()->isVisible(); }));
    EXPECT_TRUE(controls->note()->isVisible());
    EXPECT_TRUE(controls->errorLabel()->isVisible());
    EXPECT_EQ(YTreeControls::dateText(status), QStringLiteral("\u2014"));
}

TEST_F(YTreeTest, TheCardPlacesOnTheBackboneAndRunsAgainWhenTheTreeIsInstalled)
{
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    test::writeFile(dir / "Paul" / "BigY_Named_Variants.csv", namedVariants({"M269", "L21", "Z0NOWHERE"}));
    YHaplogroupCard card(listFile(dir / "Paul" / "BigY_Named_Variants.csv"), status);
    EXPECT_EQ(card.title(), t("hg.y.title"));
    // Building the card starts nothing; showing it starts the analysis.
    EXPECT_FALSE(card.hasStarted());
    EXPECT_FALSE(card.isRunning());
    EXPECT_FALSE(card.result());
    EXPECT_FALSE(card.error());
    EXPECT_FALSE(card.secondOpinion() || card.ancientMatches());
    EXPECT_FALSE(card.statePart());
    card.show();
    EXPECT_TRUE(card.isRunning());
    EXPECT_EQ(shownText(card.statePart()), t("hg.running"));
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); }));
    ASSERT_TRUE(card.result());
    EXPECT_EQ(card.result()->haplogroup, QStringLiteral("R-L21"));
    EXPECT_EQ(card.result()->treeSource, QStringLiteral("backbone"));
    EXPECT_EQ(card.result()->derivedCount, 3);
    ASSERT_TRUE(card.resultView());
    EXPECT_TRUE(card.resultView()->backboneNote());
    EXPECT_FALSE(card.resultView()->agesLabel());
    EXPECT_TRUE(card.controls()->missingForm()->isVisibleTo(&card));

    const QString before = card.runKey();
    ASSERT_TRUE(installTree());
    EXPECT_NE(card.runKey(), before);
    ASSERT_TRUE(
        test::waitUntil([&] { return !card.isRunning() && card.result()->treeSource == QLatin1String("YFull"); }));
    EXPECT_EQ(card.result()->haplogroup, QStringLiteral("R-L21"));
    EXPECT_EQ(card.result()->matchedSNPs, 2);
    ASSERT_TRUE(card.resultView());
    ASSERT_TRUE(card.resultView()->agesLabel());
    EXPECT_FALSE(card.resultView()->backboneNote());
    EXPECT_EQ(card.resultView()->lineage()->steps(), (QStringList{QStringLiteral("R-M269"), QStringLiteral("R-L21")}));
    EXPECT_TRUE(card.controls()->installedForm()->isVisibleTo(&card));
}

TEST_F(YTreeTest, NoResultUnreadableListsAndADamagedTreeAreShownAsSuch)
{
    test::writeFile(dir / "none_named_variants.csv", namedVariants({"Z0NOWHERE", "Z0ELSEWHERE"}));
    test::writeFile(dir / "empty_named_variants.csv", "Name,Position\n");
    test::writeBytes(dir / "latin1_named_variants.csv", QByteArray("Name\nM\xfcller\n"));
    for (const char* name : {"none_named_variants.csv", "empty_named_variants.csv"}) {
        YHaplogroupCard card(listFile(dir / name), status);
        card.show();
        ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); })) << name;
        EXPECT_FALSE(card.result()) << name;
        EXPECT_FALSE(card.error()) << name;
        EXPECT_EQ(shownText(card.statePart()), t("hg.y.noResult")) << name;
    }
    YHaplogroupCard unreadable(listFile(dir / "latin1_named_variants.csv"), status);
    unreadable.show();
    ASSERT_TRUE(test::waitUntil([&] { return !unreadable.isRunning(); }));
    ASSERT_TRUE(unreadable.error());
    EXPECT_TRUE(unreadable.error()->contains(QStringLiteral("UTF-8")));
    EXPECT_EQ(shownText(unreadable.statePart()),
              QStringLiteral("The file latin1_named_variants.csv is not valid UTF-8 text."));

    // A damaged installed tree is the card's error; the card does not fall back to the backbone.
    test::writeFile(dir / "m269_named_variants.csv", namedVariants({"M269"}));
    YHaplogroupCard card(listFile(dir / "m269_named_variants.csv"), status);
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); }));
    test::writeBytes(YTreeStore::fileURL(), "{\"id\":\"R\"}");
    status.refresh();
    EXPECT_TRUE(card.isRunning());
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); }));
    ASSERT_TRUE(card.error());
    EXPECT_EQ(*card.error(), QStringLiteral("Ungültiges Dateiformat: Der YFull-Baum ist leer oder unvollständig."));
    EXPECT_FALSE(card.resultView());
    EXPECT_TRUE(card.controls()->installedForm()->isVisibleTo(&card)); // offered to update or remove it
}

TEST_F(YTreeTest, ALateResultOfTheListBeforeNeverReachesTheCard)
{
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    // The first list is long, so that its run ends well after the run of the short list that replaces it.
    std::string longList = "Name,Position,Ancestral,Derived\n";
    for (int i = 0; i < 200'000; ++i)
        longList += "FILLER" + std::to_string(i) + "," + std::to_string(i) + ",C,T\n";
    longList += "M269,1,C,T\n";
    test::writeFile(dir / "long_named_variants.csv", longList);
    test::writeFile(dir / "short_named_variants.csv", namedVariants({"Z0NOWHERE"}));

    YHaplogroupCard card(listFile(dir / "long_named_variants.csv"), status);
    card.show();
    card.setFile(listFile(dir / "short_named_variants.csv"));
    EXPECT_TRUE(card.isRunning());
    EXPECT_EQ(shownText(card.statePart()), t("hg.running"));
    EXPECT_TRUE(card.runKey().startsWith(QString::fromStdString((dir / "short_named_variants.csv").string())));
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); }));
    waitForBackgroundJobs(); // the long run has ended too
    QCoreApplication::processEvents();
    EXPECT_FALSE(card.result());
    EXPECT_EQ(shownText(card.statePart()), t("hg.y.noResult"));
}

TEST_F(YTreeTest, TheCardAddsTheFamilyTreeDNAPlacementAndTheAncientMenOfTheBranchWhileTheirPackagesAreInstalled)
{
    ASSERT_TRUE(installTree());
    const auto variant = [](const char* name) {
        return QStringLiteral("\"variants\":[{\"variant\":\"%1\",\"position\":1,\"derived\":\"A\"}]")
            .arg(QLatin1String(name));
    };
    test::writeBytes(dir / "ftdna-y.json",
                     test::ftdnaDocument({test::ftdnaNode(1, 0, QStringLiteral("R-M269"), variant("M269")),
                                          test::ftdnaNode(2, 1, QStringLiteral("R-L21"), variant("L21")),
                                          test::ftdnaNode(3, 2, QStringLiteral("R-DF13"), variant("DF13"))}));
    auto rows = test::numberedRows(120);
    rows[0].yTerminal = QStringLiteral("R-L21");
    test::writeFile(dir / "catalogue.anno", test::annotationTable(rows).toStdString());
    ReferenceItem& ftdna = ReferenceItems::ftdnaY();
    ReferenceItem& catalogue = ReferenceItems::ancientDNA();
    ftdna.importFile(dir / "ftdna-y.json");
    ASSERT_TRUE(test::waitUntil([&] { return !ftdna.isBusy(); }));
    catalogue.importFile(dir / "catalogue.anno");
    ASSERT_TRUE(test::waitUntil([&] { return !catalogue.isBusy(); }));
    ASSERT_TRUE(ftdna.isInstalled() && catalogue.isInstalled());

    test::writeFile(dir / "BigY_Named_Variants.csv", namedVariants({"M269", "L21"}));
    YHaplogroupCard card(listFile(dir / "BigY_Named_Variants.csv"), status);
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning(); }));
    ASSERT_TRUE(card.result());
    EXPECT_EQ(card.result()->haplogroup, QStringLiteral("R-L21"));
    ASSERT_TRUE(card.secondOpinion());
    EXPECT_EQ(card.secondOpinion()->haplogroup, QStringLiteral("R-L21"));
    EXPECT_NE(card.findChild<FTDNASecondOpinionView*>(), nullptr);
    ASSERT_TRUE(card.ancientMatches());
    ASSERT_EQ(card.ancientMatches()->size(), 1u);
    EXPECT_EQ(card.ancientMatches()->front().sample.yHaplogroup, QStringLiteral("R-L21"));
    EXPECT_NE(card.findChild<AncientMatchesView*>(), nullptr);

    // Each package removed runs the card again without its section.
    ftdna.remove();
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning() && !card.secondOpinion(); }));
    EXPECT_EQ(card.findChild<FTDNASecondOpinionView*>(), nullptr);
    EXPECT_TRUE(card.ancientMatches());
    catalogue.remove();
    ASSERT_TRUE(test::waitUntil([&] { return !card.isRunning() && !card.ancientMatches(); }));
    EXPECT_EQ(card.findChild<AncientMatchesView*>(), nullptr);
    EXPECT_TRUE(card.resultView());
}

// The window, the family report and the Big Y report list one lineage for the same man: on the backbone
// every step, on the YFull tree only the steps his SNPs confirm (here R and R-P297, whose SNPs his list
// does not hold, stay out of all three).
TEST_F(YTreeTest, TheWindowAndBothReportsListOneLineageOnEachTree)
{
    if (YTree::backbone().isEmpty())
        GTEST_SKIP() << "this build embeds no backbone text";
    const std::filesystem::path family = dir / "family";
    const test::ToolResult written = test::writeSampleFamily(family, 1, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    const auto files = FileScanner::scan(family);
    ASSERT_TRUE(files);
    std::optional<DNAFileSummary> named;
    std::optional<BigYDatasetFiles> dataset;
    for (const DNAFileSummary& file : *files)
        if (file.name.contains(QLatin1String("Named_Variants")) && test::readFile(file.url).contains("\nM269,"))
            if (const auto found = BigYDatasetFiles::collect(file, *files)) {
                named = file;
                dataset = found;
            }
    ASSERT_TRUE(named) << "the sample has no Big Y dataset of a man below R-M269";

    QString fillers;
    for (int i = 0; i < 100; ++i)
        fillers += QStringLiteral(",{\"id\":\"F%1\",\"snps\":\"FILL%1\"}").arg(i);
    const QByteArray yfull = (QStringLiteral("{\"id\":\"R\",\"snps\":\"M207\",\"children\":[{\"id\":\"R-P297\","
                                             "\"snps\":\"P297\",\"children\":[{\"id\":\"R-M269\",\"snps\":\"M269\"}]}")
                              + fillers + QStringLiteral("]}"))
                                 .toUtf8();

    const AppLanguage en = AppLanguage::en;
    for (const bool onYFull : {false, true}) {
        SCOPED_TRACE(onYFull ? "YFull" : "backbone");
        if (onYFull) {
            test::writeBytes(dir / "sample_tree.json", yfull);
            status.importFile(dir / "sample_tree.json");
            ASSERT_TRUE(test::waitUntil([this] { return !status.isDownloading(); }) && status.isInstalled());
        }
        YHaplogroupCard card(*named, status);
        card.show();
        ASSERT_TRUE(test::waitUntil([&] { return card.result() && !card.isRunning(); }));
        ASSERT_EQ(card.result()->isOnYFullTree(), onYFull);
        ASSERT_TRUE(card.resultView());
        const QStringList shown = card.resultView()->lineage()->steps();
        ASSERT_FALSE(shown.isEmpty());
        if (onYFull) {
            EXPECT_EQ(shown, QStringList{QStringLiteral("R-M269")});
        }
        const QString lineage = PDFReports::escaped(shown.join(QStringLiteral(" \u2192 ")));
        // Each report prints the lineage as the paragraph after the haplogroup's.
        const QRegularExpression afterHaplogroup(QStringLiteral("class=\"big\">[^<]*</p><p[^>]*>([^<]*)</p>"));

        const FamilyReport::Content content = FamilyReport::gather(named->owner, *files);
        ASSERT_TRUE(content.yHaplogroup);
        const QString familyReport = FamilyReport::html(named->owner, {named->owner}, *files, content, {}, en);
        EXPECT_EQ(afterHaplogroup.match(familyReport).captured(1), lineage) << familyReport.toStdString();

        const BigYReport bigY = BigYDatasetChecker::run(*dataset);
        ASSERT_TRUE(bigY.haplogroup);
        const QString bigYReport = PDFReports::bigYHTML(bigY, en, false, std::nullopt);
        EXPECT_EQ(afterHaplogroup.match(bigYReport).captured(1), lineage) << bigYReport.toStdString();
    }
}
