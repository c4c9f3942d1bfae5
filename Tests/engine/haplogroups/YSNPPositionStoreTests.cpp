#include "YBrowseFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

const QString noListError = QStringLiteral("Ungültiges Dateiformat: Keine gültige YBrowse-SNP-Datei.");

using test::failureOf;

class YSNPPositionStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store().remove(); }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(YSNPPositionStore::fileURL(), ignored);
        store().remove();
    }
    static YSNPPositionStore& store() { return YSNPPositionStore::shared(); }
    /// The names at the list's first position, as the store reads them now.
    static QString firstNames()
    {
        const auto table = store().table();
        if (!table)
            return QStringLiteral("(none)");
        return table->names(table->entries().front()).join(QLatin1Char(','));
    }
};

} // namespace

TEST(YSNPPositionStoreDecode, NeedsMoreThanAThousandPositionsGzipOrPlain)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        std::size_t positions; // 0: refused as no list
    };
    const QByteArray list = test::ybrowseList(1001);
    const QByteArray gz = test::gzipped(list);
    const qsizetype half = list.indexOf('\n', list.size() / 2) + 1;
    const Case cases[] = {
        {"plain, 1001", list, 1001},
        {"gzip, 1001", gz, 1001},
        {"two gzip members", test::gzipped(list.left(half)) + test::gzipped(list.mid(half)), 1001},
        {"plain, 1000", test::ybrowseList(1000), 0},
        {"gzip, 1000", test::gzipped(test::ybrowseList(1000)), 0},
        // 1001 lines, but one position holds two disagreeing lines.
        {"1001 lines, 1000 positions", test::ybrowseList(1000, test::ybrowseLine(1000010, "X", 'C', 'G')), 0},
        {"cut gzip", gz.left(gz.size() / 2), 0},
        {"empty", QByteArray(), 0},
        {"a web page", "<!DOCTYPE html><html><body>Not Found</body></html>", 0},
    };
    for (const Case& c : cases) {
        if (c.positions == 0) {
            EXPECT_EQ(failureOf([&] { YSNPPositionStore::decode(c.bytes); }), noListError) << c.what;
        } else {
            EXPECT_EQ(YSNPPositionStore::decode(c.bytes).size(), c.positions) << c.what;
        }
    }
    // A gzip file inflates only up to its limit; plain bytes are bounded by the file's size.
    EXPECT_EQ(failureOf([&] { YSNPPositionStore::decode(gz, list.size() - 1); }),
              QStringLiteral("Ungültiges Dateiformat: zlib-Ausgabe zu groß."));
    EXPECT_EQ(YSNPPositionStore::decode(gz, list.size()).size(), 1001u);
    EXPECT_EQ(YSNPPositionStore::decode(list, 10).size(), 1001u);
}

TEST(YSNPPositionStoreDecode, AListKeepingMoreThanTheBoundIsRefused)
{
    // 50,000 lines of a name of up to 7 letters keep some 27 bytes each: 1.3 MB. Gzip or plain, past the
    // bound the list is refused with the bound's own reason, not taken for no list.
    const QByteArray list = test::ybrowseList(50'000);
    for (const QByteArray& bytes : {list, test::gzipped(list)}) {
        EXPECT_EQ(YSNPPositionStore::decode(bytes, YSNPPositionStore::maximumTextBytes, 2 << 20).size(), 50'000u);
        EXPECT_EQ(
            failureOf([&] { YSNPPositionStore::decode(bytes, YSNPPositionStore::maximumTextBytes, 1 << 20); }),
            QStringLiteral("Ungültiges Dateiformat: zu viele Datensätze für eine Datei (mehr als 1 MiB im Speicher)"));
    }
}

TEST_F(YSNPPositionStoreTest, AnInstalledListIsReadOnceAndADamagedOneIsReported)
{
    EXPECT_FALSE(store().isInstalled());
    EXPECT_EQ(store().table(), nullptr);

    test::writeBytes(YSNPPositionStore::fileURL(), test::gzipped(test::ybrowseList(400)));
    EXPECT_TRUE(store().isInstalled());
    EXPECT_EQ(failureOf([] { store().table(); }), noListError);
    test::writeBytes(YSNPPositionStore::fileURL(), test::gzipped(test::ybrowseList(1500)));
    ASSERT_NE(store().table(), nullptr);
    EXPECT_EQ(store().table()->size(), 1500u);
    EXPECT_EQ(store().table(), store().table()); // cached: one shared copy

    // A list that is there but cannot be read is an error, not an empty list.
    store().remove();
    std::filesystem::create_directories(YSNPPositionStore::fileURL());
    EXPECT_TRUE(store().isInstalled());
    EXPECT_NE(failureOf([] { store().table(); }), QStringLiteral("(nothing)"));
}

TEST_F(YSNPPositionStoreTest, ImportKeepsTheBytesAndARefusedImportChangesNothing)
{
    test::TempDir dir;
    // A plain list is stored as it is under the gzip name and read back the same way.
    const QByteArray plain = test::ybrowseList(1001);
    test::writeBytes(dir / "plain.vcf", plain);
    store().install(dir / "plain.vcf");
    EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), plain);
    EXPECT_TRUE(std::filesystem::exists(dir / "plain.vcf"));
    EXPECT_EQ(firstNames(), QStringLiteral("FX1"));

    const QByteArray other = test::gzipped(test::ybrowseList(1001).replace("FX1\t", "OTHER\t"));
    test::writeBytes(dir / "other.vcf.gz", other);
    store().install(dir / "other.vcf.gz");
    EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), other);
    EXPECT_EQ(firstNames(), QStringLiteral("OTHER"));

    test::writeBytes(dir / "short.vcf", test::ybrowseList(1000));
    EXPECT_EQ(failureOf([&] { store().install(dir / "short.vcf"); }), noListError);
    EXPECT_EQ(failureOf([&] { store().install(dir / "missing.vcf"); }), QStringLiteral("Datei nicht gefunden"));
    EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), other);
    EXPECT_EQ(firstNames(), QStringLiteral("OTHER"));

    store().remove();
    EXPECT_FALSE(store().isInstalled());
    EXPECT_EQ(store().table(), nullptr);
    store().remove(); // nothing there: ignored
}

TEST(YSNPPositionStoreStatics, DownloadAddressAndFileName)
{
    EXPECT_EQ(YSNPPositionStore::downloadURL().scheme(), QStringLiteral("https"));
    EXPECT_EQ(YSNPPositionStore::downloadURL().host(), QStringLiteral("ybrowse.org"));
    EXPECT_EQ(YSNPPositionStore::downloadURL().path(), QStringLiteral("/gbrowse2/gff/snps_hg19.vcf.gz"));
    EXPECT_EQ(YSNPPositionStore::fileURL().filename(), "ybrowse_snps_hg19.vcf.gz");
}

TEST_F(YSNPPositionStoreTest, DownloadsInstallAndFailuresLeaveTheInstalledFileAsItWas)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray path = "/gbrowse2/gff/snps_hg19.vcf.gz";
    const QByteArray published = test::gzipped(test::ybrowseList(1200));
    server.route(path, {200, published, "application/x-gzip"});
    store().download();
    EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), published);
    EXPECT_EQ(store().table()->size(), 1200u);

    const auto folderBefore = test::checksums(YSNPPositionStore::fileURL().parent_path());
    struct Case {
        const char* what;
        test::HttpFixtureResponse response;
        QString error;
    };
    const QString failed = QStringLiteral("Ungültiges Dateiformat: Download fehlgeschlagen.");
    const Case failures[] = {
        {"not found", {404, "missing", "text/plain"}, failed},
        {"web page", {200, "<!DOCTYPE html><html><body>sign in</body></html>", "text/html"}, failed},
        {"cut body", {200, published, "application/x-gzip", std::int64_t(published.size() + 500)}, failed},
        {"too few positions", {200, test::gzipped(test::ybrowseList(10)), "application/x-gzip"}, noListError},
    };
    for (const Case& c : failures) {
        server.route(path, c.response);
        EXPECT_EQ(failureOf([] { store().download(); }), c.error) << c.what;
        EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), published) << c.what;
        EXPECT_EQ(store().table()->size(), 1200u) << c.what;
    }
    // Nothing of the failed downloads is left beside the installed file.
    EXPECT_EQ(test::checksums(YSNPPositionStore::fileURL().parent_path()), folderBefore);
}
