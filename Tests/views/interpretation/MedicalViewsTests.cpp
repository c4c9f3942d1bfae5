#include "engine/content/Localization.h"
#include "engine/interpretation/ClinVarFixtures.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/interpretation/MedicalAccess.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/interpretation/MedicalModel.h"
#include "state/reference/ReferenceItems.h"
#include "support/QuietWindows.h"
#include "support/TestSupport.h"
#include "views/interpretation/ClinVarFindingsView.h"
#include "views/interpretation/MedicalDisclaimerView.h"
#include "views/interpretation/MedicalView.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Controls.h"
#include "views/kit/Theme.h"
#include "views/shell/MainWindow.h"
#include "views/shell/SettingsView.h"
#include "views/shell/ShellWindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

bool flag(const QString& key)
{
    return Settings::shared().value(key).toBool();
}

class MedicalWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::shared().setLanguage(AppLanguage::en);
        Settings::shared().remove(MedicalAccess::enabledKey);
        Settings::shared().remove(MedicalAccess::disclaimerAcceptedKey);
        kit::Windows::install(&m_windows);
    }
    void TearDown() override
    {
        test::closeAppWindows();
        waitForBackgroundJobs();
        Settings::shared().remove(MedicalAccess::enabledKey);
        Settings::shared().remove(MedicalAccess::disclaimerAcceptedKey);
        kit::Windows::install(nullptr);
    }
    void scan()
    {
        m_analyzer.load(m_home / "data");
        ASSERT_TRUE(test::waitUntil([&] { return !m_analyzer.isLoading() && !m_analyzer.isAddingFiles(); }));
    }
    SettingsView* openSettings()
    {
        m_windows.settings(m_analyzer);
        QWidget* window = kit::AppWindows::window(QStringLiteral("settings"));
        return window ? window->findChild<SettingsView*>() : nullptr;
    }
    QDialog* sheet(SettingsView* settings) const
    {
        return settings->window()->findChild<QDialog*>(QStringLiteral("medicalDisclaimer"));
    }

    test::TempDir m_home;
    Settings m_settings{m_home / "settings.ini"};
    DNAFileAnalyzer m_analyzer{m_settings};
    ShellWindows m_windows{m_analyzer};
};

} // namespace

TEST(MedicalDisclaimerView, AcceptNeedsTheTickEveryTimeAndEscapeCancels)
{
    int accepted = 0, cancelled = 0;
    MedicalDisclaimerView view([&] { ++accepted; }, [&] { ++cancelled; });
    view.show();
    EXPECT_FALSE(view.acceptButton()->isEnabled());
    view.understoodBox()->click();
    EXPECT_TRUE(view.acceptButton()->isEnabled());
    view.understoodBox()->click();
    EXPECT_FALSE(view.acceptButton()->isEnabled());
    view.understoodBox()->click();
    QTest::mouseClick(view.acceptButton(), Qt::LeftButton);
    EXPECT_EQ(accepted, 1);
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(MedicalWindowTest, TheSwitchOpensTheGateOnlyThroughTheDisclaimerAndClosingItClearsBoth)
{
    MainWindow main(m_analyzer);
    QAction* toolbarEntry = main.findChild<QAction*>(QStringLiteral("medical"));
    ASSERT_TRUE(toolbarEntry);
    EXPECT_FALSE(toolbarEntry->isVisible());

    SettingsView* settings = openSettings();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->medicalWindowButton()->isVisibleTo(settings));
    // Cancelled: nothing is written and the switch still reads off.
    settings->medicalToggle()->click();
    QDialog* first = sheet(settings);
    ASSERT_TRUE(first);
    first->reject();
    QApplication::processEvents();
    EXPECT_FALSE(settings->medicalToggle()->isChecked());
    EXPECT_FALSE(Settings::shared().contains(MedicalAccess::enabledKey));
    EXPECT_FALSE(MedicalAccess::isEnabled());
    m_windows.medical(m_analyzer);
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("medical")), nullptr);

    settings->medicalToggle()->click();
    QApplication::processEvents();
    auto* disclaimer = sheet(settings)->findChild<MedicalDisclaimerView*>();
    ASSERT_TRUE(disclaimer);
    EXPECT_FALSE(disclaimer->acceptButton()->isEnabled());
    disclaimer->understoodBox()->click();
    QTest::mouseClick(disclaimer->acceptButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(flag(MedicalAccess::disclaimerAcceptedKey));
    EXPECT_TRUE(flag(MedicalAccess::enabledKey));
    EXPECT_TRUE(settings->medicalToggle()->isChecked());
    EXPECT_TRUE(toolbarEntry->isVisible());
    auto* referenceData = settings->findChild<QPushButton*>(QStringLiteral("settingsMedicalReferenceData"));
    ASSERT_TRUE(referenceData);
    EXPECT_TRUE(referenceData->isVisibleTo(settings));

    QTest::mouseClick(settings->medicalWindowButton(), Qt::LeftButton);
    ASSERT_TRUE(kit::AppWindows::window(QStringLiteral("medical")));

    settings->medicalToggle()->click();
    QApplication::processEvents();
    EXPECT_FALSE(flag(MedicalAccess::disclaimerAcceptedKey));
    EXPECT_FALSE(flag(MedicalAccess::enabledKey));
    EXPECT_FALSE(toolbarEntry->isVisible());
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("medical")), nullptr);
}

TEST_F(MedicalWindowTest, OffersOnlyFilesItCanAnalyseAndPicksTheSelectedOne)
{
    test::writeFile(m_home / "data" / "Anna" / "regions.bed", "chr1\t10\t20\n");
    scan();
    {
        MedicalView view(m_analyzer);
        view.show();
        EXPECT_EQ(view.filePicker()->count(), 1);
        EXPECT_EQ(view.filePicker()->itemText(0), QStringLiteral("\u2014"));
        EXPECT_FALSE(view.runButton()->isEnabled());
    }
    test::writeFile(m_home / "data" / "Anna" / "anna.txt", "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t100\tAG\n");
    test::writeFile(m_home / "data" / "Bert" / "bert.txt", "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t100\tAG\n");
    // A file straight in the data folder has no owner: it goes by its name alone.
    test::writeFile(m_home / "data" / "loose.txt", "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t100\tAG\n");
    scan();
    for (const DNAFileSummary& file : m_analyzer.overview().files)
        if (file.name == QStringLiteral("bert.txt"))
            m_analyzer.select(file.url);
    MedicalView view(m_analyzer);
    view.show();
    ASSERT_EQ(view.filePicker()->count(), 4);
    EXPECT_EQ(view.filePicker()->currentText(), QStringLiteral("Bert \u00b7 bert.txt"));
    EXPECT_GE(view.filePicker()->findText(QStringLiteral("loose.txt")), 1);
    EXPECT_TRUE(view.runButton()->isEnabled());

    // No ClinVar installed: the message names the build and no result tabs appear.
    QTest::mouseClick(view.runButton(), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return !view.model().running(); }));
    QApplication::processEvents();
    EXPECT_EQ(view.statusText(), QStringLiteral("First load ClinVar for GRCh37 (hg19) under Reference data."));
    EXPECT_FALSE(view.tabs()->isVisibleTo(&view));
}

TEST_F(MedicalWindowTest, ShowsTheFindingsAndSaysWhyTheGWASTabHasNoTable)
{
    GWASCatalogStore::shared().remove();
    ReferenceItems::gwasCatalog().refresh();
    const auto records = test::clinVarRecords(1001, 10);
    test::writeBytes(m_home / "clinvar.vcf", test::clinVarVcf(records));
    ClinVarStore::shared().importFile(m_home / "clinvar.vcf", GenomeBuild::grch37);
    std::string chip = "# rsid\tchromosome\tposition\tgenotype\n";
    for (const auto& r : records)
        if (r.chromosome == "1")
            chip += "rs1\t1\t" + std::to_string(r.position) + "\t" + r.ref + r.alt + "\n";
    test::writeFile(m_home / "data" / "Anna" / "anna.txt", chip);
    scan();

    MedicalView view(m_analyzer);
    view.show();
    QTest::mouseClick(view.runButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view.model().hasRun(); }));
    ASSERT_TRUE(view.clinVarView());
    EXPECT_FALSE(view.model().clinVar().findings().empty());
    EXPECT_TRUE(view.statusText().contains(QLatin1String("GRCh37 (hg19)")));

    // The ClinVar tab is made anew when it is chosen again: its filters are back at their defaults.
    view.clinVarView()->searchField()->setText(QStringLiteral("GENE3"));
    view.showTab(MedicalView::Tab::gwas);
    EXPECT_EQ(view.gwasNotice(), t("med.gwasMissing"));
    ASSERT_TRUE(view.referenceDataButton()->isVisibleTo(&view));
    QTest::mouseClick(view.referenceDataButton(), Qt::LeftButton);
    EXPECT_TRUE(kit::AppWindows::window(QStringLiteral("refdata")));
    view.showTab(MedicalView::Tab::clinVar);
    EXPECT_TRUE(view.clinVarView()->searchField()->text().isEmpty());

    for (GenomeBuild build : allGenomeBuilds)
        ClinVarStore::shared().remove(build);
}

namespace {

TEST(ClinVarFindingsTable, KeepsEveryTitleAndTheLinksWholeAtTheSmallestWindowInEveryLanguage)
{
    ClinVarEntry entry{.chromosome = 12,
                       .position = 103234252,
                       .ref = 'C',
                       .alt = 'T',
                       .variationID = "586",
                       .rsID = "5030858",
                       .significance = "Likely pathogenic",
                       .reviewStatus = "criteria_provided,_single_submitter",
                       .gene = "PAH",
                       .condition = "Phenylketonuria"};
    kit::Theme::current().apply(kit::Theme::Mode::light);
    for (const AppLanguage language : {AppLanguage::de, AppLanguage::en, AppLanguage::fr, AppLanguage::nl}) {
        Localization::shared().setLanguage(language);
        ClinVarFindingsView view(ClinVarFindingList({{entry, QStringLiteral("C/T"), 1}}));
        // The width the medical window leaves the table at its smallest size.
        view.resize(940, 400);
        view.show();
        QApplication::processEvents();
        const QHeaderView* header = view.table()->horizontalHeader();
        for (int column = 0; column < header->count(); ++column)
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << int(language) << ' ' << column;
        EXPECT_LE(header->length(), view.table()->viewport()->width()) << int(language);
    }
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(ClinVarFindingsTable, WhenTheFiltersHideEveryFindingALineSaysSoAndShowsThemAll)
{
    Localization::shared().setLanguage(AppLanguage::en);
    // One finding of a category without a box and no review stars: the default filters hide it.
    ClinVarEntry entry{.chromosome = 1,
                       .position = 1000,
                       .ref = 'C',
                       .alt = 'T',
                       .variationID = "9",
                       .rsID = "9",
                       .significance = "not_provided",
                       .reviewStatus = "no_assertion_provided",
                       .gene = "GENE9",
                       .condition = "Something"};
    ClinVarFindingsView view(ClinVarFindingList({{entry, QStringLiteral("C/T"), 1}}));
    view.resize(940, 400);
    view.show();
    QApplication::processEvents();
    ASSERT_EQ(view.table()->model()->rowCount(), 0);
    EXPECT_EQ(view.countText(), QStringLiteral("0 of 1 shown"));
    auto* notice = view.findChild<QWidget*>(QStringLiteral("clinVarHidden"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleTo(&view));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("clinVarHiddenText"))->text(),
              QStringLiteral("The filters above hide every finding (1)."));

    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("clinVarShowAll")), Qt::LeftButton);
    EXPECT_EQ(view.table()->model()->rowCount(), 1);
    EXPECT_EQ(view.countText(), QStringLiteral("1 of 1 shown"));
    EXPECT_FALSE(notice->isVisibleTo(&view));

    // A search that finds nothing hides it again, and says so.
    QTest::keyClicks(view.searchField(), QStringLiteral("nothing like it"));
    EXPECT_EQ(view.table()->model()->rowCount(), 0);
    EXPECT_TRUE(notice->isVisibleTo(&view));
}

} // namespace

TEST(MedicalView, TheTraitNoticeNamesWhatKeepsTheTableEmpty)
{
    struct Case {
        bool sequence, installed, matched;
        const char* key;
    };
    for (const Case& c : {Case{true, true, true, "med.gwasSequence"}, Case{true, false, false, "med.gwasSequence"},
                          Case{false, false, false, "med.gwasMissing"}, Case{false, true, false, "med.gwasRunAgain"},
                          Case{false, true, true, nullptr}}) {
        const char* key = MedicalView::gwasNoticeKey(c.sequence, c.installed, c.matched);
        EXPECT_EQ(key ? std::string(key) : std::string(), c.key ? std::string(c.key) : std::string()) << c.sequence;
    }
}
