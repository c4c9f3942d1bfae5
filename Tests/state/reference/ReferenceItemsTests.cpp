#include "engine/coordinates/CytobandStore.h"
#include "engine/coordinates/GeneticMapStore.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "engine/haplogroups/FTDNAFixtures.h"
#include "engine/haplogroups/FTDNATreeStore.h"
#include "engine/interpretation/ClinVarStore.h"
#include "engine/interpretation/GWASCatalogStore.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/PopulationFixtures.h"
#include "state/reference/ReferenceItems.h"
#include "support/TestDeflate.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace sorvid;
using Kind = FTDNATree::Kind;

namespace {

QByteArray treeDocument(const char* root, int filler = 101)
{
    return test::ftdnaDocument({test::ftdnaNode(1, 0, QString::fromLatin1(root))}, filler);
}

bool idle(const ReferenceItem& item)
{
    return test::waitUntil([&] { return !item.isBusy(); });
}

class ReferenceCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        FTDNATreeStore::shared().remove(Kind::y);
        FTDNATreeStore::shared().remove(Kind::mt);
        for (const GenomeBuild build : allGenomeBuilds)
            CytobandStore::shared().remove(build);
        GeneticMapStore::grch38().remove();
        AncientDNAStore::shared().remove();
        GWASCatalogStore::shared().remove();
        AlleleFrequencyStore::shared().remove();
        // The items are shared too: they read again what is installed now.
        for (ReferenceItem* item : ReferenceItems::all())
            item->refresh();
    }
};

} // namespace

TEST(ReferenceCatalogue, ListsItsPackagesOnceEachInDisplayOrder)
{
    QStringList ids;
    for (const ReferenceItem* item : ReferenceItems::all())
        ids.append(item->id());
    EXPECT_EQ(ids, (QStringList{QStringLiteral("gmap38"), QStringLiteral("cytogrch37"), QStringLiteral("cytogrch38"),
                                QStringLiteral("ftdnay"), QStringLiteral("ftdnamt"), QStringLiteral("aadr"),
                                QStringLiteral("af"), QStringLiteral("clinvargrch37"), QStringLiteral("clinvargrch38"),
                                QStringLiteral("gwas")}));
    EXPECT_EQ(&ReferenceItems::ftdnaY(), &ReferenceItems::ftdnaY());
    EXPECT_EQ(ReferenceItems::all()[3], &ReferenceItems::ftdnaY());

    std::vector<std::string> names;
    for (const auto& path : ReferenceFiles::newURLs())
        names.push_back(path.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{
                         "allele-frequencies-1000G-GRCh37.bin", "aadr-samples.tsv", "gwas-catalog.tsv",
                         "ftdna-y-tree.tsv", "ftdna-mt-tree.tsv", "cytoBand-hg19.txt", "cytoBand-hg38.txt",
                         ClinVarStore::fileURL(GenomeBuild::grch37).filename().string(),
                         ClinVarStore::otherURL(GenomeBuild::grch37).filename().string(), "clinvar-GRCh37.tsv",
                         ClinVarStore::fileURL(GenomeBuild::grch38).filename().string(),
                         ClinVarStore::otherURL(GenomeBuild::grch38).filename().string(), "clinvar-GRCh38.tsv"}));
}

TEST_F(ReferenceCatalogueTest, ImportsAFamilyTreeDNATreeAndKeepsItWhenTheNextIsRefused)
{
    test::TempDir dir;
    test::writeBytes(dir / "y.json", treeDocument("GOOD"));
    test::writeBytes(dir / "small.json", treeDocument("SMALL", 20));
    ReferenceItem& item = ReferenceItems::ftdnaY();
    const std::int64_t revision = item.revision();

    item.importFile(dir / "y.json");
    ASSERT_TRUE(idle(item));
    EXPECT_TRUE(item.isInstalled());
    EXPECT_FALSE(item.error());
    EXPECT_EQ(item.revision(), revision + 1);
    const QByteArray installed = test::readFile(FTDNATreeStore::fileURL(Kind::y));

    for (const char* name : {"small.json", "missing.json"}) {
        item.importFile(dir / name);
        ASSERT_TRUE(idle(item));
        EXPECT_TRUE(item.error()) << name;
        EXPECT_TRUE(item.isInstalled()) << name;
        EXPECT_EQ(test::readFile(FTDNATreeStore::fileURL(Kind::y)), installed) << name;
    }
    EXPECT_EQ(item.error(), QStringLiteral("Datei nicht gefunden"));
    EXPECT_FALSE(ReferenceItems::ftdnaMt().isInstalled());
}

TEST_F(ReferenceCatalogueTest, DownloadsThroughTheStoreAndReportsAFailedOne)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    ReferenceItem& item = ReferenceItems::ftdnaMt();
    server.route("/public/mt-dna-haplotree/get", {.body = treeDocument("MITO"), .contentType = "application/json"});
    item.download();
    ASSERT_TRUE(idle(item));
    EXPECT_FALSE(item.error());
    EXPECT_TRUE(item.isInstalled());
    EXPECT_EQ(FTDNATreeStore::shared().tree(Kind::mt)->branches.front().name, QStringLiteral("MITO"));

    server.route("/public/mt-dna-haplotree/get", {.status = 503, .body = "busy"});
    item.download();
    ASSERT_TRUE(idle(item));
    EXPECT_EQ(item.error(), QStringLiteral("Ungültiges Dateiformat: Download failed."));
    EXPECT_TRUE(item.isInstalled());
    EXPECT_EQ(FTDNATreeStore::shared().tree(Kind::mt)->branches.front().name, QStringLiteral("MITO"));
}

TEST_F(ReferenceCatalogueTest, TheAlleleFrequencyDownloadReportsProgressAndACancelEndsQuietly)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray path = AlleleFrequencyStore::downloadURL().path().toUtf8();
    const QByteArray body = test::deflateBytes(test::sitesVcf(100'001), 31, Z_DEFAULT_COMPRESSION);
    ReferenceItem& item = ReferenceItems::alleleFrequencies();
    std::vector<double> seen;
    const auto connection = QObject::connect(&item, &ReferenceItem::changed, [&] {
        if (item.progress())
            seen.push_back(*item.progress());
    });

    server.route(path, {.body = body, .pieces = {int(body.size() / 40 + 1)}, .pause = std::chrono::milliseconds(10)});
    item.download();
    ASSERT_TRUE(idle(item));
    EXPECT_FALSE(item.error());
    EXPECT_TRUE(item.isInstalled());
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(seen.back(), 0.9);
    ASSERT_TRUE(AlleleFrequencyStore::shared().table());
    EXPECT_EQ(AlleleFrequencyStore::shared().table()->siteCount(), 100'001);

    // A cancelled update keeps the table installed and says nothing.
    server.route(path, {.body = body, .pieces = {4096}, .pause = std::chrono::milliseconds(50)});
    item.download();
    ASSERT_TRUE(test::waitUntil([&] { return item.progress().has_value(); }));
    item.cancelDownload();
    ASSERT_TRUE(idle(item));
    EXPECT_FALSE(item.error());
    EXPECT_FALSE(item.progress());
    EXPECT_TRUE(item.isInstalled());
    QObject::disconnect(connection);
}

TEST_F(ReferenceCatalogueTest, RemovingTheNewFilesRefreshesEveryItem)
{
    test::TempDir dir;
    test::writeBytes(dir / "y.json", treeDocument("GOOD"));
    ReferenceItems::ftdnaY().importFile(dir / "y.json");
    ASSERT_TRUE(idle(ReferenceItems::ftdnaY()));
    test::writeBytes(GeneticMapStore::grch38().fileURL(), "SNMAP1 kept as it is");
    test::writeBytes(GWASCatalogStore::fileURL(), "rs1\tA");
    test::writeBytes(AlleleFrequencyStore::fileURL(), "SNAF1000G1 kept until removed");
    ReferenceItems::alleleFrequencies().refresh();
    ASSERT_TRUE(ReferenceItems::alleleFrequencies().isInstalled());
    ReferenceItems::gwasCatalog().refresh();
    ASSERT_TRUE(ReferenceItems::gwasCatalog().isInstalled());
    ASSERT_TRUE(ReferenceItems::ftdnaY().isInstalled());

    std::vector<std::int64_t> before;
    for (const ReferenceItem* item : ReferenceItems::all())
        before.push_back(item->revision());
    bool done = false;
    ReferenceFiles::removeNew([&] { done = true; });
    ASSERT_TRUE(test::waitUntil([&] { return done; }));

    const auto items = ReferenceItems::all();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->revision(), before[i] + 1) << items[i]->id().toStdString();
        EXPECT_EQ(items[i]->isInstalled(), items[i] == &ReferenceItems::geneticMap38()) << items[i]->id().toStdString();
    }
    for (const auto& path : ReferenceFiles::newURLs())
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(GeneticMapStore::grch38().fileURL()));
    EXPECT_FALSE(FTDNATreeStore::shared().tree(Kind::y));
}
