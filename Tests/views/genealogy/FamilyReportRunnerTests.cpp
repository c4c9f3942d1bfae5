// The main window's family report: a request opens the chooser with the person's file name, a cancelled
// chooser clears the request, and a confirmed one writes the report and names every failed analysis in
// the report alert.

#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/genealogy/ReportPDF.h"
#include "engine/intake/FileScanner.h"
#include "platform/files/ChosenTarget.h"
#include "platform/settings/Settings.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/genealogy/FamilyReportChip.h"
#include "state/genealogy/GedcomModel.h"
#include "state/genealogy/PersonProfileStore.h"
#include "support/QuietWindows.h"
#include "support/TestSupport.h"
#include "views/content/NextStepsCard.h"
#include "views/genealogy/FamilyReportRunner.h"
#include "views/genealogy/PersonsView.h"
#include "views/haplogroups/ChipHaplogroupCard.h"
#include "views/kit/PDFExport.h"
#include "views/kit/Windows.h"
#include "views/shell/MainWindow.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

std::string chip(int markers)
{
    std::string text = "rsid,chromosome,position,genotype\n";
    for (int i = 0; i < markers; ++i)
        text += "rs" + std::to_string(1000 + i) + ",1," + std::to_string(10000 + 2000 * i) + ",AG\n";
    return text;
}

class FamilyReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::shared().setLanguage(AppLanguage::en);
        Settings::shared().setValue(QStringLiteral("sorvid_onboarding_done"), true);
        test::writeFile(dir / "data/anna maria/anna_chip.csv", chip(6000));
        test::writeFile(dir / "data/ben/ben_chip.csv", chip(6000));
        test::writeFile(dir / "data/carl/carl_chip.csv", chip(6000));
        qputenv("SORVID_DATA_DIRECTORY", QByteArray((dir / "data").c_str()));
        kit::Windows::install(&windows);
        kit::setReportRevealer([this](const fs::path& path) { revealed.push_back(path); });
        analyzer = std::make_unique<DNAFileAnalyzer>(Settings::shared());
        window = std::make_unique<MainWindow>(*analyzer);
        window->show();
        ASSERT_TRUE(test::waitUntil([&] { return !analyzer->isLoading() && analyzer->overview().files.size() == 3; }));
    }
    void TearDown() override
    {
        window.reset();
        analyzer.reset();
        waitForBackgroundJobs();
        kit::setReportRevealer([](const fs::path&) {});
        kit::Windows::install(nullptr);
        qunsetenv("SORVID_DATA_DIRECTORY");
    }
    FamilyReportRunner& runner() { return *window->familyReport(); }

    test::TempDir dir;
    test::QuietWindows windows;
    std::vector<fs::path> revealed;
    std::unique_ptr<DNAFileAnalyzer> analyzer;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(FamilyReportTest, ACancelledChooserClearsTheRequestAndWritesNothing)
{
    analyzer->setReportOwner(QStringLiteral("anna maria"));
    QFileDialog* chooser = runner().chooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->selectedFiles().value(0).section(u'/', -1), QStringLiteral("DNA-anna_maria.pdf"));
    chooser->reject();
    EXPECT_FALSE(analyzer->reportOwner());
    EXPECT_FALSE(runner().isRunning());
    EXPECT_FALSE(runner().alert());
    EXPECT_TRUE(revealed.empty());
}

TEST_F(FamilyReportTest, AWrittenReportIsShownAndAFailedComparisonIsNamed)
{
    // Carl's file goes away after the scan: his comparison fails, and the report still comes out.
    fs::remove(dir / "data/carl/carl_chip.csv");
    analyzer->setReportOwner(QStringLiteral("anna maria"));
    ASSERT_TRUE(runner().chooser());
    runner().write(QStringLiteral("anna maria"), dir / "report.pdf");
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer->reportOwner(); }));
    EXPECT_TRUE(test::readFile(dir / "report.pdf").startsWith("%PDF-"));
    EXPECT_EQ(revealed, std::vector<fs::path>{dir / "report.pdf"});
    ASSERT_TRUE(runner().alert());
    EXPECT_EQ(runner().alert()->windowTitle(), t("report.title"));
    EXPECT_TRUE(runner().alert()->text().contains(QStringLiteral("carl"))) << runner().alert()->text().toStdString();

    // A write that fails is named in the alert, and nothing is shown in the file manager.
    runner().alert()->close();
    revealed.clear();
    analyzer->setReportOwner(QStringLiteral("ben"));
    runner().chooser()->reject();
    runner().write(QStringLiteral("ben"), dir / "missing" / "report.pdf");
    ASSERT_TRUE(test::waitUntil([&] { return !runner().isRunning(); }));
    ASSERT_TRUE(runner().alert());
    EXPECT_TRUE(runner().alert()->text().contains(QStringLiteral("The PDF could not be saved.")));
    EXPECT_TRUE(revealed.empty());
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// Asked to save onto a kit of the data folder, the report refuses and says why; the kit stays as it was.
TEST_F(FamilyReportTest, AReportIsNeverWrittenIntoTheDataFolder)
{
    const QByteArray kit = test::readFile(dir / "data/ben/ben_chip.csv");
    for (const fs::path& target : {dir / "data/ben/ben_chip.csv", dir / "data/ben/DNA-ben.pdf"}) {
        SCOPED_TRACE(target);
        analyzer->setReportOwner(QStringLiteral("ben"));
        ASSERT_TRUE(runner().chooser());
        runner().chooser()->reject();
        runner().write(QStringLiteral("ben"), target);
        ASSERT_TRUE(test::waitUntil([&] { return !runner().isRunning(); }));
        ASSERT_TRUE(runner().alert());
        EXPECT_TRUE(runner().alert()->text().contains(localizedFailure(ChosenTarget::insideDataFolderMessage())))
            << runner().alert()->text().toStdString();
        runner().alert()->close();
        ASSERT_TRUE(test::waitUntil([&] { return !runner().chooser(); }));
    }
    EXPECT_EQ(test::readFile(dir / "data/ben/ben_chip.csv"), kit);
    EXPECT_FALSE(fs::exists(dir / "data/ben/DNA-ben.pdf"));
    EXPECT_TRUE(revealed.empty());
}

TEST_F(FamilyReportTest, TheButtonsOfThePersonsWindowAndTheNextStepsAskForTheSameReport)
{
    // The persons window: its button asks for the chosen person's report, and the chooser opens.
    PersonProfileStore profiles(dir / "people.json");
    GedcomModel tree;
    PersonsView persons(*analyzer, profiles, tree);
    persons.show();
    persons.select(QStringLiteral("ben"));
    QTest::mouseClick(persons.reportButton(), Qt::LeftButton);
    ASSERT_TRUE(runner().chooser());
    EXPECT_EQ(runner().chooser()->selectedFiles().value(0).section(u'/', -1), QStringLiteral("DNA-ben.pdf"));
    runner().chooser()->reject();
    EXPECT_FALSE(analyzer->reportOwner());
    ASSERT_TRUE(test::waitUntil([&] { return !runner().chooser(); }));

    // The next steps of a file in a person folder: the chosen file is written and shown.
    const auto anna =
        std::find_if(analyzer->overview().files.begin(), analyzer->overview().files.end(),
                     [](const DNAFileSummary& file) { return file.owner == QStringLiteral("anna maria"); });
    ASSERT_NE(anna, analyzer->overview().files.end());
    NextStepsCard card(*anna, *analyzer);
    card.show();
    ASSERT_TRUE(card.reportButton());
    QTest::mouseClick(card.reportButton(), Qt::LeftButton);
    QFileDialog* chooser = runner().chooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->selectedFiles().value(0).section(u'/', -1), QStringLiteral("DNA-anna_maria.pdf"));
    chooser->selectFile(QString::fromStdString((dir / "anna.pdf").string()));
    static_cast<QDialog*>(chooser)->accept(); // QFileDialog::accept, as the Save button would
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer->reportOwner() && !runner().isRunning(); }));
    EXPECT_TRUE(test::readFile(dir / "anna.pdf").startsWith("%PDF-"));
    EXPECT_EQ(revealed, std::vector<fs::path>{dir / "anna.pdf"});
    EXPECT_FALSE(runner().alert()); // both relatives compared
    if (!test::haveTool(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString text =
        QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"),
                                        {QString::fromStdString((dir / "anna.pdf").string()), QStringLiteral("-")})
                              .out)
            .simplified();
    for (const QString& expected : {QStringLiteral("DNA report for Anna maria"), t("report.relatives"),
                                    QStringLiteral("Ben "), QStringLiteral("Carl "), t("report.privacy").left(40)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

/// The text of a PDF as pdftotext reads it, white space folded.
static QString pdfText(const fs::path& pdf)
{
    return QString::fromUtf8(
               test::runTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")})
                   .out)
        .simplified();
}

/// The one file of owner among files (the last listed, where there are several).
static std::optional<DNAFileSummary> fileOf(const std::vector<DNAFileSummary>& files, const QString& owner)
{
    std::optional<DNAFileSummary> found;
    for (const DNAFileSummary& file : files)
        if (file.owner == owner)
            found = file;
    return found;
}

TEST(FamilyReportChip, TheReportGivesTheHaplogroupThatTheChipCardShowsAndSaysWhereItComesFrom)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    const test::ToolResult written = test::writeSampleFamily(dir / "family", 1, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    const auto files = FileScanner::scan(dir / "family");
    ASSERT_TRUE(files);
    // Ingrid's one test is a chip file, with markers of the mtDNA among its autosomal ones.
    const std::optional<DNAFileSummary> chipFile = fileOf(*files, QStringLiteral("Ingrid"));
    ASSERT_TRUE(chipFile);
    ChipHaplogroupCard card(*chipFile);
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.hasStarted() && !card.isRunning(); }));
    ASSERT_TRUE(card.mt()) << "the chip card places her mtDNA";

    const FamilyReport::Content content = FamilyReportChip::gather(QStringLiteral("Ingrid"), *files);
    const fs::path pdf = dir / "Ingrid.pdf";
    ReportPDF::write(
        FamilyReport::html(QStringLiteral("Ingrid"), {QStringLiteral("Ingrid")}, *files, content, {}, AppLanguage::en),
        pdf);
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains(t("report.noMt"))) << text.toStdString();
    const QString origin = formatText(t("report.mt.fromChip"), {chipFile->name});
    EXPECT_TRUE(text.contains(origin.left(origin.indexOf(u')') + 1))) << text.toStdString();
    const qsizetype maternal = text.indexOf(t("hg.mt.title"));
    ASSERT_GE(maternal, 0);
    EXPECT_EQ(text.indexOf(card.mt()->best.name, maternal), maternal + t("hg.mt.title").size() + 1)
        << text.mid(maternal, 200).toStdString();
}

TEST(FamilyReportChip, AManWithChipYMarkersButNoPositionListIsToldWhatTheChipCardSays)
{
    SORVID_REQUIRE_TOOL("pdftotext");
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    const test::ToolResult written = test::writeSampleFamily(dir / "family", 1, "small");
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    const auto files = FileScanner::scan(dir / "family");
    ASSERT_TRUE(files);
    // Marc's one test is a chip file with Y markers; no Y-SNP position list is installed.
    const std::optional<DNAFileSummary> chipFile = fileOf(*files, QStringLiteral("Marc"));
    ASSERT_TRUE(chipFile);
    ChipHaplogroupCard card(*chipFile);
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.hasStarted() && !card.isRunning(); }));
    ASSERT_TRUE(card.markers() && !card.markers()->y.empty()) << "the chip holds Y markers";
    ASSERT_TRUE(card.positionControls()) << "the chip card offers the position list";

    const FamilyReport::Content content = FamilyReportChip::gather(QStringLiteral("Marc"), *files);
    const fs::path pdf = dir / "Marc.pdf";
    ReportPDF::write(FamilyReport::html(QStringLiteral("Marc"), {QStringLiteral("Marc"), PersonSex::male}, *files,
                                        content, {}, AppLanguage::en),
                     pdf);
    const QString text = pdfText(pdf);
    EXPECT_FALSE(text.contains(t("report.noY"))) << text.toStdString();
    const qsizetype paternal = text.indexOf(t("hg.y.title"));
    ASSERT_GE(paternal, 0);
    const QString said = formatText(t("report.y.chipNeedsPositions"), {chipFile->name});
    EXPECT_EQ(text.indexOf(said.left(40), paternal), paternal + t("hg.y.title").size() + 1)
        << text.mid(paternal, 300).toStdString();
}
