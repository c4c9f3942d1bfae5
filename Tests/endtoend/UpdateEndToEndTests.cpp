#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/DiskImage.h"
#include "SorvidSupport/TrustSettings.h"
#include "SorvidSupport/UpdateFeed.h"
#include "support/TestBundles.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/TestTls.h"

#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const QString identifier = QStringLiteral("be.tarnix.sorvidnucleora");
const QString team = QStringLiteral("K7Q2M9TEAM");

QByteArray plist(const QString& version, const QString& build)
{
    return test::bundlePlist(identifier, version, build);
}

void copyProgram(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

} // namespace

// Version 1, sealed by the team under the build's signing root, runs; its launch check reads the signed
// feed from an HTTPS server of this test, the window's install button downloads and checks the image of
// version 2, and the real updater replaces the bundle and starts version 2, which shows how it went.
TEST(UpdateEndToEnd, ARunningSignedVersionOneUpdatesItselfToVersionTwo)
{
    test::TempDir home;
    const Ed25519::KeyPair root = Ed25519::generate();
    const Ed25519::KeyPair teamKey = Ed25519::generate();
    const Ed25519::KeyPair feedKey = Ed25519::generate();
    const QByteArray certificate = CodeSignature::issueCertificate(root.privateKey, team, teamKey.publicKey);
    const auto makeBundle = [&](const fs::path& bundle, const QString& version, const QString& build) {
        test::writeBytes(bundle / "Contents" / "Info.plist", plist(version, build));
        copyProgram(SORVID_UPDATE_DRIVER, bundle / "Contents" / "bin" / "sorvid-nucleora");
        copyProgram(SORVID_UPDATER_PROGRAM, bundle / "Contents" / "Helpers" / "SorvidNucleoraUpdater");
        test::writeBytes(TrustSettings::feedKeyFile(bundle), Ed25519::keyText(feedKey.publicKey) + '\n');
        test::writeBytes(TrustSettings::signingRootFile(bundle), Ed25519::keyText(root.publicKey) + '\n');
        CodeSignature::sign(bundle, identifier, teamKey.privateKey, certificate);
    };
    const fs::path applications = home / "Applications";
    const fs::path installed = applications / "Sorvid Nucleora.app";
    makeBundle(installed, QStringLiteral("1.0.0"), QStringLiteral("1"));
    const fs::path source = home / "image";
    makeBundle(source / "Sorvid Nucleora.app", QStringLiteral("2.0.0"), QStringLiteral("2"));
    const fs::path image = home / "SorvidNucleora-2.0.0.iso";
    DiskImage::create(source, image, QStringLiteral("SORVID"));

    const test::TestTls tls = test::TestTls::make();
    test::writeBytes(home / "server.pem", tls.certificate.toPem());
    test::TestHttpServer server(tls.certificate, tls.key);
    const QByteArray imageBytes = test::readFile(image);
    server.route("/SorvidNucleora-2.0.0.iso", {.body = imageBytes});
    UpdateInfo release;
    release.version = QStringLiteral("2.0.0");
    release.build = QStringLiteral("2");
    release.size = imageBytes.size();
    release.sha256 = Sha256::hex(imageBytes);
    release.downloadURL = server.base() + QStringLiteral("/SorvidNucleora-2.0.0.iso");
    release.releaseNotes = QStringLiteral("Version two.");
    const QByteArray feed = UpdateFeed::encode(release);
    server.route("/appcast.json", {.body = feed, .contentType = "application/json"});
    server.route("/appcast.json.sig", {.body = UpdateFeed::signatureFile(feed, feedKey.privateKey)});

    // The application's own folders, and its feed address as the user default names it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
        const fs::path folder = home / variable;
        fs::create_directories(folder);
        environment.insert(QLatin1String(variable), QString::fromStdString(folder.string()));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SORVID_TEST_CA_FILE"), QString::fromStdString((home / "server.pem").string()));
    const fs::path reportFile = home / "report.txt";
    environment.insert(QStringLiteral("SORVID_TEST_REPORT"), QString::fromStdString(reportFile.string()));
    const fs::path supportFolder = home / "XDG_DATA_HOME" / "be.tarnix.sorvidnucleora";
    const fs::path cacheUpdates = home / "XDG_CACHE_HOME" / "be.tarnix.sorvidnucleora" / "Updates";
    {
        QSettings settings(
            QString::fromStdString((home / "XDG_CONFIG_HOME" / "be.tarnix.sorvidnucleora" / "settings.ini").string()),
            QSettings::IniFormat);
        settings.setValue(QStringLiteral("sorvid_update_feed"), server.base() + QStringLiteral("/appcast.json"));
    }

    QProcess versionOne;
    versionOne.setProcessEnvironment(environment);
    versionOne.setProcessChannelMode(QProcess::ForwardedChannels);
    versionOne.start(QString::fromStdString((installed / "Contents" / "bin" / "sorvid-nucleora").string()), {});
    ASSERT_TRUE(versionOne.waitForStarted());
    ASSERT_TRUE(test::waitUntil([&] { return versionOne.state() == QProcess::NotRunning; }, 60s));
    EXPECT_EQ(versionOne.exitStatus(), QProcess::NormalExit);
    // Version one only reports when it did not hand over.
    ASSERT_EQ(versionOne.exitCode(), 0) << test::readFile(reportFile).toStdString();
    EXPECT_EQ(server.hits("/SorvidNucleora-2.0.0.iso"), 1);

    // Version two reports what its update window shows.
    ASSERT_TRUE(test::waitUntil([&] { return fs::exists(reportFile); }, 60s));
    ASSERT_TRUE(test::waitUntil([&] { return test::readFile(reportFile).endsWith('\n'); }, 10s));
    EXPECT_EQ(test::readFile(reportFile), "2.0.0 (2)\nSorvid Nucleora was updated to version 2.0.0.\n");
    EXPECT_FALSE(fs::exists(supportFolder / "Updates" / "last-install.json"));

    // The updater cleans up after starting version two: the image and the plan, and the backup of version one.
    const auto leftovers = [&] {
        std::vector<std::string> found;
        std::error_code error;
        for (const auto& attempt : fs::directory_iterator(cacheUpdates, error))
            for (const char* name : {"update.iso", "install-plan.json"})
                if (fs::exists(attempt.path() / name))
                    found.push_back(attempt.path().filename().string() + "/" + name);
        for (const auto& entry : fs::directory_iterator(applications, error))
            if (entry.path() != installed)
                found.push_back(entry.path().filename().string());
        return found;
    };
    EXPECT_TRUE(test::waitUntil([&] { return leftovers().empty(); }, 30s)) << ::testing::PrintToString(leftovers());
    EXPECT_EQ(test::readFile(installed / "Contents" / "Info.plist"),
              plist(QStringLiteral("2.0.0"), QStringLiteral("2")));
    EXPECT_NO_THROW(CodeSignature::validateDeveloperID(installed, identifier, team, root.publicKey));
}
