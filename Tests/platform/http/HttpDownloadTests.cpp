#include "platform/http/HttpDownload.h"
#include "platform/http/ReferenceHosts.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace sorvid;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

QByteArray patterned(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7) % 26);
    return bytes;
}

HttpRequest requestFor(const test::TestHttpServer& server, const char* path)
{
    HttpRequest request;
    request.url = QUrl(server.base() + QLatin1String(path));
    request.idleTimeout = 5s;
    return request;
}

std::size_t filesIn(const fs::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

TEST(HttpDownload, FollowsARedirectAndKeepsEveryByteOfOddPieces)
{
    test::TestHttpServer server;
    const QByteArray body = "\x1F\x8B" + patterned(300000);
    server.route("/moved", {.status = 302, .body = "", .location = "/data.gz"});
    server.route("/data.gz", {.body = body, .pieces = {1, 7, 4093, 65537, 3}, .pause = 1ms});
    test::TempDir dir;
    HttpRequest request = requestFor(server, "/moved");
    request.expect = ExpectedBody::gzip;
    std::vector<double> fractions;
    request.progress = [&](double f) { fractions.push_back(f); };

    DownloadedFile file = downloadToFolder(request, dir.path());

    EXPECT_EQ(test::readFile(file.path()), body);
    EXPECT_EQ(file.path().parent_path(), dir.path());
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
    const fs::path kept = dir / "kept.gz";
    file.moveTo(kept);
    EXPECT_EQ(test::readFile(kept), body);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(HttpDownload, RefusesIncompleteOrWrongBodiesAndLeavesNoFile)
{
    test::TestHttpServer server;
    const QByteArray gzipBody = "\x1F\x8B" + patterned(5000);
    server.route("/cut", {.body = gzipBody.left(3000), .announcedLength = 5000});
    server.route("/page",
                 {.body = "<!DOCTYPE html><html><body>Maintenance</body></html>", .contentType = "text/plain"});
    server.route("/typed", {.body = "\x1F\x8B rest", .contentType = "text/html; charset=utf-8"});
    server.route("/error", {.status = 500, .body = "\x1F\x8B"});
    server.route("/plain", {.body = "chr1\t0\t100\n"});

    struct Case {
        const char* path;
        ExpectedBody expect;
        HttpError::Kind kind;
        int status;
    };
    const Case cases[] = {
        {"/missing", ExpectedBody::gzip, HttpError::Kind::status, 404},
        {"/error", ExpectedBody::gzip, HttpError::Kind::status, 500},
        {"/cut", ExpectedBody::gzip, HttpError::Kind::shortBody, 200},
        {"/page", ExpectedBody::table, HttpError::Kind::unexpectedBody, 200},
        {"/typed", ExpectedBody::gzip, HttpError::Kind::unexpectedBody, 200},
        {"/plain", ExpectedBody::gzip, HttpError::Kind::unexpectedBody, 200},
        {"/plain", ExpectedBody::zip, HttpError::Kind::unexpectedBody, 200},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = requestFor(server, c.path);
        request.expect = c.expect;
        try {
            downloadToFolder(request, dir.path());
            ADD_FAILURE() << "accepted";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.description().toStdString();
            EXPECT_EQ(error.httpStatus(), c.status);
        }
        EXPECT_EQ(filesIn(dir.path()), 0u);
    }
    HttpRequest plain = requestFor(server, "/plain");
    plain.expect = ExpectedBody::table;
    EXPECT_EQ(test::readFile(downloadToFolder(plain, dir.path()).path()), "chr1\t0\t100\n");
}

TEST(HttpDownload, StopsOnCancelAndOnAnIdleServer)
{
    test::TestHttpServer server;
    server.route("/slow", {.body = patterned(100000), .pieces = {100}, .pause = 50ms});
    server.route("/stalled", {.body = patterned(200), .pieces = {100}, .pause = 2s});
    test::TempDir dir;

    std::stop_source stop;
    HttpRequest request = requestFor(server, "/slow");
    std::int64_t received = 0;
    request.stop = stop.get_token();
    EXPECT_THROW(fetch(request,
                       [&](std::string_view chunk) {
                           received += std::int64_t(chunk.size());
                           stop.request_stop();
                       }),
                 TaskCancelled);
    EXPECT_LT(received, 100000); // the whole body would take fifty seconds to arrive

    HttpRequest stalled = requestFor(server, "/stalled");
    stalled.idleTimeout = 300ms;
    try {
        downloadToFolder(stalled, dir.path());
        ADD_FAILURE() << "accepted";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::idle);
    }
    EXPECT_EQ(filesIn(dir.path()), 0u);
}

TEST(HttpDownload, FetchesOnlyOverHttpsOrFromThisMachine)
{
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://example.org/file.gz"));
    try {
        fetch(request, [](std::string_view) {});
        ADD_FAILURE() << "accepted";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::refused);
    }
}

TEST(ReferenceHosts, FormsHttpsAddressesAndHonoursTheOverride)
{
    EXPECT_EQ(referenceUrl(ReferenceHost::ucsc, QStringLiteral("/goldenPath/hg19/database/cytoBand.txt.gz")).toString(),
              QStringLiteral("https://hgdownload.soe.ucsc.edu/goldenPath/hg19/database/cytoBand.txt.gz"));
    EXPECT_EQ(referenceUrl(ReferenceHost::geneticMaps, QStringLiteral("/beagle/x.zip")).host(),
              QStringLiteral("bochet.gcc.biostat.washington.edu"));
    qputenv(referenceBaseOverrideVariable, "http://127.0.0.1:9/");
    EXPECT_EQ(referenceUrl(ReferenceHost::clinvar, QStringLiteral("/pub/a.vcf.gz")).toString(),
              QStringLiteral("http://127.0.0.1:9/pub/a.vcf.gz"));
    qunsetenv(referenceBaseOverrideVariable);
}
