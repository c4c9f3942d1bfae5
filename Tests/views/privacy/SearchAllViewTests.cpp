// The search window clicked through on a small data folder beside the main window: the index built with
// progress, a marker found for several people, a hit's file selected in the main window, a damaged index
// rebuilt under its notice, and the index deleted with its side files. Then the keeper that follows the
// files while no window is open, waits for scans and stops on quit.

#include "engine/content/Localization.h"
#include "platform/settings/Settings.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/TaskPool.h"
#include "state/analyzer/DNAFileAnalyzer.h"
#include "state/privacy/SearchIndexKeeper.h"
#include "state/privacy/SearchModel.h"
#include "support/QuietWindows.h"
#include "support/TestSupport.h"
#include "views/kit/Browsing.h"
#include "views/kit/Table.h"
#include "views/kit/Text.h"
#include "views/kit/Windows.h"
#include "views/privacy/SearchAllView.h"
#include "views/privacy/SearchHitTable.h"
#include "views/shell/FileListPane.h"
#include "views/shell/FileTableModel.h"
#include "views/shell/MainWindow.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace sorvid;

namespace {

namespace fs = std::filesystem;

std::string chip(const std::string& genotype, int markers = 3)
{
    std::string text = "rsid,chromosome,position,genotype\n";
    for (int i = 0; i < markers; ++i)
        text += "rs" + std::to_string(4477212 + i) + ",1," + std::to_string(82154 + 100 * i) + "," + genotype + "\n";
    return text;
}

/// Reads a file's markers and counts the reads; while held it stops once holdAfter files were read, until
/// it is released or its job is cancelled.
struct CountingReader {
    std::atomic<int> reads{0};
    std::atomic<int> started{0};
    std::atomic<int> holdAfter{1};
    std::atomic<bool> held{false};
    std::atomic<int> duringScan{0};
    std::atomic<bool> scanning{false};

    SearchEntryReader reader()
    {
        return [this](const DNAFileSummary& file) {
            if (scanning)
                ++duringScan;
            ++started;
            if (reads >= holdAfter)
                while (held && !jobCancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            throwIfCancelled();
            ++reads;
            return readSearchEntries(file);
        };
    }
};

class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Localization::shared().setLanguage(AppLanguage::en);
        Settings::shared().setValue(QStringLiteral("sorvid_onboarding_done"), true);
        test::writeFile(dir / "data/Anna/genome_Anna.csv", chip("AG"));
        test::writeFile(dir / "data/Bert/genome_Bert.csv", chip("CC"));
        test::writeFile(dir / "data/Bert/Y-STR.csv", "Kit,DYS393,DYS390,DYS19,DYS391,DYS385\n1,13,24,14,11,11-14\n");
        test::writeFile(dir / "data/Clara/genome_Clara.csv", chip("TT"));
        kit::Windows::install(&windows);
        analyzer = std::make_unique<DNAFileAnalyzer>(Settings::shared());
        QObject::connect(analyzer.get(), &DNAFileAnalyzer::isLoadingChanged,
                         [this] { counter.scanning = analyzer->isLoading(); });
    }
    void TearDown() override
    {
        counter.held = false;
        view.reset();
        keeper.reset();
        main.reset();
        analyzer.reset();
        waitForBackgroundJobs();
        kit::Windows::install(nullptr);
    }
    void loadData()
    {
        analyzer->load(dir / "data");
        ASSERT_TRUE(test::waitUntil([&] { return !analyzer->isLoading() && analyzer->overview().files.size() == 4; }));
    }
    void openWindow()
    {
        view = std::make_unique<SearchAllView>(*analyzer, store, counter.reader());
        view->show();
    }
    template <class T>
    T* child(const char* name)
    {
        return view->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    bool idle() { return !view->model().isIndexing() && !view->model().isSearching(); }
    void searchFor(const char* text)
    {
        QLineEdit* field = view->searchBox()->field();
        field->clear();
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::mouseClick(button("searchGo"), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return idle() && view->model().query(); }));
    }
    QStringList column(int c)
    {
        QStringList texts;
        const QAbstractItemModel* rows = view->table()->model();
        for (int r = 0; r < rows->rowCount(); ++r)
            texts << rows->index(r, c).data().toString();
        return texts;
    }
    fs::path indexFile(const char* suffix)
    {
        fs::path file = store.file();
        file += suffix;
        return file;
    }

    test::TempDir dir;
    test::QuietWindows windows;
    CountingReader counter;
    SearchIndexStore store{dir / "support/search-index.sqlite"};
    std::unique_ptr<DNAFileAnalyzer> analyzer;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<SearchIndexKeeper> keeper;
    std::unique_ptr<SearchAllView> view;
};

} // namespace

TEST_F(SearchWindowTest, IndexesWithProgressFindsAMarkerForEveryoneOpensItsFileAndDeletesTheIndex)
{
    main = std::make_unique<MainWindow>(*analyzer);
    main->show();
    counter.held = true;
    loadData();
    openWindow();

    // Held before its second file: the progress row stands where the figures will.
    auto* bar = view->findChild<QProgressBar*>();
    ASSERT_TRUE(test::waitUntil([&] { return bar->value() > 0; }));
    EXPECT_TRUE(view->model().isIndexing());
    EXPECT_TRUE(bar->isVisibleTo(view.get()));
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_FALSE(child<QWidget>("searchStats")->isVisibleTo(view.get()));
    EXPECT_FALSE(button("searchUpdate")->isEnabled());
    counter.held = false;
    ASSERT_TRUE(test::waitUntil([&] { return idle(); }));
    EXPECT_EQ(counter.reads, 4);
    EXPECT_EQ(counter.duringScan, 0);
    EXPECT_FALSE(bar->isVisibleTo(view.get()));
    auto* stats = child<kit::Label>("searchStats");
    EXPECT_TRUE(stats->isVisibleTo(view.get()));
    EXPECT_EQ(stats->text(), QStringLiteral("Index: 4 files \u00b7 14 entries"));
    EXPECT_EQ(view->findChild<QStackedWidget*>()->currentIndex(), 0);

    // One rs number, three people, each with their own genotype.
    searchFor("rs4477212");
    EXPECT_EQ(column(SearchHitTable::person),
              (QStringList{QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Clara")}));
    EXPECT_EQ(column(SearchHitTable::value),
              (QStringList{QStringLiteral("AG"), QStringLiteral("CC"), QStringLiteral("TT")}));
    EXPECT_TRUE(child<QWidget>("searchHits")->isVisibleTo(view.get()));

    // A hit's file is selected in the main window.
    QPushButton* open = button("searchOpen");
    EXPECT_FALSE(open->isEnabled());
    kit::SortableTable* table = view->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    ASSERT_TRUE(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_TRUE(analyzer->selectedURL());
    EXPECT_EQ(*analyzer->selectedURL(), dir / "data/Bert/genome_Bert.csv");
    const QModelIndexList selected = main->fileList()->table()->selectionModel()->selectedRows(FileTable::file);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), QStringLiteral("genome_Bert.csv"));

    // A DYS marker of the Y-STR list, and a marker nobody carries.
    searchFor("DYS393");
    EXPECT_EQ(column(SearchHitTable::person), QStringList{QStringLiteral("Bert")});
    EXPECT_EQ(column(SearchHitTable::value), QStringList{QStringLiteral("13")});
    searchFor("rs999");
    auto* noHits = child<kit::Label>("searchNoHits");
    EXPECT_TRUE(noHits->isVisibleTo(view.get()));
    EXPECT_TRUE(noHits->text().contains(QStringLiteral("rs999")));

    // Delete: the index and its log are gone, the hits with them.
    ASSERT_TRUE(fs::exists(indexFile("")));
    QTest::mouseClick(button("searchReset"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return view->model().stats() == SearchIndexStats{0, 0}; }));
    EXPECT_FALSE(fs::exists(indexFile("")));
    EXPECT_FALSE(fs::exists(indexFile("-wal")));
    EXPECT_FALSE(fs::exists(indexFile("-shm")));
    EXPECT_EQ(view->findChild<QStackedWidget*>()->currentIndex(), 0);
}

TEST_F(SearchWindowTest, ADamagedIndexIsRebuiltUnderItsNoticeUntilTheNextSearch)
{
    loadData();
    openWindow();
    ASSERT_TRUE(test::waitUntil([&] { return idle() && counter.reads == 4; }));
    view.reset();
    store.remove();
    test::writeFile(store.file(), std::string(8192, 'x'));

    openWindow();
    ASSERT_TRUE(test::waitUntil([&] { return idle() && counter.reads == 8; }));
    auto* notice = child<QWidget>("searchRebuilt");
    EXPECT_TRUE(notice->isVisibleTo(view.get()));
    EXPECT_EQ(view->model().stats()->files, 4);
    searchFor("rs4477213");
    EXPECT_EQ(column(SearchHitTable::person).size(), 3);
    EXPECT_FALSE(notice->isVisibleTo(view.get()));
}

TEST_F(SearchWindowTest, TheKeeperFollowsTheFilesWithoutAWindowWaitsForScansAndStopsOnQuit)
{
    keeper = std::make_unique<SearchIndexKeeper>(*analyzer, store, counter.reader());
    loadData();
    ASSERT_TRUE(test::waitUntil([&] { return !keeper->isIndexing() && counter.reads == 4; }));
    EXPECT_EQ(keeper->stats()->files, 4);

    // A new file: read alone after the scan; the others are not read again.
    test::writeFile(dir / "data/Dora/genome_Dora.csv", chip("GG"));
    analyzer->load(dir / "data");
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer->isLoading() && analyzer->overview().files.size() == 5; }));
    ASSERT_TRUE(test::waitUntil([&] { return !keeper->isIndexing() && keeper->stats()->files == 5; }));
    EXPECT_EQ(counter.reads, 5);

    // A scan that starts stops the running update; it is taken up after the scan.
    test::writeFile(dir / "data/Anna/genome_Anna.csv", chip("AA", 4));
    test::writeFile(dir / "data/Bert/genome_Bert.csv", chip("CT", 4));
    counter.holdAfter = 5;
    counter.held = true;
    const int started = counter.started;
    keeper->updateIndex();
    ASSERT_TRUE(test::waitUntil([&] { return counter.started == started + 1; }));
    analyzer->load(dir / "data");
    EXPECT_TRUE(analyzer->isLoading());
    EXPECT_FALSE(keeper->isIndexing());
    counter.held = false;
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer->isLoading() && !keeper->isIndexing() && counter.reads == 7; }));
    EXPECT_EQ(counter.duringScan, 0);

    // The window over the keeper shows what it keeps.
    view = std::make_unique<SearchAllView>(*keeper);
    view->show();
    searchFor("rs4477215");
    EXPECT_EQ(column(SearchHitTable::person), (QStringList{QStringLiteral("Anna"), QStringLiteral("Bert")}));
    view.reset();

    // After quitting it follows nothing more.
    keeper->stopWork();
    test::writeFile(dir / "data/Clara/genome_Clara.csv", chip("CC", 5));
    analyzer->load(dir / "data");
    ASSERT_TRUE(test::waitUntil([&] { return !analyzer->isLoading(); }));
    keeper->updateIndex();
    QTest::qWait(50);
    EXPECT_FALSE(keeper->isIndexing());
    EXPECT_EQ(counter.reads, 7);
}

TEST(SearchHitTable, PlacesReadAndSortByChromosomeThenPosition)
{
    const auto hit = [](const char* chromosome, std::int64_t position) {
        SearchHit h;
        h.chromosome = QString::fromLatin1(chromosome);
        h.position = position;
        return h;
    };
    EXPECT_EQ(SearchHitTable::placeText(hit("1", 752'566)), QStringLiteral("1:752566"));
    EXPECT_EQ(SearchHitTable::placeText(hit("", 0)), QString());
    // In the order the place column sorts them: the number of the chromosome decides before the position.
    // Y, MT and the hits without a place come last, together.
    const SearchHit ordered[] = {
        hit("1", 5),  hit("chr1", 249'000'000), hit("2", 1), hit("22", 9), hit("X", 1), hit("", 0),
        hit("MT", 3), hit("Y", 2'781'480)};
    for (std::size_t i = 1; i < std::size(ordered); ++i)
        EXPECT_LE(SearchHitTable::placeOrder(ordered[i - 1]), SearchHitTable::placeOrder(ordered[i])) << i;
}
