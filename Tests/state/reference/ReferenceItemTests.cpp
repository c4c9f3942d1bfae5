#include "platform/tasks/Error.h"
#include "state/reference/FakeReferenceStore.h"
#include "state/reference/ReferenceItem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorvid;
using namespace std::chrono_literals;

namespace {

using test::FakeStore;

bool idle(const ReferenceItem& item)
{
    return test::waitUntil([&] { return !item.isBusy(); });
}

} // namespace

TEST(ReferenceItem, StartsFromThePackagesFilesAndRunsOneOperationAtATime)
{
    FakeStore store;
    store.installed = true;
    const auto item = store.item();
    EXPECT_TRUE(item->isInstalled());
    EXPECT_EQ(item->id(), QStringLiteral("fake"));
    EXPECT_EQ(item->revision(), 0);

    item->download();
    item->download();
    item->importFile("/nowhere.json");
    EXPECT_TRUE(item->isBusy());
    ASSERT_TRUE(test::waitUntil([&] { return store.downloads == 1; }));
    store.release = true;
    ASSERT_TRUE(idle(*item));
    EXPECT_EQ(store.downloads, 1);
    EXPECT_EQ(store.imports, 0);
    EXPECT_EQ(item->revision(), 1);

    store.release = false;
    item->importFile("/chosen.json");
    item->download(); // ignored while the import runs
    ASSERT_TRUE(idle(*item));
    EXPECT_EQ(store.imports, 1);
    EXPECT_EQ(store.downloads, 1);
    EXPECT_EQ(item->revision(), 2);
}

TEST(ReferenceItem, ACancelledDownloadEndsQuietlyAndKeepsAnEarlierInstallation)
{
    FakeStore store;
    store.installed = true;
    const auto item = store.item();
    std::vector<std::optional<double>> seen;
    QObject::connect(item.get(), &ReferenceItem::changed, [&] { seen.push_back(item->progress()); });

    item->download();
    ASSERT_TRUE(test::waitUntil([&] { return store.downloads == 1; }));
    item->cancelDownload();
    ASSERT_TRUE(idle(*item));
    EXPECT_FALSE(item->error());
    EXPECT_FALSE(item->progress());
    EXPECT_TRUE(item->isInstalled());
    EXPECT_EQ(item->revision(), 1);
    // A store that reports nothing leaves the progress empty from start to end.
    for (const auto& progress : seen)
        EXPECT_FALSE(progress);
}

TEST(ReferenceItem, ShowsProgressOnlyWhileADownloadRuns)
{
    FakeStore store;
    store.report = 0.25;
    const auto item = store.item();
    item->download();
    ASSERT_TRUE(test::waitUntil([&] { return item->progress().has_value(); }));
    EXPECT_EQ(item->progress(), 0.25);
    EXPECT_TRUE(item->isBusy());
    store.release = true;
    ASSERT_TRUE(idle(*item));
    EXPECT_FALSE(item->progress());
    EXPECT_TRUE(item->isInstalled());
}

TEST(ReferenceItem, KeepsTheLastFailureUntilTheNextDownloadOrImportStarts)
{
    FakeStore store;
    store.release = true;
    store.downloadFailure = QStringLiteral("Ungültiges Dateiformat: Download failed.");
    store.importFailure = QStringLiteral("Cannot read tree.json: Permission denied");
    const auto item = store.item();

    item->download();
    ASSERT_TRUE(idle(*item));
    EXPECT_EQ(item->error(), QStringLiteral("Ungültiges Dateiformat: Download failed."));
    EXPECT_EQ(item->revision(), 1);

    item->importFile("/tree.json");
    EXPECT_FALSE(item->error()); // cleared as the import starts
    ASSERT_TRUE(idle(*item));
    EXPECT_EQ(item->error(), QStringLiteral("Cannot read tree.json: Permission denied"));
    EXPECT_FALSE(item->isInstalled());
    EXPECT_EQ(item->revision(), 2);

    // A removal of a package that is not there still counts, and leaves the failure's text.
    item->remove();
    ASSERT_TRUE(test::waitUntil([&] { return item->revision() == 3; }));
    EXPECT_FALSE(item->isInstalled());
    EXPECT_TRUE(item->error());

    store.downloadFailure.reset();
    item->download();
    EXPECT_FALSE(item->error());
    ASSERT_TRUE(idle(*item));
    EXPECT_TRUE(item->isInstalled());
    EXPECT_FALSE(item->error());
}

TEST(ReferenceItem, EveryRemovalRaisesTheRevision)
{
    FakeStore store;
    store.installed = true;
    const auto item = store.item();
    item->remove();
    item->remove();
    ASSERT_TRUE(test::waitUntil([&] { return item->revision() == 2; }));
    EXPECT_FALSE(item->isInstalled());
    item->refresh();
    EXPECT_EQ(item->revision(), 3);
}
