#include "AncientFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/AncientDNACatalog.h"
#include "engine/haplogroups/AncientDNAStore.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <future>
#include <set>

using namespace sorvid;

namespace {

QByteArray tableOf(int samples, const QString& prefix = QStringLiteral("I"))
{
    return test::annotationTable(test::numberedRows(samples, prefix)).toUtf8();
}

QString detailOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileStreamingError& error) {
        return error.detail();
    } catch (const std::exception&) {
        return QStringLiteral("(another error)");
    }
    return QStringLiteral("(no error)");
}

class AncientDNAStoreTest : public ::testing::Test {
protected:
    void SetUp() override { store().remove(); }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(AncientDNAStore::fileURL(), ignored);
        store().remove();
    }
    static AncientDNAStore& store() { return AncientDNAStore::shared(); }
    static QString firstId()
    {
        const auto samples = store().samples();
        return samples ? samples->front().id : QStringLiteral("(none)");
    }
};

const QString refused = QStringLiteral("No valid AADR annotation file (.anno).");

} // namespace

TEST_F(AncientDNAStoreTest, InstallsATableOfMoreThanAHundredSamplesAndKeepsTheInstalledOneOtherwise)
{
    EXPECT_FALSE(store().isInstalled());
    EXPECT_EQ(store().samples(), nullptr);

    EXPECT_EQ(detailOf([] { store().install(tableOf(100)); }), refused);
    EXPECT_EQ(detailOf([] { store().install(QByteArray()); }), refused);
    EXPECT_FALSE(store().isInstalled());

    store().install(tableOf(101));
    EXPECT_TRUE(store().isInstalled());
    const auto samples = store().samples();
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->size(), 101u);
    EXPECT_EQ(samples->front().id, QStringLiteral("I1.AG"));
    const QByteArray installed = test::readFile(AncientDNAStore::fileURL());
    EXPECT_EQ(AncientDNACatalog::decode(QString::fromUtf8(installed)), *samples);

    EXPECT_EQ(detailOf([] { store().install(tableOf(100, QStringLiteral("J"))); }), refused);
    EXPECT_EQ(test::readFile(AncientDNAStore::fileURL()), installed);
    EXPECT_EQ(firstId(), QStringLiteral("I1.AG"));
}

TEST_F(AncientDNAStoreTest, SamplesAreReadOnceAndSharedByConcurrentCallers)
{
    test::writeBytes(AncientDNAStore::fileURL(),
                     AncientDNACatalog::encode(AncientDNACatalog::parse(QString::fromUtf8(tableOf(150)))).toUtf8());
    std::vector<std::future<AncientDNAStore::Samples>> calls;
    for (int i = 0; i < 4; ++i)
        calls.push_back(std::async(std::launch::async, [] { return store().samples(); }));
    const auto first = calls[0].get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 150u);
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].get(), first);
}

TEST_F(AncientDNAStoreTest, AnUnreadableOrEmptyCatalogueGivesNoSamplesAndIsReadAgainLater)
{
    // A folder in the file's place cannot be read; a file of broken lines holds no sample.
    std::filesystem::create_directories(AncientDNAStore::fileURL());
    EXPECT_TRUE(store().isInstalled());
    EXPECT_EQ(store().samples(), nullptr);
    std::filesystem::remove(AncientDNAStore::fileURL());

    test::writeBytes(AncientDNAStore::fileURL(), "I1\tonly\tthree\n\n");
    EXPECT_EQ(store().samples(), nullptr);

    test::writeBytes(AncientDNAStore::fileURL(), "I9\t\t\t\t\t\t\t\tR1b-L21\t\t");
    EXPECT_EQ(firstId(), QStringLiteral("I9"));
}

TEST_F(AncientDNAStoreTest, ImportLeavesTheChosenFileAndRemovalForgetsTheCatalogue)
{
    test::TempDir dir;
    test::writeBytes(dir / "v62.anno", tableOf(120));
    store().importFile(dir / "v62.anno");
    EXPECT_EQ(test::readFile(dir / "v62.anno"), tableOf(120));
    EXPECT_EQ(firstId(), QStringLiteral("I1.AG"));

    const QByteArray installed = test::readFile(AncientDNAStore::fileURL());
    EXPECT_ANY_THROW(store().importFile(dir / "missing.anno"));
    test::writeBytes(dir / "small.anno", tableOf(5));
    EXPECT_EQ(detailOf([&] { store().importFile(dir / "small.anno"); }), refused);
    EXPECT_EQ(test::readFile(AncientDNAStore::fileURL()), installed);

    store().remove();
    EXPECT_FALSE(store().isInstalled());
    EXPECT_EQ(store().samples(), nullptr);
    store().remove(); // nothing there: ignored
}

TEST_F(AncientDNAStoreTest, AFailedWriteLeavesTheOldFileAndSamples)
{
    store().install(tableOf(101));
    const QByteArray installed = test::readFile(AncientDNAStore::fileURL());
    const QByteArray larger = tableOf(3000, QStringLiteral("LONGER-NAME-"));

    // A file-size limit below the new catalogue makes its write fail, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = rlim_t(installed.size() * 2);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_ANY_THROW(store().install(larger));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(test::readFile(AncientDNAStore::fileURL()), installed);
    EXPECT_EQ(firstId(), QStringLiteral("I1.AG"));
}

TEST_F(AncientDNAStoreTest, DownloadsTheAnnotationTheDatasetNamesAndFailuresKeepTheInstalledFile)
{
    test::TestHttpServer server;
    test::ReferenceHostsOverride hosts(server);
    const QByteArray datasetPath = "/api/datasets/:persistentId/?persistentId=doi:10.7910/DVN/FFIDCW";
    const auto describing = [](int id) {
        return test::HttpFixtureResponse{
            200,
            QByteArray(R"({"status":"OK","data":{"latestVersion":{"files":[)"
                       R"({"dataFile":{"filename":"v62.0_1240K.aadr.anno.patch.anno","id":7}},)"
                       R"({"dataFile":{"filename":"v62.0_1240K.aadr.anno","id":)")
                + QByteArray::number(id) + "}}]}}}",
            "application/json"};
    };

    // The access address redirects to the file's storage, as the Dataverse does.
    server.route(datasetPath, describing(42));
    server.route("/api/access/datafile/42", {303, {}, "text/plain", std::nullopt, true, {}, {}, "/storage/v62.anno"});
    server.route("/storage/v62.anno", {200, tableOf(130, QStringLiteral("D")), "text/plain"});
    store().download();
    EXPECT_EQ(firstId(), QStringLiteral("D1.AG"));
    ASSERT_EQ(store().samples()->size(), 130u);
    const QByteArray installed = test::readFile(AncientDNAStore::fileURL());

    const auto folderNames = [] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(AncientDNAStore::fileURL().parent_path()))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> before = folderNames();
    const QString notFound = QStringLiteral("AADR: annotation file not found.");
    const QString failed = QStringLiteral("Download failed.");
    const QByteArray cut = tableOf(140, QStringLiteral("C"));
    struct Case {
        const char* what;
        test::HttpFixtureResponse description;
        test::HttpFixtureResponse annotation;
        QString detail;
    };
    const Case cases[] = {
        {"description missing", {404, "not found", "text/plain"}, {}, notFound},
        {"description names no table", {200, R"({"data":{"latestVersion":{"files":[]}}})"}, {}, notFound},
        {"description is a page", {200, "<html>maintenance</html>", "text/html"}, {}, notFound},
        {"table missing", describing(43), {404, "gone", "text/plain"}, failed},
        {"table is a page", describing(43), {200, "<!DOCTYPE html><html>sign in</html>", "text/html"}, failed},
        {"table cut", describing(43), {200, cut, "text/plain", std::int64_t(cut.size() + 100)}, failed},
        {"table too small", describing(43), {200, tableOf(100, QStringLiteral("S")), "text/plain"}, refused},
    };
    for (const Case& c : cases) {
        server.route(datasetPath, c.description);
        server.route("/api/access/datafile/43", c.annotation);
        EXPECT_EQ(detailOf([] { store().download(); }), c.detail) << c.what;
        EXPECT_EQ(test::readFile(AncientDNAStore::fileURL()), installed) << c.what;
        EXPECT_EQ(firstId(), QStringLiteral("D1.AG")) << c.what;
    }
    // Nothing of a failed download is left beside the installed file.
    EXPECT_EQ(folderNames(), before);
}
