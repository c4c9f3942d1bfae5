#include "CoordinatesFixtures.h"
#include "engine/coordinates/LiftOverStore.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/tasks/TaskPool.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace sorvid;

namespace {

constexpr std::int64_t chr1Of37 = 249250621;
constexpr std::int64_t chr1Of38 = 248956422;

using test::failureOf;

} // namespace

TEST(LiftOverStore, InstallsGzipAndPlainChainsAndReadsTheNewFile)
{
    const test::NoCoordinateReferences fresh;
    test::TempDir dir;
    LiftOverStore& store = LiftOverStore::shared();
    EXPECT_FALSE(store.chain(GenomeBuild::grch37));
    EXPECT_FALSE(store.lift(QStringLiteral("1"), 1001, GenomeBuild::grch37));

    const QByteArray gz = test::gzipBytes(test::chainText(chr1Of37));
    test::writeBytes(dir / "first.chain.gz", gz);
    store.install(GenomeBuild::grch37, dir / "first.chain.gz");
    EXPECT_EQ(test::readFile(LiftOverStore::fileURL(GenomeBuild::grch37)), gz); // kept as chosen
    EXPECT_EQ(store.lift(QStringLiteral("1"), 1001, GenomeBuild::grch37)->position, 5001);

    // A newer file replaces the cached chain at once; plain text works as well as gzip.
    test::writeBytes(dir / "second.chain", test::chainText(chr1Of37, 7000));
    store.install(GenomeBuild::grch37, dir / "second.chain");
    EXPECT_EQ(store.lift(QStringLiteral("1"), 1001, GenomeBuild::grch37)->position, 8001);

    // Only the GRCh37 chain is there: nothing lifts from GRCh38.
    EXPECT_TRUE(store.isInstalled(GenomeBuild::grch37));
    EXPECT_FALSE(store.isInstalled(GenomeBuild::grch38));
    EXPECT_FALSE(store.lift(QStringLiteral("1"), 1001, GenomeBuild::grch38));

    store.remove(GenomeBuild::grch37);
    store.remove(GenomeBuild::grch37); // a missing file is no error
    EXPECT_FALSE(store.isInstalled(GenomeBuild::grch37));
    EXPECT_FALSE(store.chain(GenomeBuild::grch37));
}

TEST(LiftOverStore, RefusesFilesWithoutAChainAndChainsOfTheOtherBuild)
{
    const test::NoCoordinateReferences fresh;
    test::TempDir dir;
    LiftOverStore& store = LiftOverStore::shared();
    const QByteArray good = test::chainText(chr1Of38);
    test::writeBytes(dir / "good.chain", good);
    store.install(GenomeBuild::grch38, dir / "good.chain");

    const QString refused = QStringLiteral("Ungültiges Dateiformat: Keine gültige Chain-Datei.");
    test::writeBytes(dir / "empty.chain", "no chain here\n");
    test::writeBytes(dir / "other.chain", test::chainText(chr1Of37)); // a GRCh37 chain offered as GRCh38
    test::writeBytes(dir / "cut.chain.gz", test::gzipBytes(test::chainText(chr1Of38)).chopped(6));
    EXPECT_EQ(failureOf([&] { store.install(GenomeBuild::grch38, dir / "empty.chain"); }), refused);
    EXPECT_EQ(failureOf([&] { store.install(GenomeBuild::grch38, dir / "other.chain"); }), refused);
    EXPECT_EQ(failureOf([&] { store.install(GenomeBuild::grch38, dir / "cut.chain.gz"); }), refused);
    EXPECT_NE(failureOf([&] { store.install(GenomeBuild::grch38, dir / "missing.chain"); }),
              QStringLiteral("(nothing)"));
    EXPECT_EQ(test::readFile(LiftOverStore::fileURL(GenomeBuild::grch38)), good);
    EXPECT_EQ(store.lift(QStringLiteral("chr1"), 1001, GenomeBuild::grch38)->position, 5001);
}

TEST(LiftOverStore, DownloadsTheChainAndKeepsTheOldFileOnEveryFailure)
{
    const test::NoCoordinateReferences fresh;
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    LiftOverStore& store = LiftOverStore::shared();
    const QByteArray path = "/goldenPath/hg19/liftOver/hg19ToHg38.over.chain.gz";
    const QByteArray first = test::gzipBytes(test::chainText(chr1Of37));
    server.route(path, {.body = first, .pieces = {5, 11}});
    store.download(GenomeBuild::grch37);
    EXPECT_EQ(test::readFile(LiftOverStore::fileURL(GenomeBuild::grch37)), first);

    const QByteArray newer = test::gzipBytes(test::chainText(chr1Of37, 9000));
    // A moved file is followed: each failure also arrives once behind a redirect.
    server.route("/moved/missing", {.status = 404, .body = "missing"});
    server.route("/moved/page", {.body = "<!DOCTYPE html><html>Moved</html>", .contentType = "text/plain"});
    server.route("/moved/cut", {.body = newer.left(newer.size() - 3), .announcedLength = newer.size(), .pieces = {7}});
    const test::HttpFixtureResponse failures[] = {
        {.status = 404, .body = "missing"},
        {.body = "<html><body>Please log in</body></html>", .contentType = "text/html"},
        {.body = newer.left(20), .announcedLength = newer.size()},
        {.body = newer.chopped(8)}, // complete as announced, but the gzip member is cut
        {.status = 301, .location = "/moved/missing"},
        {.status = 302, .location = "/moved/page"},
        {.status = 307, .location = "/moved/cut"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.status);
        server.route(path, failure);
        EXPECT_THROW(store.download(GenomeBuild::grch37), Error);
        EXPECT_EQ(test::readFile(LiftOverStore::fileURL(GenomeBuild::grch37)), first);
    }
    server.route(path, {.status = 404});
    EXPECT_EQ(failureOf([&] { store.download(GenomeBuild::grch37); }),
              QStringLiteral("Ungültiges Dateiformat: Download fehlgeschlagen."));
    EXPECT_EQ(store.lift(QStringLiteral("1"), 1001, GenomeBuild::grch37)->position, 5001);

    server.route("/moved/newer", {.body = newer, .pieces = {3, 1, 4093}});
    server.route(path, {.status = 302, .location = "/moved/newer"});
    store.download(GenomeBuild::grch37);
    EXPECT_EQ(test::readFile(LiftOverStore::fileURL(GenomeBuild::grch37)), newer);
    EXPECT_EQ(store.lift(QStringLiteral("1"), 1001, GenomeBuild::grch37)->position, 10001);
    // No temporary file is left beside the chain.
    EXPECT_TRUE(test::hiddenFilesIn(LiftOverStore::fileURL(GenomeBuild::grch37).parent_path()).empty());
}

TEST(LiftOverStore, ACancelledDownloadLeavesTheInstalledChain)
{
    const test::NoCoordinateReferences fresh;
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    test::TempDir dir;
    LiftOverStore& store = LiftOverStore::shared();
    const QByteArray installed = test::chainText(chr1Of38);
    test::writeBytes(dir / "old.chain", installed);
    store.install(GenomeBuild::grch38, dir / "old.chain");

    QByteArray slow = test::gzipBytes(test::chainText(chr1Of38, 9000));
    slow += QByteArray(200000, '\0'); // padding keeps the transfer going while it is cancelled
    server.route("/goldenPath/hg38/liftOver/hg38ToHg19.over.chain.gz",
                 {.body = slow, .pieces = {1000}, .pause = std::chrono::milliseconds(20)});
    std::stop_source stop;
    std::atomic<bool> done = false;
    QString failure;
    runInBackground(
        [&] {
            failure = failureOf([&] { store.download(GenomeBuild::grch38); });
            done = true;
        },
        stop.get_token());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop.request_stop();
    ASSERT_TRUE(test::waitUntil([&] { return done.load(); }, std::chrono::seconds(5)));
    EXPECT_EQ(failure, TaskCancelled().description());
    EXPECT_EQ(test::readFile(LiftOverStore::fileURL(GenomeBuild::grch38)), installed);
    EXPECT_TRUE(test::hiddenFilesIn(LiftOverStore::fileURL(GenomeBuild::grch38).parent_path()).empty());
}
