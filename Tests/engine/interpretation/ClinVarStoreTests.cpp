#include "ClinVarFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/ClinVarCollector.h"
#include "engine/interpretation/ClinVarStore.h"
#include "platform/tasks/Cancellation.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace sorvid;

namespace {

const QString noVcf = QStringLiteral("Ungültiges Dateiformat: No valid ClinVar VCF.");

using test::failureOf;

std::int64_t chromosomeNumber(const std::string& name)
{
    if (name == "X")
        return 23;
    if (name == "MT")
        return 26;
    return std::stoll(name);
}

class ClinVarStoreTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        for (GenomeBuild build : allGenomeBuilds) {
            std::error_code ignored;
            std::filesystem::remove_all(ClinVarStore::fileURL(build), ignored);
            std::filesystem::remove_all(ClinVarStore::otherURL(build), ignored);
            store().remove(build);
        }
    }
    static ClinVarStore& store() { return ClinVarStore::shared(); }
    /// Writes a VCF of the given records to a file named name and imports it.
    void importVcf(const std::string& name, const QByteArray& bytes, GenomeBuild build = GenomeBuild::grch37)
    {
        test::writeBytes(m_dir / name, bytes);
        store().importFile(m_dir / name, build);
    }
    test::TempDir m_dir;
};

} // namespace

TEST(ClinVarStoreStatics, AddressesAndFileNames)
{
    EXPECT_EQ(ClinVarStore::downloadURL(GenomeBuild::grch37).toString(),
              QStringLiteral("https://ftp.ncbi.nlm.nih.gov/pub/clinvar/vcf_GRCh37/clinvar.vcf.gz"));
    EXPECT_EQ(ClinVarStore::downloadURL(GenomeBuild::grch38).path(),
              QStringLiteral("/pub/clinvar/vcf_GRCh38/clinvar.vcf.gz"));
    EXPECT_EQ(ClinVarStore::fileURL(GenomeBuild::grch37).filename(), "clinvar-GRCh37-v2.tsv");
    EXPECT_EQ(ClinVarStore::otherURL(GenomeBuild::grch38).filename(), "clinvar-GRCh38-v2-other.bin");
    EXPECT_EQ(ClinVarStore::legacyURL(GenomeBuild::grch38).filename(), "clinvar-GRCh38.tsv");
}

TEST(ClinVarCollector, SortsEveryRecordAsItsEntryAndCategorySay)
{
    // Odd lines beside ordinary ones: what the collector keeps must be what parseAny and the builder make
    // of each line on their own.
    std::vector<test::ClinVarRecord> records = test::clinVarRecords(30, 30);
    test::ClinVarRecord odd = records[3];
    odd.position = 5;
    odd.significance = "association_not_found";
    records.insert(records.begin(), odd);
    odd.significance = "Pathogenic";
    odd.clndn = "not_provided|Caf\xE9";
    odd.ref = 'c';
    records.insert(records.begin(), odd);
    const QByteArray vcf = test::clinVarVcf(records);

    ClinVarCollector collector(GenomeBuild::grch37);
    std::string expectedMain;
    std::size_t expectedMainCount = 0;
    ClinVarOtherTable::Builder expectedOther;
    for (const QByteArray& line : vcf.split('\n')) {
        const std::string_view bytes(line.constData(), std::size_t(line.size()));
        collector.addLine(bytes);
        const auto entry = ClinVarEntry::parseAny(bytes);
        if (!entry)
            continue;
        const auto category = entry->category();
        if (category == ClinVarEntry::Category::uncertain || category == ClinVarEntry::Category::benign) {
            expectedOther.add(*entry);
        } else if (category != ClinVarEntry::Category::other) {
            expectedMain += (expectedMainCount++ ? "\n" : "") + entry->tsv();
        }
    }
    EXPECT_EQ(collector.mainCount(), 31u);
    EXPECT_EQ(collector.mainTable(), QByteArray::fromStdString(expectedMain));
    EXPECT_EQ(collector.otherTable(), expectedOther.encoded());
    EXPECT_EQ(collector.otherCount(), 30u);
}

TEST(ClinVarCollector, RefusesAFileOfAnotherBuild)
{
    struct Case {
        const char* reference;
        GenomeBuild build;
        const char* error; // nullptr: accepted
    };
    const Case cases[] = {
        {"GRCh37", GenomeBuild::grch37, nullptr},
        {"GRCh38", GenomeBuild::grch38, nullptr},
        {"hg19", GenomeBuild::grch37, nullptr},
        {"GRCh38", GenomeBuild::grch37, "This ClinVar VCF is for GRCh38, not GRCh37."},
        {"GRCh37", GenomeBuild::grch38, "This ClinVar VCF is for GRCh37, not GRCh38."},
        {"T2T-CHM13v2.0", GenomeBuild::grch38, "This ClinVar VCF is for T2T-CHM13, not GRCh38."},
    };
    for (const Case& c : cases) {
        ClinVarCollector collector(c.build);
        const QString failure = failureOf([&] {
            for (const QByteArray& line : test::clinVarHeader(c.reference).split('\n'))
                collector.addLine(std::string_view(line.constData(), std::size_t(line.size())));
        });
        EXPECT_EQ(failure, c.error ? QStringLiteral("Ungültiges Dateiformat: ") + QString::fromUtf8(c.error)
                                   : QStringLiteral("(nothing)"))
            << c.reference;
    }
}

TEST_F(ClinVarStoreTest, NeedsMoreThanAThousandMainRecords)
{
    importVcf("enough.vcf", test::clinVarVcf(test::clinVarRecords(1001, 10)));
    EXPECT_TRUE(store().isInstalled(GenomeBuild::grch37));
    EXPECT_EQ(store().entries(GenomeBuild::grch37)->size(), 1001u);
    EXPECT_EQ(store().other(GenomeBuild::grch37)->count(), 10u);
    const QByteArray installed = test::readFile(ClinVarStore::fileURL(GenomeBuild::grch37));

    // However many uncertain and benign records it has, a VCF of 1000 main records is refused, and so is
    // a file that is no ClinVar VCF at all.
    EXPECT_EQ(failureOf([&] { importVcf("short.vcf", test::clinVarVcf(test::clinVarRecords(1000, 5000))); }), noVcf);
    EXPECT_EQ(failureOf([&] { importVcf("text.vcf", "just some text\n"); }), noVcf);
    EXPECT_EQ(failureOf([&] { store().importFile(m_dir / "missing.vcf", GenomeBuild::grch37); }),
              QStringLiteral("Datei nicht gefunden"));
    EXPECT_EQ(test::readFile(ClinVarStore::fileURL(GenomeBuild::grch37)), installed);
    EXPECT_EQ(store().entries(GenomeBuild::grch37)->size(), 1001u);
}

TEST_F(ClinVarStoreTest, TheExtensionDecidesGzip)
{
    const QByteArray plain = test::clinVarVcf(test::clinVarRecords(1001, 0));
    const QByteArray gz = test::gzipBytes(plain);
    importVcf("clinvar.vcf.GZ", gz);
    EXPECT_TRUE(store().isInstalled(GenomeBuild::grch37));
    store().remove(GenomeBuild::grch37);
    importVcf("clinvar.gz.txt", plain);
    EXPECT_TRUE(store().isInstalled(GenomeBuild::grch37));
    store().remove(GenomeBuild::grch37);
    // Gzip bytes under a plain name read as text, which holds no records; a cut gzip file fails.
    EXPECT_EQ(failureOf([&] { importVcf("clinvar.vcf", gz); }), noVcf);
    EXPECT_NE(failureOf([&] { importVcf("cut.vcf.gz", gz.left(gz.size() / 2)); }), QStringLiteral("(nothing)"));
    EXPECT_FALSE(store().isInstalled(GenomeBuild::grch37));
}

TEST_F(ClinVarStoreTest, TheEarlierFormatAsksForAnUpdateAndAnInstallDeletesIt)
{
    test::writeFile(ClinVarStore::legacyURL(GenomeBuild::grch37), "1\t5\tA\tG\t1\t2\tPathogenic\tr\tg\tc");
    EXPECT_TRUE(store().needsUpdate(GenomeBuild::grch37));
    EXPECT_FALSE(store().isInstalled(GenomeBuild::grch37));
    EXPECT_EQ(store().entries(GenomeBuild::grch37), nullptr);
    EXPECT_FALSE(store().needsUpdate(GenomeBuild::grch38));

    importVcf("new.vcf", test::clinVarVcf(test::clinVarRecords(1001, 1)));
    EXPECT_FALSE(std::filesystem::exists(ClinVarStore::legacyURL(GenomeBuild::grch37)));
    EXPECT_FALSE(store().needsUpdate(GenomeBuild::grch37));
    EXPECT_TRUE(store().isInstalled(GenomeBuild::grch37));
}

TEST_F(ClinVarStoreTest, OneFileOfThePairIsNoInstallationAndDamageIsReported)
{
    importVcf("a.vcf", test::clinVarVcf(test::clinVarRecords(1001, 3)));
    std::filesystem::remove(ClinVarStore::fileURL(GenomeBuild::grch37));
    store().remove(GenomeBuild::grch38); // the other build's removal forgets nothing here
    EXPECT_FALSE(store().isInstalled(GenomeBuild::grch37));
    EXPECT_EQ(store().entries(GenomeBuild::grch37), nullptr);
    ASSERT_NE(store().other(GenomeBuild::grch37), nullptr);
    EXPECT_EQ(store().other(GenomeBuild::grch37)->count(), 3u);

    // A pair that is there but damaged is an error, never an empty table.
    store().remove(GenomeBuild::grch37);
    test::writeFile(ClinVarStore::fileURL(GenomeBuild::grch37), "not\ta\ttable\n");
    test::writeFile(ClinVarStore::otherURL(GenomeBuild::grch37), "SNCLINV9 and more bytes");
    EXPECT_TRUE(store().isInstalled(GenomeBuild::grch37));
    EXPECT_EQ(failureOf([] { store().entries(GenomeBuild::grch37); }),
              QStringLiteral("Ungültiges Dateiformat: ClinVar table: wrong format."));
    EXPECT_EQ(failureOf([] { store().other(GenomeBuild::grch37); }),
              QStringLiteral("Ungültiges Dateiformat: ClinVar table: wrong format."));
    store().remove(GenomeBuild::grch37);
    std::filesystem::create_directories(ClinVarStore::fileURL(GenomeBuild::grch37));
    std::filesystem::create_directories(ClinVarStore::otherURL(GenomeBuild::grch37));
    EXPECT_NE(failureOf([] { store().entries(GenomeBuild::grch37); }), QStringLiteral("(nothing)"));
    EXPECT_NE(failureOf([] { store().other(GenomeBuild::grch37); }), QStringLiteral("(nothing)"));
}

// The two files of one install carry one stamp: a main table beside the compact table of another
// install is damage, reported and never read as a pair; a pair of earlier versions, stamped in neither,
// still reads.
TEST_F(ClinVarStoreTest, TablesOfTwoInstallsAreReportedAndAnUnstampedPairStillReads)
{
    const std::filesystem::path main = ClinVarStore::fileURL(GenomeBuild::grch37);
    const std::filesystem::path other = ClinVarStore::otherURL(GenomeBuild::grch37);
    importVcf("a.vcf", test::clinVarVcf(test::clinVarRecords(1001, 3)));
    const QByteArray firstMain = test::readFile(main);
    const QByteArray firstOther = test::readFile(other);
    importVcf("b.vcf", test::clinVarVcf(test::clinVarRecords(1100, 7)));
    const QByteArray secondMain = test::readFile(main);

    const QString mixed = QStringLiteral(
        "Ungültiges Dateiformat: ClinVar table: the two files come from different installs. Please install ClinVar "
        "again.");
    test::writeBytes(other, firstOther);
    EXPECT_EQ(failureOf([] { store().entries(GenomeBuild::grch37); }), mixed);
    EXPECT_EQ(failureOf([] { store().other(GenomeBuild::grch37); }), mixed);
    EXPECT_EQ(test::readFile(main), secondMain); // reported, not repaired by guessing
    EXPECT_EQ(test::readFile(other), firstOther);

    // Without the stamps (as earlier versions wrote them) the pair reads as before.
    store().remove(GenomeBuild::grch37);
    test::writeBytes(main, firstMain.mid(firstMain.indexOf('\n') + 1));
    test::writeBytes(other, firstOther.left(firstOther.size() - 40));
    EXPECT_EQ(store().entries(GenomeBuild::grch37)->size(), 1001u);
    EXPECT_EQ(store().other(GenomeBuild::grch37)->count(), 3u);
    // One file stamped and the other not is a mix as well.
    store().remove(GenomeBuild::grch37);
    test::writeBytes(main, firstMain);
    test::writeBytes(other, firstOther.left(firstOther.size() - 40));
    EXPECT_EQ(failureOf([] { store().entries(GenomeBuild::grch37); }), mixed);
}

TEST_F(ClinVarStoreTest, BuildsAreKeptApartAndAWrongBuildChangesNothing)
{
    importVcf("37.vcf", test::clinVarVcf(test::clinVarRecords(1001, 2)));
    const auto main37 = store().entries(GenomeBuild::grch37);
    const auto other37 = store().other(GenomeBuild::grch37);
    importVcf("38.vcf", test::clinVarVcf(test::clinVarRecords(1100, 2), "GRCh38"), GenomeBuild::grch38);
    EXPECT_EQ(store().entries(GenomeBuild::grch37), main37); // still the cached copy
    EXPECT_EQ(store().other(GenomeBuild::grch37), other37);
    EXPECT_EQ(store().entries(GenomeBuild::grch38)->size(), 1100u);

    const auto before = test::checksums(ClinVarStore::fileURL(GenomeBuild::grch37).parent_path());
    EXPECT_EQ(failureOf([&] { importVcf("wrong.vcf", test::clinVarVcf(test::clinVarRecords(1200, 2), "GRCh38")); }),
              QStringLiteral("Ungültiges Dateiformat: This ClinVar VCF is for GRCh38, not GRCh37."));
    EXPECT_EQ(test::checksums(ClinVarStore::fileURL(GenomeBuild::grch37).parent_path()), before);
    EXPECT_EQ(store().entries(GenomeBuild::grch37), main37);

    store().remove(GenomeBuild::grch38);
    EXPECT_FALSE(store().isInstalled(GenomeBuild::grch38));
    EXPECT_EQ(store().entries(GenomeBuild::grch38), nullptr);
    EXPECT_EQ(store().entries(GenomeBuild::grch37), main37);
    store().remove(GenomeBuild::grch38); // nothing there: nothing happens
}

TEST_F(ClinVarStoreTest, AFailedLastRenameIsFinishedByTheNextReadAndNeverReadsAsHalfAPair)
{
    // The main table's place is taken by a folder, so its rename fails after the compact table's.
    const std::filesystem::path main = ClinVarStore::fileURL(GenomeBuild::grch37);
    std::filesystem::create_directories(main / "blocker");
    EXPECT_NE(failureOf([&] { importVcf("a.vcf", test::clinVarVcf(test::clinVarRecords(1001, 5))); }),
              QStringLiteral("(nothing)"));
    // While the place stays blocked, a read reports that, and hands out no compact table alone.
    EXPECT_NE(failureOf([] { store().other(GenomeBuild::grch37); }), QStringLiteral("(nothing)"));
    EXPECT_NE(failureOf([] { store().entries(GenomeBuild::grch37); }), QStringLiteral("(nothing)"));
    // Once the place is free, the next read finishes the install and nothing of it is left beside.
    std::filesystem::remove_all(main);
    EXPECT_EQ(store().entries(GenomeBuild::grch37)->size(), 1001u);
    EXPECT_EQ(store().other(GenomeBuild::grch37)->count(), 5u);
    std::size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(main.parent_path()))
        files += item.path().filename().string().find("clinvar") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

TEST_F(ClinVarStoreTest, LookupsEqualAnIndependentJoinOfASampleWithThePackage)
{
    const std::vector<test::ClinVarRecord> records = test::clinVarRecords(1500, 2500);
    importVcf("clinvar.vcf.gz", test::gzipBytes(test::clinVarVcf(records)));
    const auto main = store().entries(GenomeBuild::grch37);
    const auto other = store().other(GenomeBuild::grch37);
    ASSERT_TRUE(main && other);

    // A sample's positions: every seventh record's position, and positions ClinVar does not list.
    std::set<std::pair<std::int64_t, std::int64_t>> sample;
    for (std::size_t i = 0; i < records.size(); i += 7)
        sample.insert({chromosomeNumber(records[i].chromosome), records[i].position});
    sample.insert({1, 3});
    sample.insert({5, 10000});
    sample.insert({26, 1});

    // What was written at those positions, by table, from the generator's own records.
    using Row = std::tuple<std::int64_t, std::int64_t, char, std::string, std::string>;
    std::multiset<Row> expectedMain;
    std::multiset<Row> expectedOther;
    for (const test::ClinVarRecord& r : records) {
        const std::int64_t chromosome = chromosomeNumber(r.chromosome);
        if (!sample.count({chromosome, r.position}) || r.significance == "not_provided")
            continue;
        const std::string variation = std::to_string(r.variation);
        (r.main ? expectedMain : expectedOther).insert({chromosome, r.position, r.alt, variation, r.rs});
    }
    std::multiset<Row> foundMain;
    std::multiset<Row> foundOther;
    for (const auto& [chromosome, position] : sample) {
        for (const ClinVarEntry& e : main->entries(chromosome, position))
            foundMain.insert({e.chromosome, e.position, e.alt, e.variationID, e.rsID});
        for (const ClinVarEntry& e : other->entries(chromosome, position))
            foundOther.insert({e.chromosome, e.position, e.alt, e.variationID, e.rsID});
    }
    EXPECT_GT(expectedMain.size(), 100u);
    EXPECT_GT(expectedOther.size(), 100u);
    EXPECT_EQ(foundMain, expectedMain);
    EXPECT_EQ(foundOther, expectedOther);
}

TEST_F(ClinVarStoreTest, DownloadsInstallAndFailuresLeaveTheInstalledPair)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray path = "/pub/clinvar/vcf_GRCh38/clinvar.vcf.gz";
    const QByteArray published = test::gzipBytes(test::clinVarVcf(test::clinVarRecords(1200, 40), "GRCh38"));
    server.route(path, {200, published, "application/x-gzip"});
    std::vector<double> progress;
    store().download(GenomeBuild::grch38, [&](double f) { progress.push_back(f); });
    EXPECT_TRUE(store().isInstalled(GenomeBuild::grch38));
    EXPECT_EQ(store().entries(GenomeBuild::grch38)->size(), 1200u);
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    const auto folderBefore = test::checksums(ClinVarStore::fileURL(GenomeBuild::grch38).parent_path());
    struct Case {
        const char* what;
        test::HttpFixtureResponse response;
        QString error;
    };
    const QString failed = QStringLiteral("Ungültiges Dateiformat: Download failed.");
    const Case failures[] = {
        {"not found", {404, "missing", "text/plain"}, failed},
        {"web page", {200, "<!DOCTYPE html><html><body>sign in</body></html>", "text/html"}, failed},
        {"cut body", {200, published, "application/x-gzip", std::int64_t(published.size() + 500)}, failed},
        {"too few records",
         {200, test::gzipBytes(test::clinVarVcf(test::clinVarRecords(20, 4000), "GRCh38")), "application/x-gzip"},
         noVcf},
        {"the other build",
         {200, test::gzipBytes(test::clinVarVcf(test::clinVarRecords(1200, 4), "GRCh37")), "application/x-gzip"},
         QStringLiteral("Ungültiges Dateiformat: This ClinVar VCF is for GRCh37, not GRCh38.")},
    };
    for (const Case& c : failures) {
        server.route(path, c.response);
        EXPECT_EQ(failureOf([] { store().download(GenomeBuild::grch38); }), c.error) << c.what;
        EXPECT_EQ(store().entries(GenomeBuild::grch38)->size(), 1200u) << c.what;
    }
    // Nothing of the failed downloads is left beside the installed files.
    EXPECT_EQ(test::checksums(ClinVarStore::fileURL(GenomeBuild::grch38).parent_path()), folderBefore);
}

TEST_F(ClinVarStoreTest, ACancelledImportInstallsNothing)
{
    test::writeBytes(m_dir / "clinvar.vcf", test::clinVarVcf(test::clinVarRecords(1001, 70000)));
    std::stop_source stop;
    stop.request_stop();
    {
        JobScope job(stop.get_token());
        EXPECT_THROW(store().importFile(m_dir / "clinvar.vcf", GenomeBuild::grch37), TaskCancelled);
    }
    EXPECT_FALSE(std::filesystem::exists(ClinVarStore::fileURL(GenomeBuild::grch37)));
    EXPECT_FALSE(std::filesystem::exists(ClinVarStore::otherURL(GenomeBuild::grch37)));
}
