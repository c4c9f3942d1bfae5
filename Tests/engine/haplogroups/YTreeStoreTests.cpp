#include "YTreeFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/YTreeStore.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

using namespace sorvid;
using sorvid::test::yfullDocument;

namespace {

QByteArray treeNamed(const char* rootName, int nodes = 101)
{
    return yfullDocument(QStringLiteral("\"id\":\"%1\"").arg(QLatin1String(rootName)), nodes);
}

class YTreeStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store().remove(); }
    void TearDown() override { store().remove(); }
    static YTreeStore& store() { return YTreeStore::shared(); }
    static QString installedRoot()
    {
        const auto tree = store().detailedTree();
        return tree ? tree->name(0) : QStringLiteral("(none)");
    }
};

} // namespace

TEST_F(YTreeStoreTest, ReadsAFileOnlyOnceItIsThere)
{
    EXPECT_FALSE(store().detailedTree());
    EXPECT_FALSE(YTreeStore::installedDate());
    test::writeBytes(YTreeStore::fileURL(), treeNamed("HAND"));
    EXPECT_EQ(installedRoot(), QStringLiteral("HAND"));
}

TEST_F(YTreeStoreTest, ADamagedInstalledFileIsReportedAndReadAgainNextTime)
{
    test::writeBytes(YTreeStore::fileURL(), "{\"id\":");
    EXPECT_THROW(store().detailedTree(), FileStreamingError);
    test::writeBytes(YTreeStore::fileURL(), treeNamed("FIXED"));
    EXPECT_EQ(installedRoot(), QStringLiteral("FIXED"));
}

TEST_F(YTreeStoreTest, ImportCopiesAndARejectedImportKeepsTheInstalledTree)
{
    test::TempDir dir;
    test::writeBytes(dir / "first.json", treeNamed("FIRST"));
    store().importTree(dir / "first.json");
    EXPECT_TRUE(std::filesystem::exists(dir / "first.json"));
    EXPECT_EQ(test::readFile(YTreeStore::fileURL()), treeNamed("FIRST"));
    ASSERT_TRUE(YTreeStore::installedDate());
    EXPECT_LE(YTreeStore::installedDate()->secsTo(QDateTime::currentDateTime()), 5);

    test::writeBytes(dir / "small.json", treeNamed("SMALL", 100));
    try {
        store().importTree(dir / "small.json");
        ADD_FAILURE() << "a tree of 100 nodes was installed";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.detail(), QStringLiteral("Der YFull-Baum ist leer oder unvollständig."));
    }
    EXPECT_THROW(store().importTree(dir / "missing.json"), FileStreamingError);
    EXPECT_EQ(installedRoot(), QStringLiteral("FIRST"));
    EXPECT_EQ(test::readFile(YTreeStore::fileURL()), treeNamed("FIRST"));
}

TEST_F(YTreeStoreTest, AFailedWriteLeavesTheOldFileAndTree)
{
    test::TempDir dir;
    test::writeBytes(dir / "first.json", treeNamed("FIRST"));
    store().importTree(dir / "first.json");
    test::writeBytes(dir / "second.json", treeNamed("SECOND-WITH-A-LONGER-NAME", 400));

    // A file-size limit below the new tree makes its write fail, as a full disk would (for any user).
    const QByteArray second = test::readFile(dir / "second.json");
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = rlim_t(second.size() / 2);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_ANY_THROW(store().importTree(dir / "second.json"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(test::readFile(YTreeStore::fileURL()), treeNamed("FIRST"));
    EXPECT_EQ(installedRoot(), QStringLiteral("FIRST"));
    store().importTree(dir / "second.json");
    EXPECT_EQ(installedRoot(), QStringLiteral("SECOND-WITH-A-LONGER-NAME"));
}

TEST_F(YTreeStoreTest, ADownloadedFileIsMovedIntoPlaceAndRemovalForgetsIt)
{
    test::TempDir dir;
    test::writeBytes(dir / "download.part", treeNamed("DOWNLOADED"));
    store().installDownloaded(dir / "download.part");
    EXPECT_FALSE(std::filesystem::exists(dir / "download.part"));
    EXPECT_EQ(installedRoot(), QStringLiteral("DOWNLOADED"));

    // A rejected download stays where the downloader left it and changes nothing.
    test::writeBytes(dir / "bad.part", "<html>not found</html>");
    EXPECT_THROW(store().installDownloaded(dir / "bad.part"), FileStreamingError);
    EXPECT_EQ(installedRoot(), QStringLiteral("DOWNLOADED"));

    store().remove();
    EXPECT_FALSE(std::filesystem::exists(YTreeStore::fileURL()));
    EXPECT_FALSE(YTreeStore::installedDate());
    EXPECT_FALSE(store().detailedTree());
    store().remove(); // nothing there: ignored
}

TEST(YTreeStoreStatics, DownloadAddressNamesThePublicTreeOverHTTPS)
{
    EXPECT_EQ(YTreeStore::downloadURL().scheme(), QStringLiteral("https"));
    EXPECT_EQ(YTreeStore::downloadURL().path(), QStringLiteral("/YFullTeam/YTree/master/current_tree.json"));
    EXPECT_EQ(YTreeStore::fileURL().filename(), "yfull_current_tree.json");
}

TEST_F(YTreeStoreTest, DownloadsInstallAndFailuresKeepTheInstalledTree)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray path = "/YFullTeam/YTree/master/current_tree.json";

    server.route(path, {200, treeNamed("FETCHED"), "application/json"});
    store().download(noProgress);
    EXPECT_EQ(installedRoot(), QStringLiteral("FETCHED"));
    const QByteArray installed = test::readFile(YTreeStore::fileURL());

    struct Case {
        const char* what;
        test::HttpFixtureResponse response;
    };
    const Case failures[] = {
        {"not found", {404, "missing", "text/plain"}},
        {"web page", {200, "<!DOCTYPE html><html><body>sign in</body></html>", "text/html"}},
        {"cut body", {200, treeNamed("CUT"), "application/json", std::int64_t(treeNamed("CUT").size() + 500)}},
        {"no tree", {200, "{\"id\":\"x\"}", "application/json"}},
    };
    for (const Case& c : failures) {
        server.route(path, c.response);
        EXPECT_ANY_THROW(store().download(noProgress)) << c.what;
        EXPECT_EQ(test::readFile(YTreeStore::fileURL()), installed) << c.what;
        EXPECT_EQ(installedRoot(), QStringLiteral("FETCHED")) << c.what;
    }
}
