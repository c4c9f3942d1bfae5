#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "engine/update/RunningBundle.h"
#include "engine/update/UpdateService.h"
#include "platform/settings/Settings.h"
#include "support/TestBundles.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/TestTls.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace sorvid;
namespace fs = std::filesystem;

namespace {

QByteArray plist(const char* version, const char* build)
{
    return test::bundlePlist(QStringLiteral("be.tarnix.sorvidnucleora"), QString::fromLatin1(version),
                             QString::fromLatin1(build));
}

/// A bundle of version 1.0.0, sealed by a team under a root of the test's own, whose updater is a shell
/// script; a service on it; and an HTTPS server that this process trusts.
class UpdateServiceTest : public ::testing::Test {
protected:
    UpdateServiceTest()
    {
        test::writeBytes(bundle / "Contents" / "Info.plist", plist("1.0.0", "1"));
        setUpdater("#!/bin/sh\nexit 0\n");
        UpdateServiceSetup setup;
        setup.bundle = bundle;
        setup.running = readAppIdentity(bundle);
        setup.feedKey = feedKey.publicKey;
        setup.signingRoot = root.publicKey;
        setup.cachesFolder = home / "caches";
        setup.supportFolder = home / "support";
        service = std::make_unique<UpdateService>(setup, settings);
    }

    void setUpdater(const QByteArray& script)
    {
        const fs::path helper = bundle / "Contents" / "Helpers" / UpdateService::updaterName;
        test::writeBytes(helper, script);
        fs::permissions(helper, fs::perms::owner_all);
        CodeSignature::sign(bundle, QStringLiteral("be.tarnix.sorvidnucleora"), team.privateKey,
                            CodeSignature::issueCertificate(root.privateKey, QStringLiteral("K7TEAM"), team.publicKey));
    }

    /// Serves a feed of release at /appcast.json with its signature by key.
    QString serveFeed(const UpdateInfo& release, const QByteArray& key)
    {
        const QByteArray feed = UpdateFeed::encode(release);
        server.route("/appcast.json", {.body = feed, .contentType = "application/json"});
        server.route("/appcast.json.sig", {.body = UpdateFeed::signatureFile(feed, key), .contentType = "text/plain"});
        return server.base() + QStringLiteral("/appcast.json");
    }

    UpdateInfo release(const QByteArray& image, const QString& path = QStringLiteral("/update.dmg"))
    {
        server.route(path.toUtf8(), {.body = image});
        UpdateInfo info;
        info.version = QStringLiteral("2.0.0");
        info.build = QStringLiteral("2");
        info.size = image.size();
        info.sha256 = QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
        info.downloadURL = server.base() + path;
        return info;
    }

    bool noAttemptLeft() const
    {
        std::error_code error;
        return !fs::exists(home / "caches" / "Updates", error) || fs::is_empty(home / "caches" / "Updates", error);
    }

    Ed25519::KeyPair root = Ed25519::generate();
    Ed25519::KeyPair team = Ed25519::generate();
    Ed25519::KeyPair feedKey = Ed25519::generate();
    test::TempDir home;
    fs::path bundle = home / "Sorvid Nucleora.app";
    Settings settings{home / "settings.ini"};
    std::unique_ptr<UpdateService> service;
    test::TestTls tls = test::TestTls::make();
    test::TrustInScope trust{tls.certificate};
    test::TestHttpServer server{tls.certificate, tls.key};
};

} // namespace

TEST(RunningBundle, ReadsTheStringsOfInfoPlistAndNothingFromADamagedOne)
{
    test::TempDir home;
    test::writeBytes(home / "A.app" / "Contents" / "Info.plist", plist("1.4.0", "57"));
    const AppIdentity info = readAppIdentity(home / "A.app");
    EXPECT_EQ(info.identifier, QStringLiteral("be.tarnix.sorvidnucleora"));
    EXPECT_EQ(info.version, QStringLiteral("1.4.0"));
    EXPECT_EQ(info.build, QStringLiteral("57"));

    test::writeBytes(home / "B.app" / "Contents" / "Info.plist", plist("1.4.0", "57").left(120));
    EXPECT_EQ(readAppIdentity(home / "B.app").version, QString());
    EXPECT_EQ(readAppIdentity(home / "C.app").version, QString());
    // A test program lies in no bundle; the build's version stands in.
    EXPECT_FALSE(runningBundle());
    EXPECT_EQ(runningAppIdentity().version, QStringLiteral(SORVID_VERSION));
    EXPECT_EQ(runningAppIdentity().build, QStringLiteral("0"));
}

TEST_F(UpdateServiceTest, TheUsersFeedReplacesTheBuildsAndWithoutAKeyNothingIsSetUp)
{
    EXPECT_EQ(service->feedURL(), QString());
    EXPECT_FALSE(service->configured());
    settings.setValue(QLatin1String(UpdateService::feedSettingKey), QStringLiteral("https://feed.test/a.json"));
    EXPECT_EQ(service->feedURL(), QStringLiteral("https://feed.test/a.json"));
    EXPECT_TRUE(service->configured());

    UpdateServiceSetup keyless;
    UpdateService without(keyless, settings);
    EXPECT_FALSE(without.configured());
    EXPECT_THROW(without.check(service->feedURL()), Error);
}

TEST_F(UpdateServiceTest, PrepareDownloadsOverHttpsChecksTheImageAndWritesThePlan)
{
    const QByteArray image(300000, 'i');
    const UpdateInfo info = release(image);
    std::vector<UpdateStage> stages;
    service->prepare(info, [&](UpdateStage stage) { stages.push_back(stage); });
    EXPECT_EQ(stages, (std::vector{UpdateStage::verifying, UpdateStage::preparingInstaller}));

    const auto attempt = service->scheduledAttempt();
    ASSERT_TRUE(attempt);
    EXPECT_EQ(fs::status(*attempt).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(test::readFile(*attempt / "update.iso"), image);
    EXPECT_EQ(access((*attempt / UpdateService::updaterName).c_str(), X_OK), 0);
    const QJsonObject plan = QJsonDocument::fromJson(test::readFile(*attempt / "install-plan.json")).object();
    const std::map<QString, QString> expected{
        {QStringLiteral("dmgPath"), QString::fromStdString((*attempt / "update.iso").string())},
        {QStringLiteral("targetAppPath"), QString::fromStdString(bundle.string())},
        {QStringLiteral("expectedBundleIdentifier"), QStringLiteral("be.tarnix.sorvidnucleora")},
        {QStringLiteral("expectedTeamIdentifier"), QStringLiteral("K7TEAM")},
        {QStringLiteral("expectedVersion"), QStringLiteral("2.0.0")},
        {QStringLiteral("expectedBuild"), QStringLiteral("2")},
        {QStringLiteral("expectedSHA256"), info.sha256},
        {QStringLiteral("statusPath"), QString::fromStdString(service->statusURL().string())}};
    EXPECT_EQ(plan.size(), qsizetype(expected.size()));
    for (const auto& [key, value] : expected)
        EXPECT_EQ(plan.value(key).toString(), value) << key.toStdString();

    service->cleanUp();
    EXPECT_FALSE(service->scheduledAttempt());
    EXPECT_FALSE(fs::exists(*attempt));
}

TEST_F(UpdateServiceTest, TheFeedIsTrustedOnlyOverHttpsWithItsSignatureAndOffersOnlyANewerRelease)
{
    UpdateInfo newer = release(QByteArray(10, 'i'));
    EXPECT_EQ(service->check(serveFeed(newer, feedKey.privateKey)), newer);

    UpdateInfo same = newer;
    same.version = QStringLiteral("1.0.0");
    same.build = QStringLiteral("1");
    EXPECT_EQ(service->check(serveFeed(same, feedKey.privateKey)), std::nullopt);
    same.build = QStringLiteral("2");
    EXPECT_EQ(service->check(serveFeed(same, feedKey.privateKey)), same);

    // Another key's signature, a feed changed after signing, plain HTTP and a missing signature all fail.
    EXPECT_THROW(service->check(serveFeed(newer, Ed25519::generate().privateKey)), Error);
    const QString address = serveFeed(newer, feedKey.privateKey);
    server.route("/appcast.json", {.body = UpdateFeed::encode(same), .contentType = "application/json"});
    EXPECT_THROW(service->check(address), Error);
    QString plain = address;
    EXPECT_THROW(service->check(plain.replace(QStringLiteral("https:"), QStringLiteral("http:"))), Error);
    server.route("/appcast.json.sig", {.status = 404});
    EXPECT_THROW(service->check(address), Error);
}

TEST_F(UpdateServiceTest, ABundleThatIsNotSignedAsAReleaseIsNotPrepared)
{
    test::writeBytes(bundle / "Contents" / "Resources" / "added.txt", "not in the manifest");
    try {
        service->prepare(release(QByteArray(100, 'i')), [](UpdateStage) {});
        ADD_FAILURE() << "prepared";
    } catch (const Error& error) {
        EXPECT_TRUE(
            error.description().startsWith(QStringLiteral("This installation of Sorvid Nucleora is not signed")))
            << error.description().toStdString();
    }
    EXPECT_FALSE(service->scheduledAttempt());
    EXPECT_TRUE(noAttemptLeft());
}

TEST_F(UpdateServiceTest, AnImageThatIsNotTheOneTheFeedNamesIsRefusedAndNothingStaysBehind)
{
    const QByteArray image(5000, 'i');
    struct Case {
        const char* what;
        std::function<void(UpdateInfo&)> change;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"plain http",
              [&](UpdateInfo& info) { info.downloadURL.replace(QStringLiteral("https:"), QStringLiteral("http:")); }},
             {"shorter than named", [](UpdateInfo& info) { info.size += 1; }},
             {"longer than named", [](UpdateInfo& info) { info.size -= 1; }},
             {"other digest", [](UpdateInfo& info) { info.sha256 = QString(64, QLatin1Char('0')); }},
             {"missing", [&](UpdateInfo& info) { info.downloadURL = server.base() + QStringLiteral("/gone.dmg"); }},
         }) {
        UpdateInfo info = release(image);
        c.change(info);
        EXPECT_THROW(service->prepare(info, [](UpdateStage) {}), Error) << c.what;
        EXPECT_FALSE(service->scheduledAttempt()) << c.what;
        EXPECT_TRUE(noAttemptLeft()) << c.what;
    }
}

TEST_F(UpdateServiceTest, TheUpdaterIsStartedWithThePlanAndMustSayReady)
{
    // The script records its arguments and answers in the ready file that follows --ready-file.
    setUpdater("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
               "while [ \"$1\" != --ready-file ]; do shift; done\nprintf ready > \"$2\"\n");
    service->prepare(release(QByteArray(100, 'i')), [](UpdateStage) {});
    const fs::path attempt = *service->scheduledAttempt();
    service->startScheduledInstaller();
    ASSERT_TRUE(test::waitUntil([&] { return fs::exists(attempt / "arguments"); }));
    const QList<QByteArray> arguments = test::readFile(attempt / "arguments").trimmed().split('\n');
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_EQ(arguments[0], "--plan");
    EXPECT_EQ(arguments[1], QByteArray::fromStdString((attempt / "install-plan.json").string()));
    EXPECT_EQ(arguments[2], "--parent-pid");
    EXPECT_EQ(arguments[3], QByteArray::number(getpid()));
    EXPECT_EQ(arguments[4], "--ready-file");
    EXPECT_TRUE(arguments[5].startsWith(QByteArray::fromStdString((attempt / "ready-").string())));
    EXPECT_FALSE(fs::exists(arguments[5].toStdString()));
    // The attempt is the updater's now: nothing cleans it up.
    service->cleanUp();
    EXPECT_TRUE(fs::exists(attempt / "update.iso"));
}

TEST_F(UpdateServiceTest, AnUpdaterThatEndsBeforeItIsReadyReportsItsLog)
{
    struct Case {
        QByteArray script;
        QString message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"#!/bin/sh\necho 'SorvidNucleoraUpdater: The updater received invalid arguments.' >&2\nexit 1\n",
              QStringLiteral("SorvidNucleoraUpdater: The updater received invalid arguments.")},
             {"#!/bin/sh\nprintf 'ready\\n' > \"$6\"\nexit 1\n",
              QStringLiteral("Installer exited before it was ready.")},
         }) {
        setUpdater(c.script);
        service->prepare(release(QByteArray(100, 'i')), [](UpdateStage) {});
        try {
            service->startScheduledInstaller();
            ADD_FAILURE() << "started";
        } catch (const Error& error) {
            EXPECT_EQ(error.description(), c.message);
        }
        service->cleanUp();
        EXPECT_TRUE(noAttemptLeft());
    }
}

TEST_F(UpdateServiceTest, TheInstallStatusIsReadInAnyOrderAndDeletedAlsoWhenDamaged)
{
    const fs::path status = service->statusURL();
    EXPECT_FALSE(service->consumeStatus());
    test::writeBytes(status, R"({"version":"2.0.0","message":"Sorvid Nucleora was updated\/ok","succeeded":true})");
    const auto read = service->consumeStatus();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (InstallStatus{true, QStringLiteral("Sorvid Nucleora was updated/ok"), QStringLiteral("2.0.0")}));
    EXPECT_FALSE(fs::exists(status));
    EXPECT_FALSE(service->consumeStatus());

    for (const char* damaged : {R"({"succeeded":"yes","message":"m","version":"2"})", "{\"succeeded\":true", ""}) {
        test::writeBytes(status, damaged);
        EXPECT_FALSE(service->consumeStatus()) << damaged;
        EXPECT_FALSE(fs::exists(status)) << damaged;
    }
}

// An updater that refused its image leaves the attempt behind when it restarts the application: the next
// launch, which reads the status, removes every such folder (the one prepared now stays).
TEST_F(UpdateServiceTest, TheAttemptsOfRefusedInstallsAreRemovedAtTheNextLaunch)
{
    for (const char* attempt : {"1B1E1A52-0000-4000-8000-000000000001", "1B1E1A52-0000-4000-8000-000000000002",
                                "1B1E1A52-0000-4000-8000-000000000003"}) {
        test::writeBytes(home / "caches" / "Updates" / attempt / "update.iso", QByteArray(4096, 'i'));
        test::writeBytes(home / "caches" / "Updates" / attempt / "install-plan.json", "{}");
    }
    test::writeBytes(service->statusURL(), R"({"version":"2.0.0","message":"m","succeeded":false})");
    ASSERT_TRUE(service->consumeStatus());
    EXPECT_TRUE(noAttemptLeft());

    service->prepare(release(QByteArray(100, 'i')), [](UpdateStage) {});
    test::writeBytes(home / "caches" / "Updates" / "left-over" / "update.iso", "i");
    EXPECT_FALSE(service->consumeStatus());
    ASSERT_TRUE(service->scheduledAttempt());
    EXPECT_TRUE(fs::exists(*service->scheduledAttempt() / "install-plan.json"));
    EXPECT_FALSE(fs::exists(home / "caches" / "Updates" / "left-over"));
}
