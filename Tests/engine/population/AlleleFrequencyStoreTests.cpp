#include "PopulationFixtures.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "platform/tasks/Error.h"
#include "support/TestDeflate.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace sorvid;

namespace {

const QByteArray publishedPath =
    "/vol1/ftp/release/20130502/ALL.wgs.phase3_shapeit2_mvncall_integrated_v5c.20130502.sites.vcf.gz";

using test::failureOf;

/// The sites VCF of count usable sites as block-gzip data: one gzip member per 64 KiB of text.
QByteArray blockGzip(const QByteArray& text)
{
    QByteArray out;
    for (qsizetype at = 0; at < text.size(); at += 65536)
        out += test::deflateBytes(text.mid(at, 65536), 31, Z_DEFAULT_COMPRESSION);
    return out;
}

const QString tooFew = QStringLiteral("Ungültiges Dateiformat: No usable 1000 Genomes sites file.");

} // namespace

TEST(AlleleFrequencyStore, ImportsPlainAndGzipFilesAlikeAndNeedsEnoughSites)
{
    test::TempDir dir;
    AlleleFrequencyStore& store = AlleleFrequencyStore::shared();
    EXPECT_EQ(AlleleFrequencyStore::fileURL().filename(), "allele-frequencies-1000G-GRCh37.bin");
    EXPECT_FALSE(store.isInstalled());
    EXPECT_FALSE(store.table());

    const QByteArray exactlyTooFew = test::sitesVcf(100'000);
    const QByteArray enough = test::sitesVcf(100'001);
    test::writeBytes(dir / "few.vcf", exactlyTooFew);
    EXPECT_EQ(failureOf([&] { store.importFile(dir / "few.vcf"); }), tooFew);
    EXPECT_FALSE(store.isInstalled());

    test::writeBytes(dir / "sites.vcf", enough);
    store.importFile(dir / "sites.vcf");
    const QByteArray plain = test::readFile(AlleleFrequencyStore::fileURL());
    const auto table = store.table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->siteCount(), 100'001);
    EXPECT_EQ(table->site(3, 1000)->ref, 'G');
    // The second call hands out the same decoded table.
    EXPECT_EQ(store.table(), table);

    // The same VCF gzipped, under an upper-case extension, or under none at all, gives the same bytes.
    for (const char* name : {"sites.vcf.GZ", "sites.bin"}) {
        test::writeBytes(dir / name, blockGzip(enough));
        store.importFile(dir / name);
        EXPECT_EQ(test::readFile(AlleleFrequencyStore::fileURL()), plain) << name;
    }
    // A table handed out before stays readable after a new install replaced the file.
    EXPECT_EQ(table->site(3, 1000)->ref, 'G');

    store.remove();
    EXPECT_FALSE(store.isInstalled());
    EXPECT_FALSE(store.table());
    store.remove(); // nothing installed: nothing happens
    EXPECT_EQ(table->siteCount(), 100'001);
}

TEST(AlleleFrequencyStore, FailedImportsLeaveTheInstalledTable)
{
    test::TempDir dir;
    AlleleFrequencyStore& store = AlleleFrequencyStore::shared();
    test::writeBytes(dir / "sites.vcf", test::sitesVcf(100'001));
    store.importFile(dir / "sites.vcf");
    const QByteArray installed = test::readFile(AlleleFrequencyStore::fileURL());
    const auto table = store.table();

    const QByteArray gzip = blockGzip(test::sitesVcf(120'000));
    test::writeBytes(dir / "cut.vcf.gz", gzip.left(gzip.size() / 2)); // a member cut off
    test::writeBytes(dir / "text.vcf", "#CHROM\tPOS\n1\t100\n");
    EXPECT_NE(failureOf([&] { store.importFile(dir / "cut.vcf.gz"); }), QStringLiteral("(nothing)"));
    EXPECT_EQ(failureOf([&] { store.importFile(dir / "text.vcf"); }), tooFew);
    EXPECT_EQ(failureOf([&] { store.importFile(dir / "missing.vcf"); }),
              QStringLiteral("Cannot read missing.vcf: No such file or directory"));
    EXPECT_EQ(test::readFile(AlleleFrequencyStore::fileURL()), installed);
    EXPECT_EQ(store.table(), table);
    store.remove();
}

TEST(AlleleFrequencyStore, ADamagedTableFileGivesNoTableUntilRepaired)
{
    AlleleFrequencyStore& store = AlleleFrequencyStore::shared();
    test::writeBytes(AlleleFrequencyStore::fileURL(), "SNAF1000G1\x05");
    EXPECT_TRUE(store.isInstalled());
    EXPECT_FALSE(store.table());
    AlleleFrequencyTable::Builder builder;
    builder.add(test::siteLine("4", 44, 'A', 'C', {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}));
    test::writeBytes(AlleleFrequencyStore::fileURL(), builder.encoded());
    ASSERT_TRUE(store.table());
    EXPECT_EQ(store.table()->site(4, 44)->alt, 'C');
    store.remove();
}

TEST(AlleleFrequencyStore, BuildsTheTableWhileTheDownloadStreams)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    AlleleFrequencyStore& store = AlleleFrequencyStore::shared();
    EXPECT_EQ(AlleleFrequencyStore::downloadURL().path(), QString::fromLatin1(publishedPath));

    server.route(publishedPath, {.status = 404, .body = "not here"});
    EXPECT_EQ(failureOf([&] { store.download(); }),
              QStringLiteral("Ungültiges Dateiformat: Download failed (HTTP 404)."));
    EXPECT_FALSE(store.isInstalled());

    const QByteArray body = blockGzip(test::sitesVcf(100'001));
    server.route(publishedPath, {.body = body.left(body.size() - 1000), .announcedLength = body.size()});
    EXPECT_NE(failureOf([&] { store.download(); }), QStringLiteral("(nothing)"));
    EXPECT_FALSE(store.isInstalled());

    std::vector<double> progress;
    server.route(publishedPath, {.body = body, .pieces = {65536}});
    store.download([&](double fraction) { progress.push_back(fraction); });
    ASSERT_TRUE(store.table());
    EXPECT_EQ(store.table()->siteCount(), 100'001);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    store.remove();
}
