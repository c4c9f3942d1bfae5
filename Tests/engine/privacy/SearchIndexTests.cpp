// The marker search index on small data folders: what a query names, what each kind of file gives, the
// search across people, updates that read only changed files (counted, not timed), cancellation, a
// damaged index started anew, texts that stay parameters, and deleting the index's files.

#include "engine/intake/FileScanner.h"
#include "engine/privacy/SearchIndexer.h"
#include "platform/tasks/Cancellation.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

using namespace sorvid;

namespace {

std::string chip(const std::string& genotype, int markers = 3)
{
    std::string text = "rsid,chromosome,position,genotype\n";
    for (int i = 0; i < markers; ++i)
        text += "rs" + std::to_string(4477212 + i) + ",1," + std::to_string(82154 + 100 * i) + "," + genotype + "\n";
    return text;
}

class SearchIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::writeFile(dir / "data/Anna/genome_Anna.csv", chip("AG"));
        test::writeFile(dir / "data/Bert/genome_Bert.csv", chip("CC"));
        test::writeFile(dir / "data/Bert/Y-STR.csv", "Kit,DYS393,DYS390,DYS19,DYS391,DYS385\n1,13,24,14,11,11-14\n");
    }
    std::vector<DNAFileSummary> files() { return FileScanner::scan(dir / "data").value(); }
    SearchIndexUpdate update(const std::vector<DNAFileSummary>& list)
    {
        return updateSearchIndex(store, list, [this](const DNAFileSummary& file) {
            ++reads;
            return readSearchEntries(file);
        });
    }
    std::vector<SearchHit> find(const char* text)
    {
        return store.search(SearchQuery::parse(QString::fromUtf8(text)).value());
    }
    static QStringList owners(const std::vector<SearchHit>& hits)
    {
        QStringList list;
        for (const SearchHit& hit : hits)
            list << hit.owner + QLatin1Char('=') + hit.value;
        return list;
    }

    test::TempDir dir;
    SearchIndexStore store{dir / "support/search-index.sqlite"};
    int reads = 0;
};

} // namespace

TEST(SearchQueryTest, NamesMarkersAndPlaces)
{
    struct Case {
        const char* text;
        std::optional<std::string> chromosome;
        std::optional<std::int64_t> position;
    };
    const Case cases[] = {
        {"rs4477212", {}, {}},
        {"  M269 ", {}, {}},
        {"16519C", {}, {}},
        {"1:752566", "1", 752566},
        {"chrX 1,234,567", "X", 1234567},
        {"chrM:16519", "MT", 16519},
        {"752566", {}, 752566},
        {"1:0", {}, {}},
    };
    for (const Case& c : cases) {
        const auto query = SearchQuery::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(query) << c.text;
        EXPECT_EQ(query->marker, QString::fromUtf8(c.text).trimmed().toStdString());
        EXPECT_EQ(query->position, c.position) << c.text;
        EXPECT_EQ(query->chromosome.has_value() && c.chromosome, c.chromosome.has_value()) << c.text;
        if (c.chromosome) {
            EXPECT_EQ(query->chromosome, c.chromosome) << c.text;
        }
    }
    EXPECT_FALSE(SearchQuery::parse(QStringLiteral("   ")));
}

TEST(SearchEntriesTest, MtDifferencesAndVCFGenotypes)
{
    using Pair = std::pair<std::int64_t, std::string>;
    EXPECT_EQ(mtDifference("16519C"), Pair(16519, "C"));
    EXPECT_EQ(mtDifference("249d"), Pair(249, "del"));
    EXPECT_EQ(mtDifference("315.1C"), Pair(315, "ins C"));
    EXPECT_FALSE(mtDifference("C16519"));
    EXPECT_FALSE(mtDifference("315.C"));
    EXPECT_EQ(genotypeBases("0/1 (A/G)"), "A/G");
    EXPECT_EQ(genotypeBases("A->G"), "A->G");
}

TEST_F(SearchIndexTest, FindsAMarkerForEveryPersonByNameOrPlace)
{
    const SearchIndexUpdate result = update(files());
    EXPECT_EQ(result.read, 3);
    EXPECT_EQ(result.stats, (SearchIndexStats{3, 3 + 3 + 5}));

    // Names ignore letter case; a place finds the same markers; a bare number any chromosome.
    for (const char* text : {"rs4477212", "RS4477212", "1:82154", "chr1 82,154", "82154"})
        EXPECT_EQ(owners(find(text)), (QStringList{QStringLiteral("Anna=AG"), QStringLiteral("Bert=CC")})) << text;
    // People and files come in the order of the file list: by the language's collation, numbers by value.
    test::writeFile(dir / "data/Zoe/genome_Zoe.csv", chip("GG"));
    test::writeFile(dir / "data/Émile/genome_Émile.csv", chip("TT"));
    test::writeFile(dir / "data/Émile/genome_Émile kit 10.csv", chip("AT"));
    test::writeFile(dir / "data/Émile/genome_Émile kit 9.csv", chip("CG"));
    update(files());
    EXPECT_EQ(owners(find("rs4477212")),
              (QStringList{QStringLiteral("Anna=AG"), QStringLiteral("Bert=CC"), QStringLiteral("Émile=CG"),
                           QStringLiteral("Émile=AT"), QStringLiteral("Émile=TT"), QStringLiteral("Zoe=GG")}));
    const std::vector<SearchHit> str = find("dys385");
    ASSERT_EQ(str.size(), 1u);
    EXPECT_EQ(str[0].value, QStringLiteral("11-14"));
    EXPECT_EQ(str[0].position, 0);
    EXPECT_EQ(str[0].fileName, QStringLiteral("Y-STR.csv"));
    EXPECT_TRUE(find("rs1").empty());
    EXPECT_TRUE(find("2:82154").empty());
}

TEST_F(SearchIndexTest, ReadsOnlyNewAndChangedFilesAndDropsVanishedOnes)
{
    update(files());
    ASSERT_EQ(reads, 3);

    // Nothing changed: nothing is read.
    const SearchIndexUpdate same = update(files());
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(same.unchanged, 3);

    // Another size is read again, and its old values are gone.
    test::writeFile(dir / "data/Anna/genome_Anna.csv", chip("TT", 4));
    const SearchIndexUpdate changed = update(files());
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(changed.read, 1);
    EXPECT_EQ(owners(find("rs4477212")), (QStringList{QStringLiteral("Anna=TT"), QStringLiteral("Bert=CC")}));

    // A file no longer listed leaves the index.
    std::filesystem::remove(dir / "data/Bert/genome_Bert.csv");
    const SearchIndexUpdate removed = update(files());
    EXPECT_EQ(reads, 4);
    EXPECT_EQ(removed.removed, 1);
    EXPECT_EQ(owners(find("rs4477212")), (QStringList{QStringLiteral("Anna=TT")}));
    EXPECT_EQ(removed.stats, (SearchIndexStats{2, 4 + 5}));
}

// The person is the first folder below the data folder: the same files under a data folder chosen one
// level lower belong to other people, and their hits show under those.
TEST_F(SearchIndexTest, AFileSeenUnderAnotherPersonIsShownUnderThatPerson)
{
    test::writeFile(dir / "data/Family/Carl/genome_Carl.csv", chip("TT"));
    update(files());
    EXPECT_TRUE(owners(find("rs4477212")).contains(QStringLiteral("Family=TT")));
    update(FileScanner::scan(dir / "data/Family").value());
    EXPECT_EQ(owners(find("rs4477212")), (QStringList{QStringLiteral("Carl=TT")}));
}

TEST_F(SearchIndexTest, AnUnreadableFileIsNamedAndTheRestIndexed)
{
    std::vector<DNAFileSummary> list = files();
    const SearchIndexUpdate result = updateSearchIndex(store, list, [](const DNAFileSummary& file) {
        if (file.owner == QStringLiteral("Anna"))
            throw Error(QStringLiteral("unreadable"));
        return readSearchEntries(file);
    });
    EXPECT_EQ(result.unreadable, (std::vector<QString>{QStringLiteral("genome_Anna.csv")}));
    EXPECT_EQ(owners(find("rs4477212")), (QStringList{QStringLiteral("Bert=CC")}));
    // It is tried again at the next update.
    EXPECT_EQ(update(list).read, 1);
}

TEST_F(SearchIndexTest, ACancelledUpdateKeepsTheFilesFinishedBeforeIt)
{
    std::stop_source stop;
    int calls = 0;
    {
        JobScope job(stop.get_token());
        try {
            updateSearchIndex(store, files(), [&](const DNAFileSummary& file) {
                if (++calls == 2)
                    stop.request_stop();
                return readSearchEntries(file);
            });
            ADD_FAILURE() << "not cancelled";
        } catch (const Error& error) {
            EXPECT_TRUE(error.isCancellation());
        }
    }
    EXPECT_EQ(store.stats().files, 1);
    EXPECT_EQ(update(files()).read, 2);
}

TEST_F(SearchIndexTest, QueryTextsStayParameters)
{
    update(files());
    for (const char* text : {"' OR 1=1 --", "rs4477212'; DROP TABLE files; --", "%", "_"})
        EXPECT_TRUE(find(text).empty()) << text;
    EXPECT_EQ(store.stats().files, 3);
}

TEST_F(SearchIndexTest, ADamagedIndexIsStartedAnewAndFilledAgain)
{
    update(files());
    store.remove();
    test::writeFile(store.file(), std::string(8192, 'x'));
    EXPECT_EQ(store.stats(), (SearchIndexStats{0, 0}));
    EXPECT_TRUE(store.takeRebuilt());
    EXPECT_FALSE(store.takeRebuilt());
    const SearchIndexUpdate again = update(files());
    EXPECT_EQ(again.read, 3);
    EXPECT_EQ(owners(find("rs4477212")).size(), 2);
}

// Opening looks over every page only after a write that was cut off, which takes seconds for a family's
// kits: a finished write leaves no mark, and damage that a cut-off write may have left is found at the
// next open even where no query would reach it.
TEST_F(SearchIndexTest, OnlyAWriteCutOffIsCheckedAtTheNextOpen)
{
    const std::filesystem::path file = dir / "other/search-index.sqlite";
    std::filesystem::path mark = file;
    mark += "-writing";
    {
        SearchIndexStore writer(file);
        updateSearchIndex(writer, files());
        EXPECT_FALSE(std::filesystem::exists(mark));
    } // closing the last connection folds the log into the file

    // The last page's header overwritten, as a write cut off by a power failure may leave it.
    const auto size = std::filesystem::file_size(file);
    ASSERT_GT(size, 4u * 16384u);
    {
        std::FILE* raw = std::fopen(file.c_str(), "r+b");
        ASSERT_NE(raw, nullptr);
        std::fseek(raw, long(size - 16384), SEEK_SET);
        const std::string garbage(16, '\x7f');
        std::fwrite(garbage.data(), 1, garbage.size(), raw);
        std::fclose(raw);
    }
    // Without the mark, opening reads no page that the question does not need: the count of files is
    // answered as written, the damage unseen. With it, every page is looked at and the index started anew.
    {
        SearchIndexStore reader(file);
        EXPECT_EQ(reader.stats(), (SearchIndexStats{3, 3 + 3 + 5}));
        EXPECT_FALSE(reader.takeRebuilt());
    }
    test::writeFile(mark, "");
    SearchIndexStore reader(file);
    EXPECT_EQ(reader.stats(), (SearchIndexStats{0, 0}));
    EXPECT_TRUE(reader.takeRebuilt());
    EXPECT_FALSE(std::filesystem::exists(mark));
}

// The application and the probe beside it each keep a connection to one index, and both write. Sites
// that one of them dropped and made anew for other markers are not taken by the other for those it knew.
TEST_F(SearchIndexTest, TwoConnectionsWritingInTurnKeepEveryMarkerAtItsPlace)
{
    const auto markers = [](int first, const char* value) {
        SearchEntryBatch entries;
        for (int i = 0; i < 3; ++i)
            entries.add("rs" + std::to_string(first + i), "1", 10 * first + i, value);
        return entries;
    };
    SearchIndexStore other(store.file());
    store.replace({dir / "a.csv", 1, 1, QStringLiteral("Anna"), QStringLiteral("a.csv")}, markers(100, "AA"));
    other.removeFiles({dir / "a.csv"});
    other.replace({dir / "b.csv", 1, 1, QStringLiteral("Bert"), QStringLiteral("b.csv")}, markers(200, "CC"));
    store.replace({dir / "c.csv", 1, 1, QStringLiteral("Carl"), QStringLiteral("c.csv")}, markers(100, "GG"));
    EXPECT_EQ(owners(find("rs101")), (QStringList{QStringLiteral("Carl=GG")}));
    EXPECT_EQ(owners(find("rs201")), (QStringList{QStringLiteral("Bert=CC")}));
    EXPECT_EQ(other.stats(), (SearchIndexStats{2, 6}));
}

// The mark beside the index while another connection writes is that write's own: a second one opening
// meanwhile neither waits for the write nor takes the mark away, so that the write, if it is cut off,
// is still checked at the next open.
TEST_F(SearchIndexTest, AWriteUnderWayKeepsItsMarkWhenAnotherConnectionOpens)
{
    update(files());
    std::filesystem::path mark = store.file();
    mark += "-writing";
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(store.file().c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    test::writeFile(mark, "");

    SearchIndexStore reader(store.file());
    EXPECT_EQ(reader.stats(), (SearchIndexStats{3, 3 + 3 + 5}));
    EXPECT_FALSE(reader.takeRebuilt());
    EXPECT_TRUE(std::filesystem::exists(mark));
    EXPECT_EQ(owners(reader.search(SearchQuery::parse(QStringLiteral("rs4477212")).value())).size(), 2);

    // The writer is gone without removing its mark, as a killed process leaves it: the next open looks the
    // index over, finds it whole and takes the mark away.
    sqlite3_close(writer);
    SearchIndexStore next(store.file());
    EXPECT_EQ(next.stats(), (SearchIndexStats{3, 3 + 3 + 5}));
    EXPECT_FALSE(next.takeRebuilt());
    EXPECT_FALSE(std::filesystem::exists(mark));
}

TEST_F(SearchIndexTest, RemoveDeletesTheIndexWithItsLogAndReportsWhatStays)
{
    update(files());
    auto with = [this](const char* suffix) {
        std::filesystem::path file = store.file();
        file += suffix;
        return file;
    };
    ASSERT_TRUE(std::filesystem::exists(with("")));
    ASSERT_TRUE(std::filesystem::exists(with("-wal")));
    store.remove();
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(with(suffix))) << suffix;
    store.remove(); // nothing there is no failure

    // A -shm that cannot be deleted (a folder with content here) is reported by name.
    update(files());
    store.remove();
    test::writeFile(with("-shm") / "inside", "x");
    try {
        store.remove();
        ADD_FAILURE() << "no failure reported";
    } catch (const Error& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("search-index.sqlite-shm")));
    }
}
