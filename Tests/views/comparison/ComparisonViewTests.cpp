// Compare mode in the main window: the detail header's compare button, file 2 chosen in the list, and the
// pane in each of its states, with the export tables of a real comparison written under a German
// language; the result views and tables of regions, mtDNA and Y-STR pairs; and the export menu's tables
// and its alert on a failed write, which never outlives its pair.

#include "engine/comparison/ComparisonEngine.h"
#include "engine/content/FailureText.h"
#include "engine/content/Localization.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/MtFixtures.h"
#include "platform/files/ChosenTarget.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"
#include "platform/text/Format.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "support/FocusRingPixels.h"
#include "support/MainWindowFixture.h"
#include "support/QuietWindows.h"
#include "support/TestSupport.h"
#include "views/comparison/AutosomalComparisonView.h"
#include "views/comparison/ComparisonView.h"
#include "views/comparison/ExportMenu.h"
#include "views/comparison/MtComparisonView.h"
#include "views/comparison/RegionComparisonView.h"
#include "views/comparison/XComparisonCard.h"
#include "views/detail/GenomicDetailView.h"
#include "views/haplogroups/YSTRComparisonView.h"
#include "views/kit/PDFExport.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/shell/DetailPane.h"
#include "views/shell/FileListPane.h"
#include "views/shell/FileTableModel.h"
#include "views/shell/MainWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

/// markers calls of "AG" on chromosome 1, 2 kb apart: two such files share one long segment.
std::string chip(int markers)
{
    std::string text = "rsid,chromosome,position,genotype\n";
    for (int i = 0; i < markers; ++i)
        text += "rs" + std::to_string(1000 + i) + ",1," + std::to_string(10000 + 2000 * i) + ",AG\n";
    return text;
}

/// A VCF of variants only: heterozygous calls and no reference call.
std::string variantOnly(int offset)
{
    std::string text = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n";
    for (int i = 0; i < 50; ++i)
        text += "1\t" + std::to_string(1000 + 100 * i + offset) + "\t.\tA\tG\t50\tPASS\t.\tGT\t0/1\n";
    return text;
}

/// The rCRS as a sample's FASTA, with the base at position 263 changed when mutated.
std::string mtFasta(const char* sample, bool mutated)
{
    std::string sequence = PhyloTreeMT::shared().rcrs;
    if (mutated)
        sequence[262] = sequence[262] == 'G' ? 'A' : 'G';
    return std::string(">") + sample + " mtDNA\n" + sequence + "\n";
}

using test::QuietWindows;

class ComparisonPaneTest : public test::MainWindowFixture<QuietWindows> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        test::writeFile(dir / "data/anna/anna_chip.csv", chip(6000));
        test::writeFile(dir / "data/ben/ben_chip.csv", chip(6000));
        test::writeFile(dir / "data/anna/anna.vcf", variantOnly(0));
        test::writeFile(dir / "data/ben/ben.vcf", variantOnly(50));
        test::writeFile(dir / "data/ben/ben.bed", "chr1\t0\t100\n");
        test::writeFile(dir / "data/anna/anna.bed", "chr1\t50\t250\n");
        test::writeFile(dir / "data/ben/ben_second.bed", "chr1\t0\t10\n");
        test::writeFile(dir / "data/anna/anna_mtDNA.fasta", mtFasta("anna", false));
        test::writeFile(dir / "data/ben/ben_mtDNA.fasta", mtFasta("ben", true));
        test::writeFile(dir / "data/anna/anna_Y-STR.csv", "Kit Number,Name,DYS393,DYS390,DYS19,DYS391,DYS385,DYS439\n"
                                                          "B1,Anna's father,13,24,14,11,11-14,12\n");
        test::writeFile(dir / "data/ben/ben_Y-STR.csv", "Kit Number,Name,DYS393,DYS390,DYS19,DYS391,DYS385,DYS439\n"
                                                        "B2,Ben,13,25,14,11,11-14,12\n");
        open(fileCount);
    }
    const DNAFileSummary& file(const char* name)
    {
        for (const DNAFileSummary& f : analyzer->overview().files)
            if (f.name == QLatin1String(name))
                return f;
        throw std::runtime_error(name);
    }
    void clickFile(const char* name)
    {
        kit::SortableTable* table = window->fileList()->table();
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, FileTable::file).data().toString() == QLatin1String(name)) {
                table->scrollTo(table->model()->index(r, FileTable::file));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                  table->visualRect(table->model()->index(r, FileTable::file)).center());
                return;
            }
        FAIL() << name;
    }
    ComparisonView* pane() { return window->detailPane()->comparisonView(); }
    QString textOf(const char* name)
    {
        auto* widget = pane()->findChild<QWidget*>(QString::fromLatin1(name));
        auto* label = qobject_cast<kit::Label*>(widget);
        if (!label && widget)
            label = widget->findChild<kit::Label*>();
        return label ? label->text() : QStringLiteral("<none>");
    }
    /// Compare mode from the detail header of base, then file 2 picked in the list.
    void compare(const char* base, const char* target)
    {
        clickFile(base);
        ASSERT_TRUE(test::waitUntil([&] { return window->detailPane()->detailView() != nullptr; }));
        auto* button = window->detailPane()->findChild<QPushButton*>(QStringLiteral("compareWithOther"));
        ASSERT_TRUE(button);
        button->click();
        ASSERT_TRUE(pane());
        EXPECT_EQ(pane()->shownStatus(), ComparisonView::Status::choosing);
        clickFile(target);
    }

    static constexpr std::size_t fileCount = 11;
};

} // namespace

TEST_F(ComparisonPaneTest, ComparesTwoChipFilesAndExportsThemWithDecimalPoints)
{
    compare("anna_chip.csv", "ben_chip.csv");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    EXPECT_EQ(analyzer->compareTarget()->name, QStringLiteral("ben_chip.csv"));
    auto* result = qobject_cast<AutosomalComparisonView*>(pane()->resultView());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->result().relationshipKey(), "rel.distant");
    EXPECT_TRUE(result->findChild<QWidget*>(QStringLiteral("browserCard")));
    EXPECT_TRUE(result->findChild<QWidget*>(QStringLiteral("segmentCard")));
    EXPECT_TRUE(result->findChild<XComparisonCard*>());

    // The menu offers the summary and the segments, each as CSV and TSV.
    Localization::shared().setLanguage(AppLanguage::de);
    ExportMenu* menu = pane()->exportMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->tables().size(), 2u);
    EXPECT_EQ(menu->tables()[0].key, "export.summary");
    EXPECT_EQ(menu->tables()[1].key, "export.segments");
    EXPECT_EQ(menu->tables()[1].name, QStringLiteral("Sorvid-Comparison-Details"));
    for (const char* action :
         {"export.summary.csv", "export.summary.tsv", "export.segments.csv", "export.segments.tsv"})
        EXPECT_TRUE(menu->findChild<QAction*>(QString::fromLatin1(action))) << action;

    menu->save(1, DelimitedTable::Format::tsv);
    ASSERT_TRUE(menu->chooser());
    EXPECT_EQ(menu->chooser()->selectedFiles().value(0).section(u'/', -1),
              QStringLiteral("Sorvid-Comparison-Details.tsv"));
    menu->chooser()->reject();

    const fs::path saved = dir / "segments.tsv";
    menu->write(1, DelimitedTable::Format::tsv, saved);
    const QByteArray text = test::readFile(saved);
    EXPECT_TRUE(text.contains("half_identical\t1\t10000\t")) << text.constData();
    EXPECT_FALSE(text.contains(',')) << "a decimal comma in " << text.constData();
    EXPECT_FALSE(menu->alert());

    // A write that fails shows the alert with the system's reason, and nothing is left behind.
    menu->write(0, DelimitedTable::Format::csv, dir / "missing" / "summary.csv");
    ASSERT_TRUE(menu->alert());
    EXPECT_FALSE(menu->alert()->text().isEmpty());
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(ComparisonPaneTest, ThePaneShowsThatTabHasBroughtTheKeyboardToItAndThePageKeysScrollIt)
{
    compare("anna_chip.csv", "ben_chip.csv");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    window->resize(1080, 640);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // From the last control before the pane, as Tab goes from the header's buttons.
    window->fileList()->table()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(test::accentOnEdges(pane()), 0);
    for (int i = 0; i < 40 && QApplication::focusWidget() != pane(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pane());
    QApplication::processEvents();
    EXPECT_GT(test::accentOnEdges(pane()), 100);
    pane()->verticalScrollBar()->setValue(0);
    QTest::keyClick(pane(), Qt::Key_PageDown);
    EXPECT_GT(pane()->verticalScrollBar()->value(), 0);
    QTest::keyClick(pane(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(test::accentOnEdges(pane()), 0);
}

// A chip file cut in mid-record is compared without its cut record, and its card says so in the window's
// language; the other card says nothing.
TEST_F(ComparisonPaneTest, AFileCutShortIsMarkedInItsCard)
{
    std::string cut = chip(6000);
    cut.resize(cut.size() - 8); // "rs6999,1,12008000,AG" becomes "rs6999,1,120"
    test::writeFile(dir / "data/ben/ben_cut.csv", cut);
    analyzer->load(dir / "data");
    ASSERT_TRUE(
        test::waitUntil([&] { return !analyzer->isLoading() && analyzer->overview().files.size() == fileCount + 1; }));
    EXPECT_TRUE(file("ben_cut.csv").seemsCutOff);
    EXPECT_FALSE(file("ben_chip.csv").seemsCutOff);
    compare("anna_chip.csv", "ben_cut.csv");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    auto* card1 = pane()->findChild<QWidget*>(QStringLiteral("fileCard1"));
    auto* card2 = pane()->findChild<QWidget*>(QStringLiteral("fileCard2"));
    ASSERT_TRUE(card1 && card2);
    EXPECT_FALSE(card1->findChild<QWidget*>(QStringLiteral("fileCutOff")));
    ASSERT_TRUE(card2->findChild<QWidget*>(QStringLiteral("fileCutOff")));
    Localization::shared().setLanguage(AppLanguage::fr);
    card2 = pane()->findChild<QWidget*>(QStringLiteral("fileCard2"));
    EXPECT_EQ(card2->findChild<QWidget*>(QStringLiteral("fileCutOff"))->findChild<kit::Label*>()->text(),
              Localization::t("warning.fileCutOff", AppLanguage::fr));
}

TEST_F(ComparisonPaneTest, TheResultFitsTheWindowAtItsSmallestInEveryLanguage)
{
    // The file list gives up its width first, and a header too long for the line puts its buttons
    // under the title: the pane never scrolls sideways.
    window->resize(window->minimumSize());
    compare("anna_chip.csv", "ben_chip.csv");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    for (const AppLanguage language : allAppLanguages) {
        Localization::shared().setLanguage(language);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const int viewport = pane()->viewport()->width();
        EXPECT_LE(pane()->widget()->minimumSizeHint().width(), viewport) << int(language);
        EXPECT_FALSE(pane()->horizontalScrollBar()->isVisible()) << int(language);
        auto* actions = pane()->findChild<QWidget*>(QStringLiteral("headerActions"));
        ASSERT_TRUE(actions);
        EXPECT_LE(actions->mapTo(pane()->widget(), QPoint(actions->width(), 0)).x(), viewport) << int(language);
    }
}

TEST_F(ComparisonPaneTest, SavesThePDFReportAndForgetsAFailureForTheNextPair)
{
    std::vector<fs::path> revealed;
    kit::setReportRevealer([&](const fs::path& path) { revealed.push_back(path); });
    compare("anna_chip.csv", "ben_chip.csv");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    ASSERT_TRUE(pane()->pdfButton());
    EXPECT_EQ(pane()->pdfButton()->text(), t("pdf.save"));

    pane()->writePDF(dir / "missing" / "report.pdf");
    ASSERT_TRUE(pane()->pdfError());
    EXPECT_TRUE(pane()->findChild<QWidget*>(QStringLiteral("pdfError")));
    EXPECT_TRUE(revealed.empty());

    // A later good export removes the message and shows the file.
    pane()->writePDF(dir / "report.pdf");
    EXPECT_FALSE(pane()->pdfError());
    EXPECT_FALSE(pane()->findChild<QWidget*>(QStringLiteral("pdfError")));
    EXPECT_TRUE(test::readFile(dir / "report.pdf").startsWith("%PDF-"));
    ASSERT_EQ(revealed.size(), 1u);
    EXPECT_EQ(revealed[0], dir / "report.pdf");

    // A failure and an open chooser belong to their pair: choosing another file 2 drops both.
    pane()->writePDF(dir / "missing" / "report.pdf");
    ASSERT_TRUE(pane()->pdfError());
    pane()->savePDF();
    const QPointer<QFileDialog> chooser = pane()->pdfChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->selectedFiles().value(0).section(u'/', -1), QStringLiteral("Sorvid-Vergleich.pdf"));
    analyzer->chooseComparisonTarget(file("ben.vcf"));
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() != ComparisonView::Status::running; }));
    EXPECT_FALSE(chooser);
    EXPECT_FALSE(pane()->pdfError());
    EXPECT_FALSE(pane()->findChild<QWidget*>(QStringLiteral("pdfError")));
    kit::setReportRevealer([](const fs::path&) {});
}

TEST_F(ComparisonPaneTest, TwoVariantOnlyVCFsAreRefused)
{
    compare("anna.vcf", "ben.vcf");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::failed; }));
    EXPECT_EQ(textOf("compareError"), QStringLiteral("Invalid file format: These files cannot be compared."));
    EXPECT_FALSE(pane()->exportMenu());
    EXPECT_FALSE(pane()->resultView());
}

TEST_F(ComparisonPaneTest, ShowsChoosingRunningAndEndsWhereItStarted)
{
    std::atomic<bool> release{false};
    analyzer->setComparer([&](const DNAFileSummary&, const DNAFileSummary&, const ProgressFn& progress) {
        progress(0.999);
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        throw FileStreamingError::cannotOpenFile();
        return FileComparisonResult(AutosomalComparison());
    });
    clickFile("anna_chip.csv");
    window->toggleComparison();
    ASSERT_TRUE(pane());
    // The other chip file and the two autosomal VCFs are compatible; the regions and the base are not.
    EXPECT_EQ(textOf("chooseText"), formatText(t("compare.choose"), {3}));
    EXPECT_FALSE(window->detailPane()->detailView()->isVisible());

    // A click on an incompatible row changes nothing.
    clickFile("ben.bed");
    EXPECT_FALSE(analyzer->compareTarget());

    clickFile("ben_chip.csv");
    ASSERT_TRUE(test::waitUntil([&] { return textOf("percent") == QStringLiteral("99 %"); }));
    EXPECT_EQ(pane()->shownStatus(), ComparisonView::Status::running);
    EXPECT_FALSE(pane()->exportMenu());
    release = true;
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::failed; }));
    EXPECT_EQ(textOf("compareError"), QStringLiteral("The file could not be opened"));

    pane()->findChild<QPushButton*>(QStringLiteral("endComparison"))->click();
    EXPECT_FALSE(analyzer->isCompareMode());
    EXPECT_FALSE(pane());
    ASSERT_TRUE(window->detailPane()->detailView());
    EXPECT_TRUE(window->detailPane()->detailView()->isVisible());
}

TEST_F(ComparisonPaneTest, TheFileListNumbersDimsAndHighlightsTheRowsOfThePair)
{
    Localization::shared().setLanguage(AppLanguage::en);
    const DNAFileSummary base = file("anna_chip.csv");
    const DNAFileSummary other = file("ben_chip.csv");
    const DNAFileSummary regions = file("ben.bed");
    clickFile("anna_chip.csv");
    EXPECT_EQ(FileListPane::highlightedURL(*analyzer), base.url);
    EXPECT_EQ(FileListPane::clickOutcome(*analyzer, regions.url), FileListPane::Click::select);
    EXPECT_EQ(FileTable::rowOpacity(*analyzer, regions), 1.0);
    EXPECT_FALSE(FileTable::rowHelp(*analyzer, regions));
    EXPECT_FALSE(FileTable::compareNumber(*analyzer, base));

    window->toggleComparison();
    struct Row {
        const DNAFileSummary& file;
        FileListPane::Click click;
        std::optional<int> number;
        double opacity;
        std::optional<QString> help;
    };
    const Row rows[] = {
        {base, FileListPane::Click::ignore, 1, 1.0, std::nullopt},
        {other, FileListPane::Click::chooseTarget, std::nullopt, 1.0, t("compare.row.compatible")},
        {regions, FileListPane::Click::refuse, std::nullopt, FileTable::dimmedOpacity, t("compare.row.incompatible")},
    };
    for (const Row& row : rows) {
        const std::string name = row.file.name.toStdString();
        EXPECT_EQ(FileListPane::clickOutcome(*analyzer, row.file.url), row.click) << name;
        EXPECT_EQ(FileTable::compareNumber(*analyzer, row.file), row.number) << name;
        EXPECT_EQ(FileTable::rowOpacity(*analyzer, row.file), row.opacity) << name;
        EXPECT_EQ(FileTable::rowHelp(*analyzer, row.file), row.help) << name;
    }
    EXPECT_EQ(FileListPane::clickOutcome(*analyzer, dir / "data/unlisted.csv"), FileListPane::Click::ignore);
    EXPECT_EQ(FileListPane::highlightedURL(*analyzer), base.url);

    clickFile("ben_chip.csv");
    EXPECT_EQ(FileTable::compareNumber(*analyzer, other), 2);
    EXPECT_EQ(FileListPane::highlightedURL(*analyzer), other.url);
}

TEST_F(ComparisonPaneTest, RegionsMtDNAAndYSTRShowTheirOwnViewsAndTables)
{
    SORVID_REQUIRE_MT_DATA();
    compare("anna.bed", "ben.bed");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    auto* regions = qobject_cast<RegionComparisonView*>(pane()->resultView());
    ASSERT_TRUE(regions);
    EXPECT_EQ(regions->result(), (RegionComparison{200, 100, 50}));
    EXPECT_EQ(textOf("chooseText"), QStringLiteral("<none>"));
    // Regions have a summary and no details.
    ExportMenu* menu = pane()->exportMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->tables().size(), 1u);
    EXPECT_EQ(menu->tables()[0].key, "export.summary");
    const fs::path saved = dir / "regions.tsv";
    menu->write(0, DelimitedTable::Format::tsv, saved);
    const QByteArray summary = test::readFile(saved);
    EXPECT_TRUE(summary.contains("\tintersection_bp\t50\r\n")) << summary.constData();
    EXPECT_TRUE(summary.contains("\tjaccard\t0.200000\r\n")) << summary.constData();
    pane()->findChild<QPushButton*>(QStringLiteral("endComparison"))->click();

    compare("anna_mtDNA.fasta", "ben_mtDNA.fasta");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; },
                                std::chrono::seconds(60)));
    auto* mt = qobject_cast<MtComparisonView*>(pane()->resultView());
    ASSERT_TRUE(mt);
    EXPECT_EQ(mt->result().geneticDistance, 1);
    ASSERT_EQ(pane()->exportMenu()->tables().size(), 2u);
    EXPECT_EQ(pane()->exportMenu()->tables()[1].key, "export.details");
    const DelimitedTable& details = pane()->exportMenu()->tables()[1].table;
    ASSERT_EQ(details.rows.size(), 1u);
    EXPECT_EQ(details.rows[0].mid(8, 1), QStringList{QStringLiteral("only_b")});
    EXPECT_TRUE(details.rows[0][9].startsWith(QStringLiteral("263")));
    pane()->findChild<QPushButton*>(QStringLiteral("endComparison"))->click();

    compare("anna_Y-STR.csv", "ben_Y-STR.csv");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    auto* ystr = qobject_cast<YSTRComparisonView*>(pane()->resultView());
    ASSERT_TRUE(ystr);
    ASSERT_EQ(ystr->cards().size(), 1u);
    EXPECT_EQ(ystr->result().entries.front().distance, 1);
    const DelimitedTable& steps = pane()->exportMenu()->tables()[1].table;
    ASSERT_EQ(steps.rows.size(), 1u);
    EXPECT_EQ(steps.rows[0].mid(8), (QStringList{QStringLiteral("Ben"), QStringLiteral("DYS390"), QStringLiteral("24"),
                                                 QStringLiteral("25"), QStringLiteral("1")}));
}

TEST_F(ComparisonPaneTest, AnExportAlertAndChooserCloseWhenThePairChanges)
{
    compare("anna.bed", "ben.bed");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    ExportMenu* menu = pane()->exportMenu();
    menu->write(0, DelimitedTable::Format::csv, dir / "missing" / "summary.csv");
    const QPointer<QMessageBox> alert = menu->alert();
    ASSERT_TRUE(alert);
    menu->save(0, DelimitedTable::Format::csv);
    const QPointer<QFileDialog> chooser = menu->chooser();
    ASSERT_TRUE(chooser);

    analyzer->chooseComparisonTarget(file("ben_second.bed"));
    ASSERT_TRUE(test::waitUntil([&] {
        auto* view = qobject_cast<RegionComparisonView*>(pane()->resultView());
        return view && view->result().intersection == 0;
    }));
    EXPECT_FALSE(alert);
    EXPECT_FALSE(chooser);
    ASSERT_TRUE(pane()->exportMenu());
    EXPECT_FALSE(pane()->exportMenu()->alert());
    EXPECT_FALSE(window->findChild<QMessageBox*>(QStringLiteral("exportAlert")));
}

// An export never lands in the data folder: the alert says why, and the kit it was aimed at stays.
TEST_F(ComparisonPaneTest, AnExportIntoTheDataFolderIsRefused)
{
    compare("anna.bed", "ben.bed");
    ASSERT_TRUE(test::waitUntil([&] { return pane()->shownStatus() == ComparisonView::Status::done; }));
    const QByteArray kit = test::readFile(dir / "data/ben/ben.bed");
    ExportMenu* menu = pane()->exportMenu();
    menu->write(0, DelimitedTable::Format::tsv, dir / "data/ben/ben.bed");
    ASSERT_TRUE(menu->alert());
    EXPECT_EQ(menu->alert()->text(), localizedFailure(ChosenTarget::insideDataFolderMessage()));
    EXPECT_EQ(test::readFile(dir / "data/ben/ben.bed"), kit);
    menu->write(0, DelimitedTable::Format::tsv, dir / "summary.tsv");
    EXPECT_TRUE(fs::exists(dir / "summary.tsv"));
}

TEST(ComparisonPaneTexts, DetailLine)
{
    DNAFileSummary file;
    EXPECT_EQ(ComparisonView::detailLine(file), QString());
    file.owner = QStringLiteral("mother");
    file.provenance.provider = QStringLiteral("23andMe");
    EXPECT_EQ(ComparisonView::detailLine(file), QStringLiteral("mother \u00b7 23andMe"));
}
