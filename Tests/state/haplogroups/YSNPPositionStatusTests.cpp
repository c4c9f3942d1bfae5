#include "engine/haplogroups/YBrowseFixtures.h"
#include "engine/haplogroups/YSNPPositionStore.h"
#include "state/haplogroups/YSNPPositionStatus.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

const QByteArray publishedPath = "/gbrowse2/gff/snps_hg19.vcf.gz";

class YSNPPositionStatusTest : public ::testing::Test {
protected:
    void SetUp() override { status().remove(); }
    void TearDown() override { status().remove(); }
    static YSNPPositionStatus& status() { return YSNPPositionStatus::shared(); }
    static bool settle()
    {
        return test::waitUntil([] { return !status().isBusy(); });
    }
};

} // namespace

TEST_F(YSNPPositionStatusTest, RunsOneDownloadAtATimeAndCountsFailedOnes)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    server.route(publishedPath, {.body = test::gzipped(test::ybrowseList(20))});
    int changes = 0;
    const auto connection = QObject::connect(&status(), &YSNPPositionStatus::changed, [&] { ++changes; });
    const int revision = status().revision();

    status().download();
    EXPECT_TRUE(status().isBusy());
    status().download(); // ignored while busy
    // A list put in place by other means while the download runs is seen when the failed download ends.
    test::writeBytes(YSNPPositionStore::fileURL(), test::ybrowseList(1001));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits(publishedPath), 1);
    EXPECT_EQ(status().error(), QStringLiteral("Ungültiges Dateiformat: Keine gültige YBrowse-SNP-Datei."));
    EXPECT_TRUE(status().isInstalled());
    EXPECT_EQ(status().revision(), revision + 1);
    EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), test::ybrowseList(1001));

    server.route(publishedPath, {.body = test::gzipped(test::ybrowseList(1002))});
    status().download();
    EXPECT_FALSE(status().error()); // cleared when the new download starts
    ASSERT_TRUE(settle());
    EXPECT_FALSE(status().error());
    EXPECT_TRUE(status().isInstalled());
    EXPECT_EQ(YSNPPositionStore::shared().table()->size(), 1002u);
    EXPECT_EQ(status().revision(), revision + 2);
    EXPECT_GE(changes, 4);
    QObject::disconnect(connection);
}

TEST_F(YSNPPositionStatusTest, ImportsInTheBackgroundAndAGoodImportClearsAnOldFailure)
{
    test::TempDir dir;
    test::writeBytes(dir / "short.vcf", test::ybrowseList(5));
    test::writeBytes(dir / "good.vcf.gz", test::gzipped(test::ybrowseList(1001)));
    const int revision = status().revision();

    status().importFile(dir / "short.vcf");
    EXPECT_TRUE(status().isBusy()); // the file is read and decoded off the main thread
    ASSERT_TRUE(settle());
    EXPECT_EQ(status().error(), QStringLiteral("Ungültiges Dateiformat: Keine gültige YBrowse-SNP-Datei."));
    EXPECT_FALSE(status().isInstalled());
    EXPECT_EQ(status().revision(), revision + 1);

    status().importFile(dir / "good.vcf.gz");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(status().error());
    EXPECT_TRUE(status().isInstalled());
    EXPECT_EQ(status().revision(), revision + 2);
    EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), test::readFile(dir / "good.vcf.gz"));

    // A refused import leaves the installed list as it was; removal keeps the failure but raises the revision.
    status().importFile(dir / "missing.vcf");
    ASSERT_TRUE(settle());
    EXPECT_EQ(status().error(), QStringLiteral("Datei nicht gefunden"));
    EXPECT_EQ(test::readFile(YSNPPositionStore::fileURL()), test::readFile(dir / "good.vcf.gz"));
    status().remove();
    EXPECT_FALSE(status().isInstalled());
    EXPECT_EQ(status().error(), QStringLiteral("Datei nicht gefunden"));
    EXPECT_EQ(status().revision(), revision + 4);
    EXPECT_EQ(YSNPPositionStore::shared().table(), nullptr);
}
