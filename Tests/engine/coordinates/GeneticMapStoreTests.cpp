#include "CoordinatesFixtures.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/foundation/FileStreamingError.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

using test::failureOf;

TEST(GeneticMapStore, InstallsAnArchiveInProcessAndServesTheMap)
{
    const test::NoCoordinateReferences fresh;
    test::TempDir dir;
    GeneticMapStore& store = GeneticMapStore::shared();
    EXPECT_FALSE(store.isInstalled());
    EXPECT_FALSE(store.map());
    EXPECT_EQ(store.fileURL().filename(), "geneticmap-GRCh37.bin");
    EXPECT_EQ(GeneticMapStore::grch38().fileURL().filename(), "geneticmap-GRCh38.bin");

    test::writeBytes(dir / "maps.zip", test::makeZip(test::geneticMapEntries()));
    store.install(dir / "maps.zip");
    const auto map = store.map();
    ASSERT_TRUE(map);
    // X comes from the map without "par" in its name: 15 points, 2 cM apart.
    EXPECT_EQ(map->positions[22].size(), 15u);
    EXPECT_NEAR(*map->centiMorgan(23, 2500), 3.0, 1e-6);
    EXPECT_NEAR(*map->centiMorgan(5, 2500), 1.5, 1e-6);

    // The cache file is what a later process decodes.
    const QByteArray cache = test::readFile(store.fileURL());
    EXPECT_EQ(GeneticMap::decode(std::string_view(cache.constData(), std::size_t(cache.size()))), *map);

    // An archive without X installs with an empty X, and replaces the map in memory at once.
    test::writeBytes(dir / "noX.zip", test::makeZip(test::geneticMapEntries(false, 3.0)));
    store.install(dir / "noX.zip");
    EXPECT_TRUE(store.map()->positions[22].empty());
    EXPECT_NEAR(*store.map()->centiMorgan(5, 2500), 4.5, 1e-6);

    store.remove();
    EXPECT_FALSE(store.isInstalled());
    EXPECT_FALSE(store.map());
}

TEST(GeneticMapStore, FailedInstallsLeaveTheOldMap)
{
    const test::NoCoordinateReferences fresh;
    test::TempDir dir;
    GeneticMapStore& store = GeneticMapStore::shared();
    test::writeBytes(dir / "maps.zip", test::makeZip(test::geneticMapEntries()));
    store.install(dir / "maps.zip");
    const QByteArray installed = test::readFile(store.fileURL());

    auto damaged = test::geneticMapEntries();
    damaged[4].crc = 0x12345678; // chromosome 4's map fails its checksum
    auto noMaps = test::geneticMapEntries();
    noMaps.erase(noMaps.begin() + 1, noMaps.end() - 1);
    auto parFolder = test::geneticMapEntries();
    parFolder[7].name = "maps/parts/plink.chr7.GRCh37.map"; // "par" anywhere leaves an entry out
    test::writeBytes(dir / "damaged.zip", test::makeZip(damaged));
    test::writeBytes(dir / "noMaps.zip", test::makeZip(noMaps));
    test::writeBytes(dir / "par.zip", test::makeZip(parFolder));
    test::writeBytes(dir / "text.zip", "chr1 rs1 0.1 100\n");

    const QString incomplete =
        QStringLiteral("Ungültiges Dateiformat: The genetic map is incomplete (chromosomes 1–22 are required).");
    EXPECT_EQ(failureOf([&] { store.install(dir / "damaged.zip"); }),
              QStringLiteral(
                  "Ungültiges Dateiformat: The genetic map maps/plink.chr4.GRCh37.map in the archive is damaged."));
    EXPECT_EQ(failureOf([&] { store.install(dir / "noMaps.zip"); }), incomplete);
    EXPECT_EQ(failureOf([&] { store.install(dir / "par.zip"); }), incomplete);
    EXPECT_EQ(failureOf([&] { store.install(dir / "text.zip"); }),
              QStringLiteral("Ungültiges Dateiformat: No valid ZIP file."));
    EXPECT_EQ(test::readFile(store.fileURL()), installed);
    EXPECT_EQ(store.map()->positions[22].size(), 15u);
}

TEST(GeneticMapStore, ADamagedCacheFileGivesNoMap)
{
    const test::NoCoordinateReferences fresh;
    GeneticMapStore& store = GeneticMapStore::grch38();
    test::writeBytes(store.fileURL(), "SNMAP1\x05\x00");
    EXPECT_FALSE(store.map());
    test::writeBytes(store.fileURL(), "PK\x03\x04");
    EXPECT_FALSE(store.map());
    // Failures are not cached: a repaired file is read on the next call.
    GeneticMap map;
    map.positions[0] = {10, 20};
    map.centiMorgans[0] = {0.0f, 1.0f};
    test::writeBytes(store.fileURL(), map.encoded());
    ASSERT_TRUE(store.map());
    EXPECT_NEAR(*store.map()->centiMorgan(1, 15), 0.5, 1e-9);
}

TEST(GeneticMapStore, DownloadsTheArchiveOfItsBuild)
{
    const test::NoCoordinateReferences fresh;
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    GeneticMapStore& store = GeneticMapStore::grch38();
    const QByteArray path = "/beagle/genetic_maps/plink.GRCh38.map.zip";
    const QByteArray zip = test::makeZip(test::geneticMapEntries());
    server.route(path, {.body = zip.left(zip.size() / 2), .announcedLength = zip.size()});
    EXPECT_EQ(failureOf([&] { store.download(); }), QStringLiteral("Ungültiges Dateiformat: Download fehlgeschlagen."));
    EXPECT_FALSE(store.isInstalled());

    server.route(path, {.body = zip, .pieces = {4096}});
    store.download();
    ASSERT_TRUE(store.map());
    EXPECT_EQ(store.map()->positions[22].size(), 15u);
    EXPECT_EQ(server.hits(path), 2);
}
