#include "engine/content/Localization.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/MedicalAccess.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/PopulationFixtures.h"
#include "platform/settings/Settings.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/coordinates/GeneticMapStatus.h"
#include "state/coordinates/LiftOverStatus.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "state/reference/FakeReferenceStore.h"
#include "state/reference/ReferenceItem.h"
#include "state/reference/ReferenceItems.h"
#include "support/QuietWindows.h"
#include "support/TestDeflate.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "views/interpretation/MoreReferenceDataCards.h"
#include "views/interpretation/ReferenceDataView.h"
#include "views/interpretation/ReferenceFileRow.h"
#include "views/interpretation/ReferenceItemRow.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Cards.h"
#include "views/kit/StatusRows.h"
#include "views/kit/Text.h"
#include "views/shell/SettingsView.h"
#include "views/shell/ShellWindows.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;
using namespace std::chrono_literals;

namespace {

using test::FakeStore;

bool idle(const ReferenceItem& item)
{
    return test::waitUntil([&] { return !item.isBusy(); });
}

QByteArray gzip(const QByteArray& data)
{
    return test::deflateBytes(data, 31, Z_DEFAULT_COMPRESSION);
}

void click(QPushButton* button)
{
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(ReferenceItemRow, ShowsWholePercentsRoundedAsCDoes)
{
    const std::vector<std::pair<double, QString>> cases{
        {0.0, QStringLiteral("0 %")},    {1.0, QStringLiteral("100 %")},  {0.996, QStringLiteral("100 %")},
        {0.423, QStringLiteral("42 %")}, {0.625, QStringLiteral("62 %")}, // 62.5 rounds to even, as printf does
        {0.004, QStringLiteral("0 %")},
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(ReferenceItemRow::percentText(fraction), text) << fraction;
}

TEST(ReferenceItemRow, FollowsItsItemThroughDownloadProgressCancelFailureAndRemoval)
{
    Localization::shared().setLanguage(AppLanguage::en);
    FakeStore store;
    store.report = 0.423;
    const auto item = store.item();
    QWidget window;
    auto* row = new ReferenceItemRow(
        *item, [] { return QStringLiteral("Fake package"); }, {}, {}, &window);
    window.show();

    EXPECT_EQ(row->state(), ReferenceItemRow::State::missing);
    EXPECT_TRUE(row->loadButton()->isVisible());
    EXPECT_TRUE(row->importButton()->isVisible());
    EXPECT_FALSE(row->noteLabel()->isVisible()); // an empty note shows nothing
    EXPECT_FALSE(row->errorLabel()->isVisible());

    // Busy without a report first, then the bar, the percentage and Cancel.
    click(row->loadButton());
    EXPECT_TRUE(row->spinner()->isVisible() || row->progressBar()->isVisible());
    EXPECT_FALSE(row->loadButton()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return row->state() == ReferenceItemRow::State::downloading; }));
    EXPECT_TRUE(row->progressBar()->isVisible());
    EXPECT_FALSE(row->spinner()->isVisible());
    EXPECT_EQ(row->percentLabel()->text(), QStringLiteral("42 %"));
    EXPECT_EQ(row->progressBar()->value(), 423);

    // Cancel returns to Load and Import, without a message.
    click(row->cancelButton());
    ASSERT_TRUE(idle(*item));
    EXPECT_EQ(row->state(), ReferenceItemRow::State::missing);
    EXPECT_TRUE(row->loadButton()->isVisible());
    EXPECT_FALSE(row->cancelButton()->isVisible());
    EXPECT_FALSE(row->errorLabel()->isVisible());

    // A failed download leaves its text beside the buttons.
    store.report.reset();
    store.downloadFailure = QStringLiteral("Ungültiges Dateiformat: Download failed.");
    store.release = true;
    click(row->loadButton());
    ASSERT_TRUE(idle(*item));
    EXPECT_TRUE(row->loadButton()->isVisible());
    EXPECT_TRUE(row->errorLabel()->isVisible());
    EXPECT_EQ(row->errorLabel()->text(), QStringLiteral("Invalid file format: Download failed."));

    // Installed: the mark, Update and Remove, no import; the failure's text stays until the next start.
    store.downloadFailure.reset();
    store.installed = true;
    item->refresh();
    EXPECT_EQ(row->state(), ReferenceItemRow::State::installed);
    EXPECT_TRUE(row->installedLabel()->isVisible());
    EXPECT_TRUE(row->updateButton()->isVisible());
    EXPECT_FALSE(row->importButton()->isVisible());
    EXPECT_TRUE(row->errorLabel()->isVisible());
    click(row->removeButton());
    ASSERT_TRUE(test::waitUntil([&] { return row->state() == ReferenceItemRow::State::missing; }));
    EXPECT_TRUE(row->importButton()->isVisible());

    // A cancelled chooser does nothing; a chosen file is imported.
    click(row->importButton());
    ASSERT_TRUE(row->importer());
    row->importer()->reject();
    EXPECT_FALSE(item->isBusy());
    click(row->importButton());
    ASSERT_TRUE(row->importer());
    Q_EMIT row->importer()->fileSelected(QStringLiteral("/chosen.json"));
    row->importer()->close();
    ASSERT_TRUE(idle(*item));
    EXPECT_EQ(row->state(), ReferenceItemRow::State::installed);
    EXPECT_FALSE(row->errorLabel()->isVisible()); // the import cleared the old failure
}

namespace {

/// The shell's launchers over an analyzer of their own, every reference store empty before and after.
class ReferenceDataWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::shared().setLanguage(AppLanguage::en);
        Settings::shared().remove(MedicalAccess::enabledKey);
        Settings::shared().remove(MedicalAccess::disclaimerAcceptedKey);
        Settings::shared().remove(QStringLiteral("SorvidWindow.refdata"));
        clear();
        kit::Windows::install(&m_windows);
    }
    void TearDown() override
    {
        test::closeAppWindows();
        waitForBackgroundJobs();
        clear();
        kit::Windows::install(nullptr);
    }
    static void clear()
    {
        for (GenomeBuild build : allGenomeBuilds)
            LiftOverStatus::shared().remove(build);
        LiftOverStatus::shared().setError(std::nullopt);
        GeneticMapStatus::shared().remove();
        GeneticMapStatus::shared().setError(std::nullopt);
        YSNPPositionStatus::shared().remove();
        AlleleFrequencyStore::shared().remove();
        ReferenceItems::alleleFrequencies().refresh();
    }

    ReferenceDataView* open()
    {
        m_windows.referenceData();
        QWidget* window = kit::AppWindows::window(QStringLiteral("refdata"));
        return window ? window->findChild<ReferenceDataView*>() : nullptr;
    }

    test::TempDir m_home;
    Settings m_settings{m_home / "settings.ini"};
    DNAFileAnalyzer m_analyzer{m_settings};
    ShellWindows m_windows{m_analyzer};
};

const QByteArray chain37Path = "/goldenPath/hg19/liftOver/hg19ToHg38.over.chain.gz";
const QByteArray chain37 = "chain 1 chr1 249250621 + 0 10 chr1 248956422 + 0 10 1\n10\n";
const QByteArray chain38 = "chain 1 chr1 248956422 + 0 10 chr1 249250621 + 0 10 1\n10\n";

} // namespace

TEST_F(ReferenceDataWindowTest, OpensOnceFromTheSettingsAndReturnCloses)
{
    m_windows.settings(m_analyzer);
    QWidget* settings = kit::AppWindows::window(QStringLiteral("settings"));
    ASSERT_TRUE(settings);
    click(settings->findChild<SettingsView*>()->referenceDataButton());
    ReferenceDataView* view = kit::AppWindows::window(QStringLiteral("refdata"))->findChild<ReferenceDataView*>();
    ASSERT_TRUE(view);
    EXPECT_EQ(open(), view);
    QWidget* window = kit::AppWindows::window(QStringLiteral("refdata"));
    EXPECT_EQ(window->windowTitle(), t("refdata.title"));
    EXPECT_EQ(window->minimumSizeHint().expandedTo(window->minimumSize()), QSize(620, 600));
    EXPECT_EQ(ReferenceDataView::chainDirection(GenomeBuild::grch37),
              QStringLiteral("GRCh37 (hg19) \u2192 GRCh38 (hg38)"));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("refdata")), nullptr);
}

TEST_F(ReferenceDataWindowTest, EachChainRowShowsItsOwnDownloadAndAnImportLandsOnItsBuild)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    server.route(chain37Path, {.body = gzip(chain37), .pieces = {4}, .pause = 40ms});
    ReferenceDataView* view = open();
    ASSERT_TRUE(view);
    ReferenceFileRow* row37 = view->chainRow(GenomeBuild::grch37);
    ReferenceFileRow* row38 = view->chainRow(GenomeBuild::grch38);

    // The GRCh37 download runs; the GRCh38 row keeps its buttons, and its failed download ends on its own.
    click(row37->downloadButton());
    EXPECT_TRUE(row37->spinner()->isVisible());
    EXPECT_TRUE(row38->downloadButton()->isVisible());
    click(row38->downloadButton());
    EXPECT_TRUE(row38->spinner()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !LiftOverStatus::shared().isBusy(GenomeBuild::grch38); }));
    EXPECT_TRUE(row37->spinner()->isVisible());
    EXPECT_TRUE(row38->downloadButton()->isVisible());
    EXPECT_TRUE(view->chainError()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return LiftOverStatus::shared().busy().empty(); }));
    EXPECT_TRUE(row37->installedMark()->isVisible());
    EXPECT_TRUE(row37->removeButton()->isVisible());

    // A cancelled chooser opens again on the next click; a file that is no chain shows the store's error.
    test::TempDir dir;
    test::writeBytes(dir / "notes.txt", "no chain here\n");
    test::writeBytes(dir / "hg38ToHg19.over.chain", chain38);
    click(row38->importButton());
    ASSERT_TRUE(view->importer());
    EXPECT_TRUE(view->importer()->nameFilters().join(QString()).contains(QLatin1Char('*')));
    view->importer()->reject();
    QApplication::processEvents();
    click(row38->importButton());
    ASSERT_TRUE(view->importer());
    Q_EMIT view->importer()->fileSelected(QString::fromStdString((dir / "notes.txt").string()));
    view->importer()->close();
    ASSERT_TRUE(test::waitUntil([&] { return LiftOverStatus::shared().busy().empty(); }));
    EXPECT_EQ(view->chainError()->text(), QStringLiteral("Invalid file format: No valid chain file."));
    EXPECT_TRUE(row38->importButton()->isVisible());

    // A good import installs GRCh38 and takes the old failure away.
    click(row38->importButton());
    ASSERT_TRUE(view->importer());
    Q_EMIT view->importer()->fileSelected(QString::fromStdString((dir / "hg38ToHg19.over.chain").string()));
    view->importer()->close();
    ASSERT_TRUE(test::waitUntil([&] { return LiftOverStatus::shared().busy().empty(); }));
    EXPECT_TRUE(row38->installedMark()->isVisible());
    EXPECT_FALSE(view->chainError()->isVisible());
    EXPECT_TRUE(LiftOverStore::shared().isInstalled(GenomeBuild::grch38));

    click(row37->removeButton());
    EXPECT_TRUE(row37->downloadButton()->isVisible());
    EXPECT_FALSE(LiftOverStore::shared().isInstalled(GenomeBuild::grch37));
}

TEST_F(ReferenceDataWindowTest, TheGeneticMapOffersZipArchivesOnlyAndRemovalTakesEffectAtOnce)
{
    ReferenceDataView* view = open();
    ASSERT_TRUE(view);
    click(view->geneticMapRow()->importButton());
    ASSERT_TRUE(view->importer());
    EXPECT_EQ(view->importer()->nameFilters(), QStringList{QStringLiteral("ZIP (*.zip)")});
    view->importer()->reject();
    QApplication::processEvents();
    click(view->ySNPRow()->importButton());
    ASSERT_TRUE(view->importer());
    EXPECT_FALSE(view->importer()->nameFilters().join(QString()).contains(QStringLiteral("zip")));
    view->importer()->reject();

    // A map written by an earlier install shows as installed; Remove deletes it at once.
    test::writeBytes(GeneticMapStore::shared().fileURL(), "SNMAP1 placeholder");
    GeneticMapStatus::shared().refresh();
    EXPECT_TRUE(view->geneticMapRow()->removeButton()->isVisible());
    click(view->geneticMapRow()->removeButton());
    EXPECT_TRUE(view->geneticMapRow()->downloadButton()->isVisible());
    EXPECT_FALSE(std::filesystem::exists(GeneticMapStore::shared().fileURL()));
}

TEST_F(ReferenceDataWindowTest, ADownloadGoesOnWhileTheWindowIsClosedAndShowsWhenItReopens)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    server.route(YSNPPositionStore::downloadURL().path().toUtf8(),
                 {.body = QByteArray(64, 'x'), .pieces = {2}, .pause = 30ms});
    ReferenceDataView* view = open();
    ASSERT_TRUE(view);
    click(view->ySNPRow()->downloadButton());
    kit::AppWindows::close(QStringLiteral("refdata"));
    QApplication::processEvents();
    ASSERT_TRUE(YSNPPositionStatus::shared().isBusy());

    view = open();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->ySNPRow()->spinner()->isVisible());
    EXPECT_FALSE(view->ySNPRow()->downloadButton()->isVisible());
    ASSERT_TRUE(test::waitUntil([&] { return !YSNPPositionStatus::shared().isBusy(); }));
    EXPECT_TRUE(view->ySNPRow()->downloadButton()->isVisible());
    EXPECT_TRUE(view->ySNPError()->isVisible());
}

TEST_F(ReferenceDataWindowTest, TheAlleleFrequencyRowShowsItsProgressAndCancelKeepsNoError)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray body = gzip(test::sitesVcf(100'001));
    server.route(AlleleFrequencyStore::downloadURL().path().toUtf8(), {.body = body, .pieces = {4096}, .pause = 40ms});
    ReferenceDataView* view = open();
    ASSERT_TRUE(view);
    ReferenceItemRow* row = view->moreCards()->rowOf(ReferenceItems::alleleFrequencies());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("1000 Genomes \u00b7 GRCh37"));
    EXPECT_EQ(row->noteLabel()->text(), t("refdata.af.size"));

    click(row->loadButton());
    ASSERT_TRUE(test::waitUntil([&] { return row->state() == ReferenceItemRow::State::downloading; }));
    EXPECT_TRUE(row->cancelButton()->isVisible());
    EXPECT_TRUE(row->percentLabel()->text().endsWith(QStringLiteral(" %")));
    click(row->cancelButton());
    ASSERT_TRUE(idle(ReferenceItems::alleleFrequencies()));
    EXPECT_TRUE(row->loadButton()->isVisible());
    EXPECT_TRUE(row->importButton()->isVisible());
    EXPECT_FALSE(row->errorLabel()->isVisible());
    EXPECT_FALSE(AlleleFrequencyStore::shared().isInstalled());
}

TEST_F(ReferenceDataWindowTest, TheMedicalCardsShowOnlyWhileBothConsentsAreGiven)
{
    ReferenceDataView* view = open();
    ASSERT_TRUE(view);
    const auto titles = [&] {
        QStringList shown;
        for (const kit::CardBox* card : view->moreCards()->shownCards())
            shown << card->title();
        return shown;
    };
    const QStringList everyday{t("refdata.geneticMap38"), t("refdata.cytobands"), t("refdata.ftdna"), t("refdata.aadr"),
                               t("refdata.af")};
    struct Case {
        bool enabled;
        bool accepted;
        QStringList cards;
    };
    const std::vector<Case> cases{
        {false, false, everyday},
        {true, false, everyday},
        {false, true, everyday},
        {true, true, everyday + QStringList{t("refdata.clinvar"), t("refdata.gwas")}},
    };
    for (const Case& c : cases) {
        Settings::shared().setValue(MedicalAccess::enabledKey, c.enabled);
        Settings::shared().setValue(MedicalAccess::disclaimerAcceptedKey, c.accepted);
        EXPECT_EQ(titles(), c.cards) << c.enabled << c.accepted;
    }
    // The catalogue holds the medical packages whatever the cards show.
    EXPECT_TRUE(view->moreCards()->rowOf(ReferenceItems::gwasCatalog()));
    EXPECT_TRUE(view->moreCards()->rowOf(ReferenceItems::clinVar38()));

    // A table of the older format for one build alone asks for the update below the two ClinVar rows.
    QWidget* hint = view->moreCards()->updateHint();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isHidden());
    test::writeFile(ClinVarStore::legacyURL(GenomeBuild::grch38), "older table\n");
    ReferenceItems::clinVar38().refresh();
    EXPECT_FALSE(hint->isHidden());
    ASSERT_TRUE(kit::rowLabel(hint->findChild<QWidget*>()));
    EXPECT_EQ(kit::rowLabel(hint->findChild<QWidget*>())->text(), t("med.clinvarUpdate"));
    std::filesystem::remove(ClinVarStore::legacyURL(GenomeBuild::grch38));
    ReferenceItems::clinVar38().refresh();
    EXPECT_TRUE(hint->isHidden());
}
