#include "engine/coordinates/CoordinatesFixtures.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/coordinates/LiftOverStore.h"
#include "state/coordinates/GeneticMapStatus.h"
#include "state/coordinates/LiftOverStatus.h"
#include "support/TestDeflate.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace sorvid;

namespace {

QByteArray gzip(const QByteArray& data)
{
    return test::deflateBytes(data, 31, Z_DEFAULT_COMPRESSION);
}

} // namespace

TEST(LiftOverStatus, PublishesDownloadsAndTheirFailures)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    LiftOverStatus& status = LiftOverStatus::shared();
    int changes = 0;
    QObject::connect(&status, &LiftOverStatus::changed, [&] { ++changes; });
    EXPECT_TRUE(status.installed().empty());

    status.download(GenomeBuild::grch38); // the server knows no such file
    EXPECT_TRUE(status.isBusy(GenomeBuild::grch38));
    EXPECT_FALSE(status.isBusy(GenomeBuild::grch37));
    EXPECT_FALSE(status.error());
    ASSERT_TRUE(test::waitUntil([&] { return status.busy().empty(); }));
    EXPECT_EQ(status.error(), QStringLiteral("Ungültiges Dateiformat: Download fehlgeschlagen."));
    EXPECT_TRUE(status.installed().empty());

    server.route("/goldenPath/hg38/liftOver/hg38ToHg19.over.chain.gz",
                 {.body = gzip("chain 1 chr1 248956422 + 0 10 chr1 249250621 + 0 10 1\n10\n")});
    status.download(GenomeBuild::grch38);
    EXPECT_FALSE(status.error()); // cleared by the new download
    ASSERT_TRUE(test::waitUntil([&] { return status.busy().empty(); }));
    EXPECT_FALSE(status.error());
    EXPECT_EQ(status.installed(), std::set<GenomeBuild>{GenomeBuild::grch38});
    EXPECT_GT(changes, 3);

    status.remove(GenomeBuild::grch38);
    EXPECT_TRUE(status.installed().empty());
}

TEST(LiftOverStatus, EachBuildIsBusyOnItsOwnAndAnImportKeepsItsBuild)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    LiftOverStatus& status = LiftOverStatus::shared();
    const QByteArray chain37 = gzip("chain 1 chr1 249250621 + 0 10 chr1 248956422 + 0 10 1\n10\n");
    server.route("/goldenPath/hg19/liftOver/hg19ToHg38.over.chain.gz",
                 {.body = chain37, .pieces = {4}, .pause = std::chrono::milliseconds(40)});

    // A slow GRCh37 download stays busy while a GRCh38 download starts, fails and ends.
    status.download(GenomeBuild::grch37);
    status.download(GenomeBuild::grch38);
    EXPECT_EQ(status.busy(), (std::set<GenomeBuild>{GenomeBuild::grch37, GenomeBuild::grch38}));
    ASSERT_TRUE(test::waitUntil([&] { return !status.isBusy(GenomeBuild::grch38); }));
    EXPECT_TRUE(status.isBusy(GenomeBuild::grch37));
    EXPECT_TRUE(status.error());
    status.download(GenomeBuild::grch37); // ignored while that build runs
    ASSERT_TRUE(test::waitUntil([&] { return status.busy().empty(); }));
    EXPECT_EQ(server.hits("/goldenPath/hg19/liftOver/hg19ToHg38.over.chain.gz"), 1);
    EXPECT_EQ(status.installed(), std::set<GenomeBuild>{GenomeBuild::grch37});

    // The import of a GRCh38 chain lands on GRCh38 and clears the failure before it.
    test::TempDir dir;
    test::writeBytes(dir / "hg38ToHg19.over.chain", "chain 1 chr1 248956422 + 0 10 chr1 249250621 + 0 10 1\n10\n");
    status.importFile(GenomeBuild::grch38, dir / "hg38ToHg19.over.chain");
    EXPECT_TRUE(status.isBusy(GenomeBuild::grch38));
    EXPECT_FALSE(status.error());
    ASSERT_TRUE(test::waitUntil([&] { return status.busy().empty(); }));
    EXPECT_FALSE(status.error());
    EXPECT_EQ(status.installed(), (std::set<GenomeBuild>{GenomeBuild::grch37, GenomeBuild::grch38}));

    for (GenomeBuild build : allGenomeBuilds)
        status.remove(build);
    EXPECT_TRUE(status.installed().empty());
}

TEST(GeneticMapStatus, RunsOneDownloadAtATimeAndReportsImports)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    server.route(
        "/beagle/genetic_maps/plink.GRCh37.map.zip",
        {.body = QByteArray("PK") + QByteArray(5000, 'x'), .pieces = {100}, .pause = std::chrono::milliseconds(20)});
    GeneticMapStatus& status = GeneticMapStatus::shared();
    EXPECT_FALSE(status.isInstalled());
    status.download();
    EXPECT_TRUE(status.isBusy());
    status.download(); // ignored while busy
    ASSERT_TRUE(test::waitUntil([&] { return !status.isBusy(); }));
    EXPECT_EQ(server.hits("/beagle/genetic_maps/plink.GRCh37.map.zip"), 1);
    EXPECT_EQ(status.error(), QStringLiteral("Ungültiges Dateiformat: No valid ZIP file."));
    EXPECT_FALSE(status.isInstalled());

    test::TempDir dir;
    test::writeBytes(dir / "maps.zip", test::makeZip(test::autosomalMapEntries()));
    status.importFile(dir / "maps.zip");
    EXPECT_FALSE(status.error());
    ASSERT_TRUE(test::waitUntil([&] { return !status.isBusy(); }));
    EXPECT_FALSE(status.error());
    EXPECT_TRUE(status.isInstalled());
    ASSERT_TRUE(status.store().map());
    EXPECT_NEAR(*status.store().map()->centiMorgan(2, 150), 0.5, 1e-6);

    status.remove();
    EXPECT_FALSE(status.isInstalled());
}
