#include "CoordinatesFixtures.h"
#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/CytobandStripLayout.h"
#include "engine/foundation/FileStreamingError.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

constexpr std::int64_t chr1Of37 = 249250621;
constexpr std::int64_t chr1Of38 = 248956422;

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

using test::failureOf;

} // namespace

TEST(CytobandMap, NamesBandsAndFindsCentromeres)
{
    const CytobandMap map = CytobandMap::parse(view(test::cytobandTable(chr1Of37)));
    EXPECT_EQ(map.bands[0].front(), (CytobandMap::Band{1, 2300000, QStringLiteral("p36.33"), QStringLiteral("gneg")}));
    EXPECT_EQ(map.bandName(1, 1), QStringLiteral("1p36.33"));
    EXPECT_EQ(map.bandName(1, 2300000), QStringLiteral("1p36.33"));
    EXPECT_FALSE(map.bandName(1, 2300001));
    EXPECT_EQ(map.bandName(23, 155270560), QStringLiteral("Xq28"));
    EXPECT_EQ(map.centromere(1), (std::pair<std::int64_t, std::int64_t>(121500001, 128900000)));
    EXPECT_FALSE(map.centromere(23));
    for (int outside : {0, 24})
        EXPECT_FALSE(map.centromere(outside) || map.bandName(outside, 1));
    EXPECT_EQ(map.bands[22].size(), 2u); // chrY and the contig are left out
    EXPECT_EQ(map.chromosome1End(), chr1Of37);
    // Carriage returns before the line feeds do not change a band.
    EXPECT_EQ(CytobandMap::parse(view(test::cytobandTable(chr1Of37, "\r\n"))).bands, map.bands);
}

TEST(CytobandStore, InstallsGzipOrPlainAndRefusesTablesThatDoNotFit)
{
    const test::NoCoordinateReferences fresh;
    test::TempDir dir;
    CytobandStore& store = CytobandStore::shared();
    EXPECT_FALSE(store.map(GenomeBuild::grch37));
    const QByteArray table = test::cytobandTable(chr1Of37);
    test::writeBytes(dir / "cytoBand.txt.gz", test::gzipBytes(table));
    store.importFile(dir / "cytoBand.txt.gz", GenomeBuild::grch37);
    EXPECT_EQ(test::readFile(CytobandStore::fileURL(GenomeBuild::grch37)), table);
    EXPECT_EQ(CytobandStore::fileURL(GenomeBuild::grch37).filename(), "cytoBand-hg19.txt");
    EXPECT_EQ(store.map(GenomeBuild::grch37)->bandName(1, 1), QStringLiteral("1p36.33"));

    QByteArray noCentromere = table;
    noCentromere.replace("chr7\t121500000\t125000000\tp11.1\tacen", "chr7\t121500000\t125000000\tp11.1\tgneg");
    noCentromere.replace("chr7\t125000000\t128900000\tq11\tacen", "chr7\t125000000\t128900000\tq11\tgneg");
    test::writeBytes(dir / "noCentromere.txt", noCentromere);
    test::writeBytes(dir / "other.txt", test::cytobandTable(chr1Of38)); // a GRCh38 table offered as GRCh37
    test::writeBytes(dir / "page.txt", "<html>nothing</html>");
    const QString refused = QStringLiteral("Ungültiges Dateiformat: No valid UCSC cytoBand file.");
    for (const char* name : {"noCentromere.txt", "other.txt", "page.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(failureOf([&] { store.importFile(dir / name, GenomeBuild::grch37); }), refused);
        EXPECT_EQ(test::readFile(CytobandStore::fileURL(GenomeBuild::grch37)), table);
    }
    store.importFile(dir / "other.txt", GenomeBuild::grch38);
    EXPECT_EQ(store.map(GenomeBuild::grch38)->chromosome1End(), chr1Of38);

    store.remove(GenomeBuild::grch37);
    EXPECT_FALSE(store.isInstalled(GenomeBuild::grch37));
    EXPECT_FALSE(store.map(GenomeBuild::grch37));
}

TEST(CytobandStore, DownloadsTheTableOfItsBuild)
{
    const test::NoCoordinateReferences fresh;
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    CytobandStore& store = CytobandStore::shared();
    const QByteArray path = "/goldenPath/hg38/database/cytoBand.txt.gz";
    server.route(path, {.status = 503, .body = "busy"});
    EXPECT_EQ(failureOf([&] { store.download(GenomeBuild::grch38); }),
              QStringLiteral("Ungültiges Dateiformat: Download failed."));
    EXPECT_FALSE(store.isInstalled(GenomeBuild::grch38));

    const QByteArray table = test::cytobandTable(chr1Of38);
    server.route(path, {.body = test::gzipBytes(table), .pieces = {333}});
    store.download(GenomeBuild::grch38);
    EXPECT_EQ(test::readFile(CytobandStore::fileURL(GenomeBuild::grch38)), table);
    EXPECT_TRUE(store.map(GenomeBuild::grch38)->centromere(22));
}

TEST(CytobandStrip, PlacesAndShadesBands)
{
    const std::pair<const char*, double> shades[] = {{"gneg", 0.08},     {"gpos25", 0.2175}, {"gpos50", 0.355},
                                                     {"gpos75", 0.4925}, {"gpos100", 0.63},  {"gvar", 0.41},
                                                     {"stalk", 0.41},    {"gpos", 0.08},     {"gposx", 0.08}};
    for (const auto& [stain, opacity] : shades) {
        const auto items =
            layoutCytobandStrip({{1, 1001, QStringLiteral("p1"), QString::fromLatin1(stain)}}, 300, 3000000, false);
        EXPECT_NEAR(items[0].opacity, opacity, 1e-12) << stain;
        EXPECT_FALSE(items[0].centromere);
    }
    const std::vector<CytobandMap::Band> bands{
        {1, 1001, QStringLiteral("p36"), QStringLiteral("gneg")},
        {1, 600001, QStringLiteral("p35"), QStringLiteral("gpos50")},
        {1, 300001, QStringLiteral("p11"), QStringLiteral("acen")},
    };
    const auto items = layoutCytobandStrip(bands, 300, 3000000, true);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_DOUBLE_EQ(items[0].width, 1.0); // 0.1 raised to the minimum
    EXPECT_DOUBLE_EQ(items[1].width, 60.0);
    EXPECT_TRUE(items[1].showsName);
    EXPECT_DOUBLE_EQ(items[2].width, 30.0);
    EXPECT_FALSE(items[2].showsName);
    EXPECT_TRUE(items[2].centromere);
    EXPECT_DOUBLE_EQ(items[2].opacity, 0.55);
    EXPECT_EQ(items[2].toolTip, QStringLiteral("p11 · centromere"));
    EXPECT_FALSE(layoutCytobandStrip(bands, 300, 3000000, false)[1].showsName);
    EXPECT_TRUE(layoutCytobandStrip(bands, 300, 0, true).empty());
}
