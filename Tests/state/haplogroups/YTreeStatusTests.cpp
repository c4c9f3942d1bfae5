// The YFull tree's status: installations run off the main thread and end in a refresh that raises the
// revision once; failures stay in error until the next installation starts.

#include "engine/haplogroups/YTreeFixtures.h"
#include "engine/haplogroups/YTreeStore.h"
#include "state/haplogroups/YTreeStatus.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

const char* const treePath = "/YFullTeam/YTree/master/current_tree.json";
const QString rejectedTree = QStringLiteral("Ungültiges Dateiformat: Der YFull-Baum ist leer oder unvollständig.");

QByteArray validTree()
{
    return test::yfullDocument(QStringLiteral("\"id\":\"R\""), 101);
}

class YTreeStatusTest : public ::testing::Test {
protected:
    YTreeStatusTest()
    {
        YTreeStore::shared().remove();
        status.refresh();
    }
    ~YTreeStatusTest() override
    {
        waitForBackgroundJobs();
        YTreeStore::shared().remove();
        status.refresh();
    }
    bool settle()
    {
        return test::waitUntil([this] { return !status.isDownloading(); });
    }

    YTreeStatus& status = YTreeStatus::shared();
};

} // namespace

TEST_F(YTreeStatusTest, DownloadsOneAtATimeAndKeepTheirFailure)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    EXPECT_FALSE(status.isInstalled());
    EXPECT_FALSE(status.installedDate());

    const std::int64_t start = status.revision();
    status.download(); // the server has no tree
    EXPECT_TRUE(status.isDownloading());
    EXPECT_FALSE(status.error());
    status.download(); // ignored while one runs
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits(treePath), 1);
    EXPECT_EQ(status.error(), QStringLiteral("Ungültiges Dateiformat: Download fehlgeschlagen."));
    EXPECT_FALSE(status.isInstalled());
    EXPECT_EQ(status.revision(), start + 1);

    server.route(treePath, {.body = validTree()});
    status.download();
    EXPECT_FALSE(status.error()); // cleared as the new download starts
    ASSERT_TRUE(settle());
    EXPECT_FALSE(status.error());
    EXPECT_TRUE(status.isInstalled());
    EXPECT_TRUE(status.installedDate());
    EXPECT_EQ(status.revision(), start + 2);
    ASSERT_TRUE(YTreeStore::shared().detailedTree());
    EXPECT_EQ(YTreeStore::shared().detailedTree()->name(0), QStringLiteral("R"));
}

TEST_F(YTreeStatusTest, ImportsReplaceTheTreeAndRejectedFilesChangeNothing)
{
    test::TempDir dir;
    test::writeBytes(dir / "small.json", test::yfullDocument(QStringLiteral("\"id\":\"R\""), 100));
    test::writeBytes(dir / "tree.json", validTree());

    status.importFile(dir / "small.json");
    EXPECT_TRUE(status.isDownloading());
    ASSERT_TRUE(settle());
    EXPECT_EQ(status.error(), rejectedTree);
    EXPECT_FALSE(status.isInstalled());

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    status.importFile(dir / "tree.json");
    EXPECT_FALSE(status.error());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(status.error());
    EXPECT_TRUE(status.isInstalled());
    ASSERT_TRUE(status.installedDate());
    EXPECT_GE(*status.installedDate(), before); // the time of this install, not of the chosen file

    // A rejected update leaves the installed tree in place.
    status.importFile(dir / "small.json");
    ASSERT_TRUE(settle());
    EXPECT_EQ(status.error(), rejectedTree);
    EXPECT_TRUE(status.isInstalled());
}

TEST_F(YTreeStatusTest, RemovalAndOutsideRefreshesRaiseTheRevisionAndKeepTheError)
{
    test::TempDir dir;
    test::writeBytes(dir / "tree.json", validTree());
    test::writeBytes(dir / "broken.json", "{\"children\": [");
    status.importFile(dir / "tree.json");
    ASSERT_TRUE(settle());
    status.importFile(dir / "broken.json");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(status.error());
    const QString failure = *status.error();

    std::int64_t revision = status.revision();
    status.remove();
    ASSERT_TRUE(test::waitUntil([&] { return !status.isInstalled(); }));
    EXPECT_EQ(status.revision(), revision + 1);
    EXPECT_FALSE(status.installedDate());
    EXPECT_EQ(status.error(), failure);
    EXPECT_FALSE(std::filesystem::exists(YTreeStore::fileURL()));

    // Another part of the application removes or installs the file through the store, then refreshes.
    revision = status.revision();
    YTreeStore::shared().importTree(dir / "tree.json");
    EXPECT_FALSE(status.isInstalled());
    status.refresh();
    EXPECT_TRUE(status.isInstalled());
    status.refresh();
    EXPECT_EQ(status.revision(), revision + 2);
}
