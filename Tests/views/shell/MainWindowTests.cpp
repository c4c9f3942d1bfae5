// The main window clicked through offscreen: listing and sorting, selection, loading with progress and
// cancel, the drop of a folder together with files, menus and shortcuts, the language, and names from
// files shown literally.

#include "engine/content/Localization.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/MedicalAccess.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/detail/DetailRules.h"
#include "state/update/FakeUpdateBackend.h"
#include "state/update/UpdateController.h"
#include "support/FileDialogs.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "views/detail/GenomicDetailView.h"
#include "views/detail/VariantBrowser.h"
#include "views/detail/VariantInspector.h"
#include "views/kit/AppWindows.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Theme.h"
#include "views/kit/Windows.h"
#include "views/shell/DetailPane.h"
#include "views/shell/FileListPane.h"
#include "views/shell/FileTableModel.h"
#include "views/shell/ImportDialog.h"
#include "views/shell/ImportSorting.h"
#include "views/shell/LanguageSelector.h"
#include "views/shell/MainWindow.h"
#include "views/shell/SorvidApplication.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace sorvid;

namespace {

/// Records which launcher ran.
class RecordingWindows : public kit::Windows {
public:
    void about() override { calls << QStringLiteral("about"); }
    void help() override { calls << QStringLiteral("help"); }
    void settings(DNAFileAnalyzer&) override { calls << QStringLiteral("settings"); }
    void onboarding() override { calls << QStringLiteral("onboarding"); }
    void pileup(const PileupRequest&) override { calls << QStringLiteral("pileup"); }
    void medical(DNAFileAnalyzer&) override { calls << QStringLiteral("medical"); }
    void referenceData() override { calls << QStringLiteral("refdata"); }
    void multiComparison(DNAFileAnalyzer&) override { calls << QStringLiteral("multi"); }
    void phasing(DNAFileAnalyzer&) override { calls << QStringLiteral("phasing"); }
    void chromosomeMap(DNAFileAnalyzer&) override { calls << QStringLiteral("painter"); }
    void search(DNAFileAnalyzer&) override { calls << QStringLiteral("search"); }
    void privacy(DNAFileAnalyzer&) override { calls << QStringLiteral("privacy"); }
    void updates() override { calls << QStringLiteral("updates"); }
    void persons(DNAFileAnalyzer&) override { calls << QStringLiteral("persons"); }
    void uploadExport(const DNAFileSummary&) override { calls << QStringLiteral("upload"); }
    QStringList calls;
};

std::string chip(int markers)
{
    std::string text = "rsid,chromosome,position,genotype\n";
    for (int i = 0; i < markers; ++i)
        text += "rs" + std::to_string(1000 + i) + ",1," + std::to_string(10000 + 37 * i) + ",AG\n";
    return text;
}

/// A reader that stops at 30 % until the read is cancelled or released.
class HeldReader : public DNAContentReader {
public:
    LoadedContent read(const std::filesystem::path& file, const ProgressFn& progress,
                       const CancelCheck& isCancelled) const override
    {
        progress(0.3);
        while (!isCancelled() && !released)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!released)
            throw FileStreamingError::cancelled();
        return contentReaderFor(file).read(file, progress, isCancelled);
    }
    mutable std::atomic<bool> released{false};
};

/// A reader that finds the file damaged, as the engine words it.
class DamagedReader : public DNAContentReader {
public:
    LoadedContent read(const std::filesystem::path&, const ProgressFn&, const CancelCheck&) const override
    {
        throw FileStreamingError::invalidFormat(QStringLiteral("Zeile 3"));
    }
};

class MainWindowTest : public test::MainWindowFixture<RecordingWindows> {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        test::writeFile(dir / "data/Zoe/AncestryDNA_Zoe.txt", chip(40));
        test::writeFile(dir / "data/anna/genome_10.csv", chip(30));
        test::writeFile(dir / "data/anna/genome_9.csv", chip(20));
        test::writeFile(dir / "data/anna/<b>x&y.csv", chip(10));
        open(4);
    }
    kit::SortableTable* table() { return window->fileList()->table(); }
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < table()->model()->rowCount(); ++r)
            texts << table()->model()->index(r, c).data().toString();
        return texts;
    }
    void clickRow(int row)
    {
        const QRect cell = table()->visualRect(table()->model()->index(row, FileTable::file));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
};

TEST_F(MainWindowTest, ListsByPersonThenNameAndSortsByHeader)
{
    // Person first (letter case ignored), names in natural order within a person.
    EXPECT_EQ(column(FileTable::file),
              (QStringList{QStringLiteral("<b>x&y.csv"), QStringLiteral("genome_9.csv"),
                           QStringLiteral("genome_10.csv"), QStringLiteral("AncestryDNA_Zoe.txt")}));
    QHeaderView* header = table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(FileTable::size) + 5, header->height() / 2));
    EXPECT_EQ(column(FileTable::file).first(), QStringLiteral("<b>x&y.csv"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(FileTable::size) + 5, header->height() / 2));
    EXPECT_EQ(column(FileTable::file).first(), QStringLiteral("AncestryDNA_Zoe.txt"));
    EXPECT_EQ(column(FileTable::person).last(), QStringLiteral("anna"));
}

TEST_F(MainWindowTest, NamesFromFilesShowLiterallyInTableHeaderAndToolTip)
{
    const int row = int(column(FileTable::file).indexOf(QStringLiteral("<b>x&y.csv")));
    ASSERT_GE(row, 0);
    clickRow(row);
    ASSERT_TRUE(analyzer->selected());
    EXPECT_EQ(analyzer->selected()->name, QStringLiteral("<b>x&y.csv"));
    auto* name = window->detailPane()->findChild<kit::Label*>(QStringLiteral("fileName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), QStringLiteral("<b>x&y.csv"));
    // Tool tips read as rich text, so the name must arrive escaped.
    const QString tip = table()->model()->index(row, FileTable::file).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(tip, QStringLiteral("<qt>anna/&lt;b&gt;x&amp;y.csv</qt>"));
    EXPECT_EQ(name->toolTip(), QStringLiteral("<qt>&lt;b&gt;x&amp;y.csv</qt>"));

    // In compare mode the person's and the file's cells, which a narrow column shortens, keep their whole
    // text in the tip before what the row offers.
    ASSERT_TRUE(analyzer->startComparison(*analyzer->selected()));
    const int other = row == 0 ? 1 : 0;
    for (const auto cell : {FileTable::person, FileTable::file}) {
        const QModelIndex index = table()->model()->index(other, cell);
        const QString plain = QTextDocumentFragment::fromHtml(index.data(Qt::ToolTipRole).toString()).toPlainText();
        EXPECT_TRUE(plain.contains(index.data().toString())) << plain.toStdString();
        EXPECT_TRUE(plain.contains(t("compare.row.incompatible")) || plain.contains(t("compare.row.compatible")))
            << plain.toStdString();
    }
}

TEST_F(MainWindowTest, SelectingReadsNothingAndTheLoadButtonLoadsWithProgressAndCancel)
{
    auto reader = std::make_shared<HeldReader>();
    analyzer->setReaderChoice([reader](const std::filesystem::path&) -> const DNAContentReader& { return *reader; });
    clickRow(1);
    ASSERT_TRUE(analyzer->selected());
    EXPECT_EQ(analyzer->selected()->name, QStringLiteral("genome_9.csv"));
    EXPECT_FALSE(analyzer->isLoadingFile());
    GenomicDetailView* detail = window->detailPane()->detailView();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->file().url, analyzer->selected()->url);
    EXPECT_EQ(detail->loadSlot(), GenomicDetailView::LoadSlot::prompt);

    QTest::mouseClick(button("loadFile"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return analyzer->loadingProgress() >= 0.3; }));
    EXPECT_EQ(detail->loadSlot(), GenomicDetailView::LoadSlot::loading);
    QTest::mouseClick(button("cancelLoad"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return detail->loadSlot() == GenomicDetailView::LoadSlot::error; }));
    auto* error = window->detailPane()->findChild<kit::Label*>(QStringLiteral("loadError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), t("cancelled"));

    reader->released = true;
    QTest::mouseClick(button("retryLoad"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return detail->loadSlot() == GenomicDetailView::LoadSlot::content; }));
    EXPECT_EQ(analyzer->loadedContent()->summary().totalRecords, 20);
    ASSERT_NE(detail->summaryCard(), nullptr);

    // Another row hands its file to the view that is shown; the new file is not read.
    clickRow(2);
    EXPECT_EQ(window->detailPane()->detailView(), detail);
    EXPECT_EQ(detail->file().name, QStringLiteral("genome_10.csv"));
    EXPECT_EQ(detail->loadSlot(), GenomicDetailView::LoadSlot::prompt);
}

TEST_F(MainWindowTest, DroppedFolderIsScannedAndFilesDroppedWithItAreListedAfterIt)
{
    test::writeFile(dir / "other/Ben/genome_Ben.csv", chip(12));
    test::writeFile(dir / "loose/extra.csv", chip(11));
    QMimeData mime;
    mime.setUrls({QUrl(QStringLiteral("https://example.org/x.csv")),
                  QUrl::fromLocalFile(QString::fromStdString((dir / "loose/extra.csv").string())),
                  QUrl::fromLocalFile(QString::fromStdString((dir / "other").string())),
                  QUrl::fromLocalFile(QString::fromStdString((dir / "data").string()))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(window->isDropHighlighted());
    // The highlight covers the whole window also when the window is resized during the drag.
    auto* highlight = window->findChild<QWidget*>(QStringLiteral("dropHighlight"));
    ASSERT_NE(highlight, nullptr);
    window->resize(window->size() + QSize(120, 90));
    EXPECT_EQ(highlight->geometry(), window->rect());
    window->resize(window->minimumSize());
    EXPECT_EQ(highlight->geometry(), window->rect());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(window->isDropHighlighted());
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer->isLoading() && !analyzer->isAddingFiles(); }));
    // The first folder became the data folder; the second folder and the web address were ignored.
    EXPECT_EQ(analyzer->dataDirectory(), dir / "other");
    EXPECT_EQ(column(FileTable::file), (QStringList{QStringLiteral("genome_Ben.csv"), QStringLiteral("extra.csv")}));

    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/x.csv"))});
    QDropEvent ignored(QPointF(50, 50), Qt::CopyAction, &web, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &ignored);
    EXPECT_FALSE(ignored.isAccepted());
}

TEST_F(MainWindowTest, MenusToolbarAndShortcutsOpenTheirWindows)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_F1);
    window->action(QStringLiteral("menu.about"))->trigger();
    window->action(QStringLiteral("about"))->trigger();
    window->action(QStringLiteral("help"))->trigger();
    window->action(QStringLiteral("settings"))->trigger();
    window->action(QStringLiteral("refdata"))->trigger();
    window->action(QStringLiteral("multi"))->trigger();
    window->action(QStringLiteral("phasing"))->trigger();
    window->action(QStringLiteral("persons"))->trigger();
    window->action(QStringLiteral("search"))->trigger();
    window->action(QStringLiteral("privacy"))->trigger();
    EXPECT_EQ(windows.calls,
              (QStringList{QStringLiteral("settings"), QStringLiteral("help"), QStringLiteral("about"),
                           QStringLiteral("about"), QStringLiteral("help"), QStringLiteral("settings"),
                           QStringLiteral("refdata"), QStringLiteral("multi"), QStringLiteral("phasing"),
                           QStringLiteral("persons"), QStringLiteral("search"), QStringLiteral("privacy")}));
    EXPECT_EQ(window->action(QStringLiteral("menu.settings"))->text(), t("settings.title") + QStringLiteral("\u2026"));
    EXPECT_EQ(window->action(QStringLiteral("menu.help"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Question));

    // Refresh scans the data folder again; the chooser hands its folder on.
    window->setChooser([&](QWidget*) {
        return QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString((dir / "data/anna").string()))};
    });
    window->action(QStringLiteral("open"))->trigger();
    ASSERT_TRUE(
        test::waitUntil([&] { return !analyzer->isLoading() && analyzer->dataDirectory() == dir / "data/anna"; }));
    EXPECT_EQ(analyzer->overview().files.size(), 3u);
}

TEST_F(MainWindowTest, TheOpenButtonsChooserStartsInTheDataFolderShown)
{
    // The working directory of the process is somewhere else: the chooser must not start there.
    ASSERT_NE(std::filesystem::current_path(), data());
    const QString startedIn =
        test::folderTheChooserOpensIn<ImportDialog>([&] { window->action(QStringLiteral("open"))->trigger(); });
    EXPECT_EQ(startedIn, QString::fromStdString(data().string()));
    EXPECT_EQ(analyzer->dataDirectory(), data()); // cancelled: the folder stays
}

TEST_F(MainWindowTest, EveryToolbarButtonAndMenuItemOpensItsOwnWindow)
{
    // Every item of the toolbar and the menus, with the launcher it calls; an item that opens no window
    // maps to nothing. An item missing here, or one that calls another launcher, fails the test.
    Settings::shared().setValue(MedicalAccess::enabledKey, true);
    Settings::shared().setValue(MedicalAccess::disclaimerAcceptedKey, true);
    const std::map<QString, QString> launchers{
        {QStringLiteral("about"), QStringLiteral("about")},
        {QStringLiteral("open"), {}},
        {QStringLiteral("refresh"), {}},
        {QStringLiteral("compare"), {}},
        {QStringLiteral("multi"), QStringLiteral("multi")},
        {QStringLiteral("search"), QStringLiteral("search")},
        {QStringLiteral("persons"), QStringLiteral("persons")},
        {QStringLiteral("painter"), QStringLiteral("painter")},
        {QStringLiteral("phasing"), QStringLiteral("phasing")},
        {QStringLiteral("refdata"), QStringLiteral("refdata")},
        {QStringLiteral("privacy"), QStringLiteral("privacy")},
        {QStringLiteral("medical"), QStringLiteral("medical")},
        {QStringLiteral("help"), QStringLiteral("help")},
        {QStringLiteral("settings"), QStringLiteral("settings")},
        {QStringLiteral("menu.about"), QStringLiteral("about")},
        {QStringLiteral("menu.settings"), QStringLiteral("settings")},
        {QStringLiteral("menu.help"), QStringLiteral("help")},
        {QStringLiteral("menu.quit"), {}},
    };
    // The check for updates runs first; its test has an update controller of its own.
    const QStringList checkedElsewhere{QStringLiteral("updates"), QStringLiteral("menu.updates")};

    QList<QAction*> items;
    for (QAction* action : window->toolbar()->actions())
        if (!action->isSeparator() && !qobject_cast<QWidgetAction*>(action))
            items << action;
    for (QAction* entry : window->menuBar()->actions())
        for (QAction* action : entry->menu()->actions())
            if (!action->isSeparator())
                items << action;
    QStringList walked;
    for (QAction* action : items) {
        const QString name = action->objectName();
        walked << name;
        if (checkedElsewhere.contains(name))
            continue;
        const auto launcher = launchers.find(name);
        ASSERT_NE(launcher, launchers.end()) << "an item without its window: " << name.toStdString();
        if (launcher->second.isEmpty())
            continue;
        EXPECT_TRUE(action->isVisible() && action->isEnabled()) << name.toStdString();
        windows.calls.clear();
        action->trigger();
        EXPECT_EQ(windows.calls, QStringList{launcher->second}) << name.toStdString();
    }
    // Nothing in the table has gone missing from the window either.
    for (const auto& [name, launcher] : launchers)
        EXPECT_TRUE(walked.contains(name)) << name.toStdString();
    Settings::shared().setValue(MedicalAccess::enabledKey, false);
    Settings::shared().setValue(MedicalAccess::disclaimerAcceptedKey, false);
}

TEST_F(MainWindowTest, AFailureOnScreenFollowsAChangeOfLanguage)
{
    static const DamagedReader reader;
    analyzer->setReaderChoice([](const std::filesystem::path&) -> const DNAContentReader& { return reader; });
    clickRow(1);
    QTest::mouseClick(button("loadFile"), Qt::LeftButton);
    GenomicDetailView* detail = window->detailPane()->detailView();
    ASSERT_TRUE(test::waitUntil([&] { return detail->loadSlot() == GenomicDetailView::LoadSlot::error; }));
    auto* error = window->detailPane()->findChild<kit::Label*>(QStringLiteral("loadError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("Invalid file format: Zeile 3"));

    // The flags of the toolbar change the language while the failure stays on screen.
    auto* selector = window->findChild<LanguageSelector*>();
    ASSERT_NE(selector, nullptr);
    QTest::mouseClick(selector->tile(AppLanguage::fr), Qt::LeftButton);
    EXPECT_EQ(error->text(), QStringLiteral("Format de fichier non valide\u00a0: Zeile 3"));
    QTest::mouseClick(selector->tile(AppLanguage::de), Qt::LeftButton);
    EXPECT_EQ(error->text(), QStringLiteral("Ungültiges Dateiformat: Zeile 3"));
    analyzer->setReaderChoice(
        [](const std::filesystem::path& p) -> const DNAContentReader& { return contentReaderFor(p); });
}

TEST_F(MainWindowTest, PersonsSortByTheLanguageWithNumbersByValue)
{
    for (const char* person : {"ärmel", "Émile", "Öhlers", "kit 10", "kit 9"})
        test::writeFile(data() / person / "genome.csv", chip(5));
    window.reset();
    open(9);
    QStringList persons = column(FileTable::person);
    persons.removeDuplicates();
    // Code-point order gave anna, kit 10, kit 9, Zoe, ärmel, Émile, Öhlers.
    EXPECT_EQ(persons, (QStringList{QStringLiteral("anna"), QStringLiteral("ärmel"), QStringLiteral("Émile"),
                                    QStringLiteral("kit 9"), QStringLiteral("kit 10"), QStringLiteral("Öhlers"),
                                    QStringLiteral("Zoe")}));
}

TEST_F(MainWindowTest, ChangingTheLanguageRelabelsTheWindowAndRetitlesSecondaryWindows)
{
    kit::AppWindows::show(QStringLiteral("help"), "help.title", {}, QSize(300, 200), {}, [] { return new QWidget; });
    kit::AppWindows::show(QStringLiteral("about"), "about", QStringLiteral("x"), QSize(300, 200), {},
                          [] { return new QWidget; });
    Localization::shared().setLanguage(AppLanguage::de);
    const auto german = [](const char* key) { return Localization::t(key, AppLanguage::de); };
    EXPECT_EQ(table()->model()->headerData(FileTable::file, Qt::Horizontal).toString(), german("file"));
    EXPECT_EQ(window->action(QStringLiteral("open"))->text(), kit::literalButtonText(german("open")));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("quit-sorvid-nucleora"))->text(),
              kit::literalButtonText(german("app.quit")));
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("help"))->windowTitle(), german("help.title"));
    EXPECT_EQ(kit::AppWindows::window(QStringLiteral("about"))->windowTitle(),
              german("about") + QStringLiteral(" \u2013 x"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sorvid Nucleora"));
    kit::AppWindows::close(QStringLiteral("help"));
    kit::AppWindows::close(QStringLiteral("about"));
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST_F(MainWindowTest, TheToolbarKeepsEveryButtonInViewAtEveryWidthAndLanguage)
{
    // Titles give way to symbols when they do not all fit; no button goes behind an overflow menu.
    Settings::shared().setValue(MedicalAccess::enabledKey, true);
    Settings::shared().setValue(MedicalAccess::disclaimerAcceptedKey, true);
    QToolBar* bar = window->toolbar();
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::fr, AppLanguage::nl})
        for (const int width : {1080, 1280, 1600, 2600}) {
            Localization::shared().setLanguage(language);
            window->resize(width, 800);
            QApplication::processEvents();
            bar->layout()->activate();
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(rawValue(language)).arg(width).toStdString());
            const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_TRUE(!overflow || !overflow->isVisible());
            for (QAction* action : bar->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QWidget* button = bar->widgetForAction(action);
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(button->isVisible()) << action->objectName().toStdString();
                EXPECT_TRUE(bar->rect().contains(button->geometry())) << action->objectName().toStdString();
            }
        }
    // A wide window has room for the titles too.
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    Localization::shared().setLanguage(AppLanguage::en);
    Settings::shared().setValue(MedicalAccess::enabledKey, false);
    Settings::shared().setValue(MedicalAccess::disclaimerAcceptedKey, false);
}

TEST(MainWindowStart, FirstAppearanceLoadsTheDataFolderAndOpensTheTourUntilItIsDone)
{
    test::TempDir dir;
    RecordingWindows windows;
    kit::Windows::install(&windows);
    qputenv("SORVID_DATA_DIRECTORY", QByteArray(dir.path().c_str()));
    for (const bool done : {false, true}) {
        Settings::shared().setValue(QStringLiteral("sorvid_onboarding_done"), done);
        windows.calls.clear();
        DNAFileAnalyzer analyzer(Settings::shared());
        MainWindow window(analyzer);
        window.show();
        window.hide();
        window.show();
        EXPECT_EQ(windows.calls, done ? QStringList{} : QStringList{QStringLiteral("onboarding")});
        ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading(); }));
        EXPECT_EQ(analyzer.dataDirectory(), dir.path());
        // An empty folder shows the empty state over the table, whose button opens the chooser.
        EXPECT_TRUE(window.fileList()->emptyState()->isVisible());
        EXPECT_EQ(window.detailPane()->detailView(), nullptr);
        ASSERT_NE(window.detailPane()->prompt(), nullptr);
        EXPECT_TRUE(window.detailPane()->prompt()->isVisible());
    }
    qunsetenv("SORVID_DATA_DIRECTORY");
    kit::Windows::install(nullptr);
}

TEST(MainWindowStart, TheUpdateWindowOpensWhenTheControllerAsksAlsoBeforeTheFirstAppearance)
{
    test::TempDir dir;
    RecordingWindows windows;
    kit::Windows::install(&windows);
    qputenv("SORVID_DATA_DIRECTORY", QByteArray(dir.path().c_str()));
    Settings::shared().setValue(QStringLiteral("sorvid_onboarding_done"), true);
    test::FakeUpdateBackend backend;
    backend.status = InstallStatus{true, QStringLiteral("Updated."), QStringLiteral("1.0.0")};
    backend.holdCheck = true;
    UpdateController controller(backend, [] {});
    controller.handleLaunch();
    DNAFileAnalyzer analyzer(Settings::shared());
    MainWindow window(analyzer, controller);
    window.show();
    EXPECT_EQ(windows.calls, QStringList{QStringLiteral("updates")});

    // A request while the window is shown opens it too; the menu command and the toolbar check first (a
    // check that cannot start still opens the window).
    windows.calls.clear();
    controller.setShowSheet(false);
    controller.setShowSheet(true);
    window.action(QStringLiteral("menu.updates"))->trigger();
    window.action(QStringLiteral("updates"))->trigger();
    EXPECT_EQ(windows.calls, QStringList(3, QStringLiteral("updates")));
    EXPECT_EQ(window.action(QStringLiteral("menu.updates"))->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
    EXPECT_EQ(window.action(QStringLiteral("menu.updates"))->text(), kit::literalButtonText(t("checkUpdates")));
    EXPECT_EQ(backend.checks, 1);
    backend.holdCheck = false;
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isChecking() && !analyzer.isLoading(); }));
    qunsetenv("SORVID_DATA_DIRECTORY");
    kit::Windows::install(nullptr);
}

TEST(Application, QuitsAtOnceWhileAFileIsBeingRead)
{
    test::TempDir dir;
    test::writeFile(dir / "Anna/genome.csv", chip(10));
    Settings::shared().setValue(QStringLiteral("sorvid_onboarding_done"), true);
    qputenv("SORVID_DATA_DIRECTORY", QByteArray(dir.path().c_str()));
    auto reader = std::make_shared<HeldReader>();
    SorvidNucleoraApp app;
    app.analyzer().setReaderChoice(
        [reader](const std::filesystem::path&) -> const DNAContentReader& { return *reader; });
    app.showMainWindow();
    ASSERT_TRUE(test::waitUntil([&] { return app.analyzer().selected().has_value(); }));
    app.analyzer().loadFile(*app.analyzer().selected());
    ASSERT_TRUE(test::waitUntil([&] { return app.analyzer().loadingProgress() >= 0.3; }));
    // The read is never released: shutDown returns only because it cancels the read and the pool drains.
    app.shutDown();
    EXPECT_FALSE(reader->released);
    qunsetenv("SORVID_DATA_DIRECTORY");
}

TEST(Application, QtsOwnTextsFollowTheLanguage)
{
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "this system has no translations of Qt's own texts";
    test::TempDir dir;
    Settings::shared().setValue(QStringLiteral("sorvid_onboarding_done"), true);
    qputenv("SORVID_DATA_DIRECTORY", QByteArray(dir.path().c_str()));
    Localization::shared().setLanguage(AppLanguage::en);
    {
        SorvidNucleoraApp app;
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
        Localization::shared().setLanguage(AppLanguage::de);
        EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
        Localization::shared().setLanguage(AppLanguage::fr);
        EXPECT_EQ(cancel(), QStringLiteral("Annuler"));
        Localization::shared().setLanguage(AppLanguage::en);
        EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
        app.shutDown();
    }
    qunsetenv("SORVID_DATA_DIRECTORY");
}

TEST_F(MainWindowTest, TheFrameSurvivesARestartAndFitsTheScreen)
{
    // The offscreen screen is narrower than the window's minimum width, so only the height is free.
    window->resize(window->width(), 700);
    window->close();
    EXPECT_TRUE(Settings::shared().contains(QStringLiteral("SorvidWindow.main")));
    MainWindow again(*analyzer);
    EXPECT_EQ(again.height(), 700);

    // A frame remembered on a larger screen is fitted to this one.
    window->setGeometry(QRect(40, 50, 1200, 700));
    window->move(50000, 50000);
    window->close();
    MainWindow moved(*analyzer);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(moved.geometry().topLeft())) << moved.geometry().x();
}

TEST(FileTable, CellTextsAndHints)
{
    DNAFileSummary file;
    file.name = QStringLiteral("kit.csv");
    EXPECT_EQ(FileTable::personText(file), QStringLiteral("\u2014"));
    EXPECT_EQ(FileTable::providerText(file), QStringLiteral("\u2014"));
    EXPECT_EQ(FileTable::providerHint(file), QString());
    EXPECT_EQ(DetailRules::relativeName(file), QStringLiteral("kit.csv"));
    file.relativeFolder = QStringLiteral("Anna/2023");
    file.owner = QStringLiteral("Anna");
    file.provenance.provider = QStringLiteral("FamilyTreeDNA (FTDNA)");
    file.provenance.kitNumber = QStringLiteral("B100");
    EXPECT_EQ(FileTable::providerText(file), QStringLiteral("FTDNA"));
    EXPECT_EQ(FileTable::providerHint(file), QStringLiteral("FamilyTreeDNA (FTDNA) \u00b7 Kit B100"));
    EXPECT_EQ(DetailRules::relativeName(file), QStringLiteral("Anna/2023/kit.csv"));
    EXPECT_EQ(DetailRules::folderOrOwner(file), QStringLiteral("Anna/2023"));

    // The type column: the kind's code, a translated name for a segment list, a dash for an unknown file.
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(FileTable::typeText(file), QStringLiteral("\u2014"));
    file.name = QStringLiteral("Chromosome_Browser_Anna.csv");
    EXPECT_EQ(FileTable::typeText(file), t("type.segments"));
    file.kind = DNAFileKind::autosomal;
    EXPECT_EQ(FileTable::typeText(file), QStringLiteral("atDNA"));

    const std::pair<std::int64_t, const char*> sizes[] = {{999, "999 B"},        {1000, "1 KB"},
                                                          {17'400, "17 KB"},     {999'499, "999 KB"},
                                                          {2'660'000, "2.7 MB"}, {2'600'000'000, "2.60 GB"}};
    // Sizes follow the window's language, whatever the system's locale.
    Localization::shared().setLanguage(AppLanguage::en);
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(DetailRules::fileSizeText(bytes), QString::fromLatin1(text)) << bytes;
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(DetailRules::fileSizeText(2'660'000), QStringLiteral("2,7 MB"));
    Localization::shared().setLanguage(AppLanguage::fr);
    EXPECT_EQ(DetailRules::fileSizeText(2'660'000), QStringLiteral("2,7 Mo"));
    Localization::shared().setLanguage(AppLanguage::en);
}

// The file column keeps its minimum by giving up the time column first, then the provider column.
using PersonColumnTest = test::MainWindowFixture<RecordingWindows>;

TEST_F(PersonColumnTest, HoldsTheLongestNameAndCompareModesNumberBesideIt)
{
    // A name longer than the column's first width, which compare mode's number then shortens further.
    test::writeFile(data() / "Friederike Anna/genome_a.csv", chip(20));
    test::writeFile(data() / "Friederike Anna/genome_b.csv", chip(20));
    test::writeFile(data() / "Ben/genome_c.csv", chip(20));
    open(3);
    kit::SortableTable* table = window->fileList()->table();
    QHeaderView* header = table->horizontalHeader();
    const QFont font = table->model()->index(0, FileTable::person).data(Qt::FontRole).value<QFont>();
    const int name = QFontMetrics(font).horizontalAdvance(QStringLiteral("Friederike Anna"));
    const auto holds = [&](int room) { return header->sectionSize(FileTable::person) >= name + room; };
    EXPECT_TRUE(holds(0)) << header->sectionSize(FileTable::person);
    const int outside = header->sectionSize(FileTable::person);

    ASSERT_TRUE(analyzer->startComparison(analyzer->overview().files.front()));
    QApplication::processEvents();
    EXPECT_TRUE(holds(FileTable::compareMarkRoom)) << header->sectionSize(FileTable::person);
    analyzer->endComparison();
    QApplication::processEvents();
    EXPECT_EQ(header->sectionSize(FileTable::person), outside);
}

using FileTableUseTest = test::MainWindowFixture<RecordingWindows>;

TEST_F(FileTableUseTest, TheDuplicateMarkStandsInTheFileCellAloneAndTheOtherCellsKeepTheirText)
{
    // Two people's exports of one vendor: the same name and the same size.
    test::writeFile(data() / "Anna/AncestryDNA.txt", chip(30));
    test::writeFile(data() / "Ben/AncestryDNA.txt", chip(30));
    open(2);
    kit::SortableTable* table = window->fileList()->table();
    window->resize(1280, 800);
    table->selectionModel()->clear();
    QApplication::processEvents();
    const QImage picture = table->viewport()->grab().toImage();
    ASSERT_EQ(picture.size(), table->viewport()->size()); // one pixel of the picture for one of the table
    // The mark is drawn in the orange tint: pixels of its hue, strong and bright.
    const int orangeHue = kit::Theme::current().tint(kit::Tint::orange).hsvHue();
    const auto orangeIn = [&](const QRect& cell) {
        int count = 0;
        const QRect r = cell.intersected(picture.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += std::abs(c.hsvHue() - orangeHue) < 12 && c.hsvSaturation() > 120 && c.value() > 150;
            }
        return count;
    };
    for (int row = 0; row < 2; ++row) {
        EXPECT_GT(orangeIn(table->visualRect(table->model()->index(row, FileTable::file))), 5) << row;
        for (int c = 0; c < FileTable::columnCount; ++c) {
            const QModelIndex cell = table->model()->index(row, c);
            if (c == FileTable::file || table->isColumnHidden(c))
                continue;
            EXPECT_EQ(orangeIn(table->visualRect(cell)), 0) << "row " << row << ", column " << c;
        }
    }
}

TEST_F(FileTableUseTest, TheListKeepsItsShareOfAWiderWindowAndTheDraggedShareIsRemembered)
{
    Settings::shared().remove(QStringLiteral("sorvid_file_list_share"));
    test::writeFile(data() / "Anna/B100211_BigY_Variants_20190827.csv", chip(20));
    open(1);
    window->resize(1280, 800);
    QApplication::processEvents();
    auto* split = window->findChild<QSplitter*>();
    ASSERT_NE(split, nullptr);
    const auto share = [&] {
        return double(window->fileList()->width())
             / double(window->fileList()->width() + window->detailPane()->width());
    };
    const double narrow = share();
    window->resize(1900, 800);
    QApplication::processEvents();
    EXPECT_NEAR(share(), narrow, 0.01);
    EXPECT_GT(window->fileList()->width(), 800);

    // Dragging the handle to the left sets a new share, which the next window takes.
    QSplitterHandle* handle = split->handle(1);
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle - QPoint(200, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(200, 0));
    QApplication::processEvents();
    const double dragged = share();
    EXPECT_LT(dragged, narrow - 0.05);
    window = std::make_unique<MainWindow>(*analyzer);
    window->resize(1500, 800);
    window->show();
    QApplication::processEvents();
    EXPECT_NEAR(share(), dragged, 0.01);
}

TEST_F(FileTableUseTest, TabLeavesTheTableTheArrowsChooseAFileAndEnterLoadsIt)
{
    test::writeFile(data() / "Anna/a.csv", chip(20));
    test::writeFile(data() / "Anna/b.csv", chip(22));
    test::writeFile(data() / "Anna/regions.bed", "chr1\t100\t200\n");
    test::writeFile(data() / "Ben/c.csv", chip(24));
    open(4);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    kit::SortableTable* table = window->fileList()->table();
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Down);
    ASSERT_TRUE(analyzer->selected());
    const QString chosen = analyzer->selected()->name;

    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_FALSE(table->hasFocus());
    EXPECT_EQ(analyzer->selected()->name, chosen);

    // Shift+Tab comes back; Down picks the next file and Enter reads it, as the load button would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_NE(analyzer->selected()->name, chosen);
    GenomicDetailView* detail = window->detailPane()->detailView();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->loadSlot(), GenomicDetailView::LoadSlot::prompt);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return detail->loadSlot() == GenomicDetailView::LoadSlot::content; }));
    EXPECT_EQ(detail->file().name, analyzer->selected()->name);

    // In compare mode the arrows pass a file that cannot be compared, and Enter makes the one reached file 2.
    QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(analyzer->selected()->name, QStringLiteral("a.csv"));
    ASSERT_TRUE(analyzer->startComparison(*analyzer->selected()));
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(table, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_FALSE(analyzer->compareTarget());
    EXPECT_EQ(table->model()->index(table->currentIndex().row(), FileTable::file).data().toString(),
              QStringLiteral("c.csv"));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(analyzer->compareTarget());
    EXPECT_EQ(analyzer->compareTarget()->name, QStringLiteral("c.csv"));
    analyzer->endComparison();
}

TEST_F(FileTableUseTest, AFigureColumnTakesTheRoomOfItsHeaderWordAndMakesRoomForTheArrowOnlyWhenSortedByIt)
{
    test::writeFile(data() / "Anna/AncestryDNA.txt", chip(30));
    open(1);
    window->resize(1500, 800);
    Localization::shared().setLanguage(AppLanguage::de);
    QApplication::processEvents();
    QHeaderView* header = window->fileList()->table()->horizontalHeader();
    ASSERT_FALSE(header->isSectionHidden(FileTable::time));
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int word = header->fontMetrics().horizontalAdvance(t("time")); // "Uhrzeit" over "00:18"
    const int unsorted = header->sectionSize(FileTable::time);
    EXPECT_LE(unsorted, 70);
    EXPECT_GE(unsorted, word + 2 * margin);

    // Sorted by time, the arrow stands beside the whole word.
    const QPoint time(header->sectionViewportPosition(FileTable::time) + unsorted / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, time);
    QApplication::processEvents();
    ASSERT_EQ(header->sortIndicatorSection(), int(FileTable::time));
    EXPECT_GE(header->sectionSize(FileTable::time), unsorted + header->height() / 2);
    Localization::shared().setLanguage(AppLanguage::en);
}

TEST(FileTable, NarrowWidthsGiveUpTimeThenProvider)
{
    // person, type, file, provider, date, time, size: the other columns take 90 + 64 + 96 + 86 + 56 + 76.
    const std::array<int, FileTable::columnCount> widths{90, 64, 260, 96, 86, 56, 76};
    const int others = 90 + 64 + 96 + 86 + 56 + 76;
    struct Case {
        int available;
        bool time;
        bool provider;
    };
    for (const Case& c :
         {Case{others + 160, false, false}, Case{others + 159, true, false}, Case{others - 56 + 160, true, false},
          Case{others - 56 + 159, true, true}, Case{100, true, true}}) {
        SCOPED_TRACE(c.available);
        const auto hidden = FileTable::hiddenColumns(c.available, widths, 160);
        EXPECT_EQ(hidden[FileTable::time], c.time);
        EXPECT_EQ(hidden[FileTable::provider], c.provider);
        for (const FileTable::Column kept :
             {FileTable::person, FileTable::type, FileTable::file, FileTable::date, FileTable::size})
            EXPECT_FALSE(hidden[kept]);
    }
}

TEST(ImportSorting, FoldersByTheirFlagAndEverythingElseAsFiles)
{
    test::TempDir dir;
    test::writeFile(dir / "a/x.csv", "x");
    const auto local = [&](const std::string& name) {
        return QUrl::fromLocalFile(QString::fromStdString((dir / name).string()));
    };
    const SortedImport sorted = sortImport(
        {local("a/x.csv"), local("gone"), local("a"), QUrl(QStringLiteral("https://example.org/a")), local("a")});
    EXPECT_EQ(sorted.folders, (std::vector<std::filesystem::path>{dir / "a", dir / "a"}));
    EXPECT_EQ(sorted.files, (std::vector<std::filesystem::path>{dir / "a/x.csv", dir / "gone"}));
    EXPECT_TRUE(sortImport({}).empty());
}

TEST(ImportDialog, ChoosesASelectedFolderOrSeveralFilesAndNothingWhenCancelled)
{
    test::TempDir dir;
    test::writeFile(dir / "Anna/raw.csv", "x");
    test::writeFile(dir / "b.txt", "y");
    test::writeFile(dir / "c.txt", "z");
    const auto local = [&](const std::string& name) {
        return QUrl::fromLocalFile(QString::fromStdString((dir / name).string()));
    };
    const QString folder = QString::fromStdString(dir.path().string());
    struct Case {
        const char* what;
        QStringList select;
        QList<QUrl> chosen;
    };
    const std::vector<Case> cases{
        {"a folder is chosen, not entered", {QStringLiteral("Anna")}, {local("Anna")}},
        {"one file", {QStringLiteral("b.txt")}, {local("b.txt")}},
        {"two files", {QStringLiteral("\"b.txt\" \"c.txt\"")}, {local("b.txt"), local("c.txt")}},
        {"a folder and a file", {QStringLiteral("\"Anna\" \"c.txt\"")}, {local("Anna"), local("c.txt")}},
    };
    for (const Case& c : cases) {
        ImportDialog dialog;
        dialog.setDirectory(folder);
        for (const QString& name : c.select)
            dialog.selectFile(name);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->isEnabled()) << c.what;
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(dialog.chosen(), c.chosen) << c.what;
        EXPECT_EQ(dialog.directory().absolutePath(), folder) << c.what; // still where it was
    }

    // The rest of its texts are Qt's own, in the application's language (below).
    Localization::shared().setLanguage(AppLanguage::de);
    EXPECT_EQ(ImportDialog().windowTitle(), t("chooseFolder"));
    Localization::shared().setLanguage(AppLanguage::en);

    ImportDialog cancelled;
    cancelled.setDirectory(folder);
    cancelled.selectFile(QStringLiteral("Anna"));
    cancelled.reject();
    EXPECT_TRUE(cancelled.chosen().isEmpty());
}

} // namespace

TEST(Application, TheInspectorLiftsThroughTheInstalledChainAndShowsNoPositionWithoutIt)
{
    test::TempDir dir;
    test::writeFile(dir / "data/Anna/genome_Anna.txt",
                    "# Positions refer to the reference human assembly build 37 (GRCh37).\n"
                    "# rsid\tchromosome\tposition\tgenotype\n"
                    "rs1\t1\t1005\tAG\n"
                    "rs2\t1\t90000\tCC\n");
    // Source chromosome 1 of GRCh37: positions 1001 to 1010 go to 5001 to 5010; nothing else is covered.
    test::writeFile(dir / "hg19ToHg38.chain",
                    "chain 1000 chr1 249250621 + 1000 1010 chr1 248956422 + 5000 5010 1\n10\n");
    SorvidNucleoraApp app; // connects the lift-over of the inspector
    DNAFileAnalyzer& analyzer = app.analyzer();
    analyzer.load(dir / "data");
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer.isLoading() && analyzer.overview().files.size() == 1; }));
    const DNAFileSummary file = analyzer.overview().files.front();
    analyzer.select(file.url);
    GenomicDetailView pane(file, analyzer);
    analyzer.loadFile(file);
    ASSERT_TRUE(test::waitUntil([&] { return pane.loadSlot() == GenomicDetailView::LoadSlot::content; }));
    VariantBrowser* browser = pane.variantBrowser();
    ASSERT_NE(browser, nullptr);

    const auto liftedLine = [&](int row) -> kit::Label* {
        browser->table()->clearSelection();
        browser->table()->selectRow(row);
        EXPECT_TRUE(browser->inspector());
        if (!browser->inspector())
            return nullptr;
        EXPECT_TRUE(test::waitUntil([&] { return !browser->inspector()->isReading(); }));
        return browser->inspector()->findChild<kit::Label*>(QStringLiteral("liftedPosition"));
    };
    const auto lifted = [](std::int64_t position) {
        return DetailRules::liftedPositionText(
            QStringLiteral("1"), 1005, QStringLiteral("37"),
            [position](const QString& chromosome, std::int64_t, GenomeBuild) {
                return std::optional<DetailRules::LiftedPosition>({chromosome, position});
            });
    };

    LiftOverStore::shared().remove(GenomeBuild::grch37);
    // No chain installed: no line, rather than a position that was never lifted.
    EXPECT_EQ(liftedLine(0), nullptr);

    LiftOverStore::shared().install(GenomeBuild::grch37, dir / "hg19ToHg38.chain");
    kit::Label* line = liftedLine(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), lifted(5005));
    // The line follows the language like every other text of the pane.
    Localization::shared().setLanguage(AppLanguage::fr);
    EXPECT_EQ(line->text(), lifted(5005));
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Position dans GRCh38")));
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("1:5\u202F005"))) << line->text().toStdString();
    Localization::shared().setLanguage(AppLanguage::en);
    // A position that no block covers has no line either.
    EXPECT_EQ(liftedLine(1), nullptr);
    LiftOverStore::shared().remove(GenomeBuild::grch37);
}

TEST_F(FileTableUseTest, TabThroughTheToolbarStopsOnlyAtItsButtonsAndFlags)
{
    test::writeFile(data() / "Anna/a.csv", chip(20));
    open(1);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->fileList()->table()->setFocus(Qt::TabFocusReason);
    // Round the whole window once, back to the table; a stop in the toolbar must be something that shows
    // the focus and acts on Space: a tool button or a language flag, never the bar's spacer or a container.
    QStringList stops;
    for (int i = 0; i < 80; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (focused == window->fileList()->table())
            break;
        if (!window->toolbar()->isAncestorOf(focused))
            continue;
        stops << QString::fromLatin1(focused->metaObject()->className());
        EXPECT_TRUE(qobject_cast<QToolButton*>(focused) || qobject_cast<LanguageTile*>(focused))
            << focused->metaObject()->className() << " '" << focused->objectName().toStdString() << "'";
    }
    // Every button of the bar (the medical one is hidden without consent) and the four flags.
    EXPECT_EQ(stops.count(QStringLiteral("QToolButton")), 14) << stops.join(u' ').toStdString();
    EXPECT_EQ(stops.count(QStringLiteral("sorvid::LanguageTile")), 4);
}

TEST_F(FileTableUseTest, TheScanningSpinnerIsNamedInTheWindowsLanguage)
{
    test::writeFile(data() / "Anna/a.csv", chip(20));
    open(1);
    auto* spinner = window->findChild<QWidget*>(QStringLiteral("scanningOverlay"))->findChild<QProgressBar*>();
    ASSERT_NE(spinner, nullptr);
    for (AppLanguage language : {AppLanguage::de, AppLanguage::fr, AppLanguage::en}) {
        Localization::shared().setLanguage(language);
        EXPECT_EQ(spinner->accessibleName(), t("scanning")) << rawValue(language).toStdString();
    }
}
