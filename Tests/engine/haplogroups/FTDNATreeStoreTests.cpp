#include "FTDNAFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

using namespace sorvid;
using Kind = FTDNATree::Kind;

namespace {

QByteArray documentNamed(const char* rootName, int filler = 101)
{
    return test::ftdnaDocument({test::ftdnaNode(1, 0, QString::fromLatin1(rootName))}, filler);
}

class FTDNATreeStoreTest : public ::testing::Test {
protected:
    void SetUp() override { removeBoth(); }
    void TearDown() override { removeBoth(); }
    static void removeBoth()
    {
        store().remove(Kind::y);
        store().remove(Kind::mt);
    }
    static FTDNATreeStore& store() { return FTDNATreeStore::shared(); }
    static QString installedRoot(Kind kind)
    {
        const auto tree = store().tree(kind);
        return tree ? tree->branches.front().name : QStringLiteral("(none)");
    }
};

} // namespace

TEST(FTDNATreeStoreStatics, NamesItsFilesAndThePublicServiceByKind)
{
    EXPECT_EQ(FTDNATreeStore::fileURL(Kind::y).filename(), "ftdna-y-tree.tsv");
    EXPECT_EQ(FTDNATreeStore::fileURL(Kind::mt).filename(), "ftdna-mt-tree.tsv");
    EXPECT_EQ(FTDNATreeStore::downloadURL(Kind::y).toString(),
              QStringLiteral("https://www.familytreedna.com/public/y-dna-haplotree/get"));
    EXPECT_EQ(FTDNATreeStore::downloadURL(Kind::mt).toString(),
              QStringLiteral("https://www.familytreedna.com/public/mt-dna-haplotree/get"));
}

TEST_F(FTDNATreeStoreTest, ImportsWritesTheCompactTextAndKeepsTheKindsApart)
{
    EXPECT_FALSE(store().tree(Kind::y));
    EXPECT_FALSE(FTDNATreeStore::isInstalled(Kind::y));
    test::TempDir dir;
    const QByteArray json = documentNamed("FIRST");
    test::writeBytes(dir / "tree.json", json);
    store().importFile(dir / "tree.json", Kind::y);
    EXPECT_EQ(test::readFile(dir / "tree.json"), json); // the chosen file is left alone
    EXPECT_TRUE(FTDNATreeStore::isInstalled(Kind::y));
    EXPECT_FALSE(FTDNATreeStore::isInstalled(Kind::mt));
    EXPECT_EQ(test::readFile(FTDNATreeStore::fileURL(Kind::y)),
              FTDNATree::compactTSV(std::string_view(json.constData(), std::size_t(json.size())), Kind::y));
    EXPECT_EQ(installedRoot(Kind::y), QStringLiteral("FIRST"));
    EXPECT_EQ(store().tree(Kind::y)->tree.sourceName(), QStringLiteral("FTDNA"));
    EXPECT_EQ(store().tree(Kind::y), store().tree(Kind::y)); // read once, then shared
    EXPECT_FALSE(store().tree(Kind::mt));

    store().remove(Kind::y);
    EXPECT_FALSE(FTDNATreeStore::isInstalled(Kind::y));
    EXPECT_FALSE(store().tree(Kind::y));
    store().remove(Kind::y); // nothing there: ignored
}

TEST_F(FTDNATreeStoreTest, ARejectedImportOrAFailedWriteLeavesTheInstalledTree)
{
    test::TempDir dir;
    test::writeBytes(dir / "first.json", documentNamed("FIRST"));
    store().importFile(dir / "first.json", Kind::mt);
    const QByteArray installed = test::readFile(FTDNATreeStore::fileURL(Kind::mt));

    test::writeBytes(dir / "small.json", documentNamed("SMALL", 99));
    test::writeBytes(dir / "broken.json", "{\"allNodes\":{\"a\":{\"haplogroupId\":\"1\"}}}");
    for (const char* name : {"small.json", "broken.json", "missing.json"}) {
        EXPECT_THROW(store().importFile(dir / name, Kind::mt), FileStreamingError) << name;
        EXPECT_EQ(test::readFile(FTDNATreeStore::fileURL(Kind::mt)), installed) << name;
        EXPECT_EQ(installedRoot(Kind::mt), QStringLiteral("FIRST")) << name;
    }

    // A file-size limit below the new text makes its write fail, as a full disk would.
    const QByteArray second = documentNamed("SECOND", 3000);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = rlim_t(installed.size() + 100);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_ANY_THROW(store().install(second, Kind::mt));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(test::readFile(FTDNATreeStore::fileURL(Kind::mt)), installed);
    EXPECT_EQ(installedRoot(Kind::mt), QStringLiteral("FIRST"));
}

TEST_F(FTDNATreeStoreTest, ADamagedInstalledFileIsReportedAndReadAgainNextTime)
{
    test::writeBytes(FTDNATreeStore::fileURL(Kind::y), "R\t-1\t0\t\t\t");
    EXPECT_THROW(store().tree(Kind::y), FileStreamingError);
    test::writeBytes(FTDNATreeStore::fileURL(Kind::y), test::ftdnaFillerLines(101, 0).toUtf8());
    EXPECT_EQ(installedRoot(Kind::y), QStringLiteral("F0"));
}

TEST_F(FTDNATreeStoreTest, DownloadsInstallAndFailuresLeaveTheFileByteForByte)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray path = "/public/y-dna-haplotree/get";
    server.route(path, {200, documentNamed("FETCHED"), "application/json"});
    store().download(Kind::y);
    EXPECT_EQ(installedRoot(Kind::y), QStringLiteral("FETCHED"));
    EXPECT_FALSE(FTDNATreeStore::isInstalled(Kind::mt)); // the mt tree has its own address
    const QByteArray installed = test::readFile(FTDNATreeStore::fileURL(Kind::y));

    struct Case {
        const char* what;
        test::HttpFixtureResponse response;
        const char* detail; // of the invalid-format failure; empty for another error
    };
    const QByteArray cut = documentNamed("CUT");
    const Case failures[] = {
        {"not found", {404, "missing", "text/plain"}, "Download failed."},
        {"web page", {200, "<!DOCTYPE html><html><body>sign in</body></html>", "text/html"}, "Download failed."},
        {"cut body", {200, cut, "application/json", std::int64_t(cut.size() + 500)}, "Download failed."},
        {"too small", {200, documentNamed("SMALL", 50), "application/json"}, "The FTDNA tree is empty or incomplete."},
        {"no tree",
         {200, "{\"id\":\"x\"}", "application/json"},
         "The FTDNA tree has an unexpected format: "
         "\"allNodes\" is missing."},
    };
    for (const Case& c : failures) {
        server.route(path, c.response);
        try {
            store().download(Kind::y);
            ADD_FAILURE() << c.what << " was installed";
        } catch (const FileStreamingError& error) {
            EXPECT_EQ(error.detail(), QString::fromUtf8(c.detail)) << c.what;
        }
        EXPECT_EQ(test::readFile(FTDNATreeStore::fileURL(Kind::y)), installed) << c.what;
        EXPECT_EQ(installedRoot(Kind::y), QStringLiteral("FETCHED")) << c.what;
    }
    // Nothing of the downloads is left beside the installed file.
    for (const auto& entry : std::filesystem::directory_iterator(FTDNATreeStore::fileURL(Kind::y).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}
