// The updater as it runs: real processes of the built program against bundles and disk images made with
// throw-away keys. Every refusal must leave the installed bundle exactly as it was.

#include "SorvidNucleoraUpdater/Updater.h"
#include "SorvidSupport/AppLocations.h"
#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/DiskImage.h"
#include "SorvidSupport/TrustSettings.h"
#include "support/TestBundles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sorvid;
namespace fs = std::filesystem;
namespace updater = sorvid::SorvidNucleoraUpdater;

namespace {

const QString identifier = QStringLiteral("be.tarnix.sorvidnucleora");
const QString team = QStringLiteral("K7Q2M9TEAM");

struct Signer {
    Ed25519::KeyPair root = Ed25519::generate();
    Ed25519::KeyPair key = Ed25519::generate();
    QByteArray certificate = CodeSignature::issueCertificate(root.privateKey, team, key.publicKey);
};

QByteArray plist(const QString& version, const QString& build)
{
    return test::bundlePlist(identifier, version, build);
}

/// A bundle whose program writes its version into marker and exits with status.
void makeBundle(const fs::path& bundle, const QString& version, const QString& build, const fs::path& marker,
                const QByteArray& rootKey, int status = 0)
{
    test::writeBytes(bundle / "Contents/Info.plist", plist(version, build));
    const fs::path program = bundle / "Contents/bin/sorvid-nucleora";
    test::writeBytes(program, "#!/bin/sh\necho " + version.toUtf8() + " >> '" + QByteArray(marker.c_str()) + "'\nexit "
                                  + QByteArray::number(status) + "\n");
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    test::writeBytes(bundle / "Contents/Helpers/SorvidNucleoraUpdater", "helper " + version.toUtf8());
    test::writeBytes(bundle / "Contents/Resources/texts/en.json", "{\"version\":\"" + version.toUtf8() + "\"}");
    fs::create_symlink("texts/en.json", bundle / "Contents/Resources/default.json");
    test::writeBytes(TrustSettings::signingRootFile(bundle), Ed25519::keyText(rootKey) + '\n');
}

/// A process id that has just ended.
int endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

/// Replaces the Rock Ridge name from with to (same length) in an image; the way to make names that the
/// image writer itself refuses.
void renameInImage(const fs::path& image, const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = test::readFile(image);
    int replaced = 0;
    for (qsizetype at = bytes.indexOf("NM"); at >= 0; at = bytes.indexOf("NM", at + 2)) {
        const int length = quint8(bytes[at + 2]);
        if (bytes.mid(at + 5, length - 5) == from) {
            bytes.replace(at + 5, from.size(), to);
            ++replaced;
        }
    }
    ASSERT_EQ(replaced, 1);
    test::writeBytes(image, bytes);
}

class Updater : public ::testing::Test {
public:
    test::TempDir dir;
    Signer signer;
    fs::path applications = dir / "Applications";
    fs::path installed = applications / "Sorvid Nucleora.app";
    fs::path marker = dir / "launched.txt";
    fs::path source = dir / "image";
    fs::path release = source / "Sorvid Nucleora.app";
    // The updater writes only into the application's own update folders.
    fs::path attempt = AppLocations::cachesUpdates() / dir.path().filename();
    fs::path image = attempt / "update.iso";
    fs::path planFile = attempt / "install-plan.json";
    fs::path readyFile = attempt / "ready-1";
    fs::path statusFile = AppLocations::supportUpdates() / "last-install.json";

    void TearDown() override
    {
        fs::remove_all(attempt);
        fs::remove(statusFile);
    }

    void SetUp() override
    {
        TearDown();
        makeBundle(installed, QStringLiteral("1.0.0"), QStringLiteral("100"), marker, signer.root.publicKey);
        CodeSignature::sign(installed, identifier, signer.key.privateKey, signer.certificate);
        makeBundle(release, QStringLiteral("1.1.0"), QStringLiteral("110"), marker, signer.root.publicKey);
    }

    void sealRelease(const Signer& by) { CodeSignature::sign(release, identifier, by.key.privateKey, by.certificate); }

    void writeImage()
    {
        fs::create_directories(attempt);
        DiskImage::create(source, image, QStringLiteral("SORVID"));
    }

    InstallPlan plan() const
    {
        return InstallPlan{QString::fromStdString(image.string()),
                           QString::fromStdString(installed.string()),
                           identifier,
                           team,
                           QStringLiteral("1.1.0"),
                           QStringLiteral("110"),
                           Sha256::ofFile(image),
                           QString::fromStdString(statusFile.string())};
    }

    test::ToolResult runUpdater(const InstallPlan& installPlan)
    {
        test::writeBytes(planFile, installPlan.encode());
        return test::runTool(QStringLiteral(SORVID_UPDATER_PROGRAM),
                             {QStringLiteral("--plan"), QString::fromStdString(planFile.string()),
                              QStringLiteral("--parent-pid"), QString::number(endedProcess()),
                              QStringLiteral("--ready-file"), QString::fromStdString(readyFile.string())});
    }

    std::optional<InstallStatus> status() const { return InstallStatus::decode(test::readFile(statusFile)); }
    QByteArray launched() const { return fs::exists(marker) ? test::readFile(marker) : QByteArray(); }
};

} // namespace

TEST_F(Updater, InstallsTheVerifiedReleaseAndStartsIt)
{
    sealRelease(signer);
    writeImage();
    const auto result = runUpdater(plan());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty());

    EXPECT_EQ(updater::metadata(installed).version, QStringLiteral("1.1.0"));
    EXPECT_NO_THROW(CodeSignature::validateDeveloperID(installed, identifier, team, signer.root.publicKey));
    EXPECT_EQ(fs::read_symlink(installed / "Contents/Resources/default.json"), "texts/en.json");
    EXPECT_EQ(launched(), "1.1.0\n");
    EXPECT_EQ(status(), (InstallStatus{true,
                                       QStringLiteral("Sorvid Nucleora was updated successfully to version 1.1.0 "
                                                      "(build 110)."),
                                       QStringLiteral("1.1.0")}));
    EXPECT_TRUE(test::readFile(statusFile).contains("\\/") || !test::readFile(statusFile).contains('/'));
    EXPECT_EQ(test::readFile(readyFile), "ready");
    EXPECT_FALSE(fs::exists(planFile));
    EXPECT_FALSE(fs::exists(image));
    // No staged copy, backup or unpacked image is left behind.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(applications))
        left.push_back(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(attempt))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Sorvid Nucleora.app", "ready-1"}));
}

TEST_F(Updater, RefusalsLeaveTheInstallationAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(Updater&, InstallPlan&)> spoil;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"forged signature",
         [](Updater& t, InstallPlan& p) {
             t.sealRelease(t.signer);
             test::writeBytes(t.release / "Contents/CodeSignature/Manifest.sig",
                              Ed25519::sign(Ed25519::generate().privateKey, "forged").toBase64());
             t.writeImage();
             p = t.plan();
         },
         "The update application is invalid: The signature of the manifest is invalid."},
        {"flipped byte in the image",
         [](Updater& t, InstallPlan& p) {
             t.sealRelease(t.signer);
             t.writeImage();
             p = t.plan();
             QByteArray bytes = test::readFile(t.image);
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
             test::writeBytes(t.image, bytes);
         },
         "The downloaded DMG no longer matches its verified SHA-256 checksum."},
        {"foreign signer",
         [](Updater& t, InstallPlan& p) {
             t.sealRelease(Signer{});
             t.writeImage();
             p = t.plan();
         },
         "The update application is invalid: The code signature is not a Developer ID signature from the expected "
         "team: The signing certificate does not chain to the configured signing root."},
        {"wrong build",
         [](Updater& t, InstallPlan& p) {
             test::writeBytes(t.release / "Contents/Info.plist", plist(QStringLiteral("1.1.0"), QStringLiteral("111")));
             t.sealRelease(t.signer);
             t.writeImage();
             p = t.plan();
         },
         "The update application is invalid: Build number does not match the update feed."},
        {"file added after sealing",
         [](Updater& t, InstallPlan& p) {
             t.sealRelease(t.signer);
             test::writeBytes(t.release / "Contents/PlugIns/extra", "x");
             t.writeImage();
             p = t.plan();
         },
         "The update application is invalid: A file was added to the sealed bundle: Contents/PlugIns"},
        {"\"..\" in the image",
         [](Updater& t, InstallPlan& p) {
             t.sealRelease(t.signer);
             test::writeBytes(t.source / "ZD/ZF", "x");
             t.writeImage();
             renameInImage(t.image, "ZF", "..");
             p = t.plan();
         },
         "The update DMG is invalid: The disk image holds an unsafe path: ZD/.."},
        {"absolute path in the image",
         [](Updater& t, InstallPlan& p) {
             t.sealRelease(t.signer);
             test::writeBytes(t.source / "ZZZZ", "x");
             t.writeImage();
             renameInImage(t.image, "ZZZZ", "/tmp");
             p = t.plan();
         },
         "The update DMG is invalid: The disk image holds an unsafe path: /tmp"},
        {"escaping link in the image",
         [](Updater& t, InstallPlan& p) {
             t.sealRelease(t.signer);
             fs::create_symlink("../../../..", t.source / "escape");
             t.writeImage();
             p = t.plan();
         },
         "The update DMG is invalid: The disk image holds a link that leads out of it: escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(source);
        fs::remove_all(attempt);
        fs::remove(marker);
        makeBundle(release, QStringLiteral("1.1.0"), QStringLiteral("110"), marker, signer.root.publicKey);
        const auto before = test::checksums(applications);
        InstallPlan installPlan;
        c.spoil(*this, installPlan);
        const auto result = runUpdater(installPlan);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.startsWith("SorvidNucleoraUpdater: " + QByteArray(c.error))) << result.err.toStdString();
        EXPECT_TRUE(test::checksums(applications) == before);
        ASSERT_TRUE(status());
        EXPECT_FALSE(status()->succeeded);
        EXPECT_TRUE(status()->message.startsWith(QStringLiteral("Sorvid Nucleora update failed: ")
                                                 + QString::fromUtf8(c.error)));
        // The application that was there is started again, and nothing of the image is left unpacked.
        EXPECT_EQ(launched(), "1.0.0\n");
        EXPECT_TRUE(fs::exists(image));
        for (const auto& entry : fs::directory_iterator(attempt))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".sorvid-image-")) << entry.path();
    }
}

TEST_F(Updater, AVersionThatCannotStartIsRolledBack)
{
    fs::remove_all(release);
    makeBundle(release, QStringLiteral("1.1.0"), QStringLiteral("110"), marker, signer.root.publicKey, 3);
    sealRelease(signer);
    writeImage();
    const auto before = test::checksums(applications);
    const auto result = runUpdater(plan());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "SorvidNucleoraUpdater: The application could not be replaced: Sorvid Nucleora ended at "
                          "once (status 3).\n");
    EXPECT_TRUE(test::checksums(applications) == before);
    // The new version ran once and failed; the old one is back and started.
    EXPECT_EQ(launched(), "1.1.0\n1.0.0\n");
    EXPECT_FALSE(status()->succeeded);
    EXPECT_EQ(status()->version, QStringLiteral("1.1.0"));
}

TEST_F(Updater, NothingIsTrustedWithoutASigningRoot)
{
    sealRelease(signer);
    fs::remove(TrustSettings::signingRootFile(installed));
    CodeSignature::sign(installed, identifier, signer.key.privateKey, signer.certificate);
    writeImage();
    const auto before = test::checksums(applications);
    const auto result = runUpdater(plan());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "SorvidNucleoraUpdater: The update application is invalid: The code signature is not a "
                          "Developer ID signature from the expected team: No signing root is configured, so no "
                          "signature is trusted.\n");
    EXPECT_TRUE(test::checksums(applications) == before);
}

TEST_F(Updater, NoSecondInstanceBesideARunningApplication)
{
    sealRelease(signer);
    writeImage();
    test::writeBytes(planFile, plan().encode());
    // The ready file cannot be written (a folder is in its place), so the application (this test) keeps
    // running.
    fs::create_directories(attempt / "ready-taken");
    const auto result =
        test::runTool(QStringLiteral(SORVID_UPDATER_PROGRAM),
                      {QStringLiteral("--plan"), QString::fromStdString(planFile.string()),
                       QStringLiteral("--parent-pid"), QString::number(getpid()), QStringLiteral("--ready-file"),
                       QString::fromStdString((attempt / "ready-taken").string())});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.startsWith("SorvidNucleoraUpdater: The ready file ")) << result.err.toStdString();
    ASSERT_TRUE(status());
    EXPECT_FALSE(status()->succeeded);
    EXPECT_TRUE(launched().isEmpty());
    EXPECT_EQ(updater::metadata(installed).version, QStringLiteral("1.0.0"));
}

TEST_F(Updater, BadCommandLinesAndPlansStopBeforeAnything)
{
    sealRelease(signer);
    writeImage();
    test::writeBytes(planFile, R"({"dmgPath":"x","targetAppPath":"y"})");
    const auto result = test::runTool(QStringLiteral(SORVID_UPDATER_PROGRAM),
                                      {QStringLiteral("--parent-pid"), QString::number(endedProcess()),
                                       QStringLiteral("--plan"), QString::fromStdString(planFile.string())});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "SorvidNucleoraUpdater: The install plan has no text member \"expectedBundleIdentifier\".\n");
    EXPECT_FALSE(fs::exists(statusFile));
    EXPECT_TRUE(launched().isEmpty());

    // A sound plan padded past the bound is refused before it is parsed.
    test::writeBytes(planFile, plan().encode() + QByteArray(largestInstallRecordBytes, ' '));
    const auto large = test::runTool(QStringLiteral(SORVID_UPDATER_PROGRAM),
                                     {QStringLiteral("--parent-pid"), QString::number(endedProcess()),
                                      QStringLiteral("--plan"), QString::fromStdString(planFile.string())});
    EXPECT_EQ(large.exitCode, 1);
    EXPECT_TRUE(large.err.endsWith(" is too large\n")) << large.err.toStdString();
    EXPECT_FALSE(fs::exists(statusFile));
    EXPECT_TRUE(launched().isEmpty());

    const auto bad = test::runTool(QStringLiteral(SORVID_UPDATER_PROGRAM),
                                   {QStringLiteral("--plan"), QString::fromStdString(planFile.string()),
                                    QStringLiteral("--parent-pid"), QStringLiteral("1")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "SorvidNucleoraUpdater: The updater received invalid arguments.\n");
}

// A plan that names a status, ready file, image or plan outside the update folders is refused before
// anything is written: no status, no ready file, no folder on the way, no start of any bundle.
TEST_F(Updater, HostilePlansLeaveEveryFileOutsideItsFolderUnchanged)
{
    sealRelease(signer);
    writeImage();
    const fs::path user = dir / "Documents";
    const fs::path letter = user / "letter.txt";
    test::writeBytes(letter, "Dear family");
    fs::create_directories(AppLocations::supportUpdates());
    const fs::path outsideAttempt = dir / "attempt";
    struct Case {
        const char* name;
        std::function<void(InstallPlan&, fs::path& plan, fs::path& ready)> spoil;
        fs::path named;
    };
    const std::vector<Case> cases = {
        {"status at a user's file",
         [&](InstallPlan& p, fs::path&, fs::path&) { p.statusPath = QString::fromStdString(letter.string()); }, letter},
        {"status in a new folder",
         [&](InstallPlan& p, fs::path&, fs::path&) {
             p.statusPath = QString::fromStdString((user / "new/last-install.json").string());
         },
         user / "new/last-install.json"},
        {"status climbing out",
         [&](InstallPlan& p, fs::path&, fs::path&) {
             p.statusPath =
                 QString::fromStdString((AppLocations::supportUpdates() / "../../x/last-install.json").string());
         },
         AppLocations::supportUpdates() / "../../x/last-install.json"},
        {"status through a link",
         [&](InstallPlan& p, fs::path&, fs::path&) {
             fs::create_symlink(letter, AppLocations::supportUpdates() / "last-install.json");
             p.statusPath = QString::fromStdString(statusFile.string());
         },
         statusFile},
        {"relative status",
         [&](InstallPlan& p, fs::path&, fs::path&) { p.statusPath = QStringLiteral("last-install.json"); },
         "last-install.json"},
        {"ready file at a user's file", [&](InstallPlan&, fs::path&, fs::path& ready) { ready = letter; }, letter},
        {"ready file of another name",
         [&](InstallPlan&, fs::path&, fs::path& ready) { ready = attempt / "install-plan.json"; },
         attempt / "install-plan.json"},
        {"plan outside the caches",
         [&](InstallPlan&, fs::path& planAt, fs::path& ready) {
             planAt = outsideAttempt / "install-plan.json";
             ready = outsideAttempt / "ready-1";
         },
         outsideAttempt / "install-plan.json"},
        {"image outside the attempt",
         [&](InstallPlan& p, fs::path&, fs::path&) {
             fs::copy_file(image, user / "update.iso");
             p.dmgPath = QString::fromStdString((user / "update.iso").string());
         },
         user / "update.iso"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(statusFile);
        InstallPlan hostile = plan();
        hostile.targetAppPath = QString::fromStdString((dir / "nowhere.app").string()); // a bad target too
        fs::path planAt = planFile;
        fs::path ready = readyFile;
        c.spoil(hostile, planAt, ready);
        test::writeBytes(planAt, hostile.encode());
        const auto userBefore = test::checksums(user);
        const auto applicationsBefore = test::checksums(applications);
        const auto result = test::runTool(QStringLiteral(SORVID_UPDATER_PROGRAM),
                                          {QStringLiteral("--plan"), QString::fromStdString(planAt.string()),
                                           QStringLiteral("--parent-pid"), QString::number(endedProcess()),
                                           QStringLiteral("--ready-file"), QString::fromStdString(ready.string())});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "SorvidNucleoraUpdater: The install plan names a place outside the application's "
                              "update folders: "
                                  + QByteArray(c.named.c_str()) + ".\n");
        EXPECT_TRUE(test::checksums(user) == userBefore);
        EXPECT_EQ(test::readFile(letter), "Dear family");
        EXPECT_TRUE(test::checksums(applications) == applicationsBefore);
        EXPECT_FALSE(fs::exists(user / "new"));
        if (ready == readyFile) {
            EXPECT_FALSE(fs::exists(ready));
        }
        EXPECT_EQ(test::readFile(planAt), hostile.encode());
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(statusFile)));
        EXPECT_TRUE(launched().isEmpty());
        fs::remove(AppLocations::supportUpdates() / "last-install.json");
        fs::remove(user / "update.iso");
    }
}

TEST(UpdaterArguments, OptionsAnywhereAndStrictProcessIds)
{
    const auto parse = [](QStringList argv) {
        argv.prepend(QStringLiteral("/x/SorvidNucleoraUpdater"));
        return updater::parseArguments(argv);
    };
    const auto invalid = [&](const QStringList& argv) {
        try {
            parse(argv);
        } catch (const updater::InstallerError& error) {
            return error.kind() == updater::InstallerError::Kind::invalidArguments;
        }
        return false;
    };
    const QString p = QStringLiteral("--plan"), id = QStringLiteral("--parent-pid"), r = QStringLiteral("--ready-file");
    for (const char* pid : {"1", "0", "-5", "2147483648", "4 2", "", "+", "0x10", " 42"})
        EXPECT_TRUE(invalid({p, QStringLiteral("a"), id, QString::fromLatin1(pid)})) << pid;
    EXPECT_EQ(parse({p, QStringLiteral("a"), id, QStringLiteral("+42")}).parentPid, 42);
    EXPECT_EQ(parse({p, QStringLiteral("a"), id, QStringLiteral("2147483647")}).parentPid, 2147483647);

    const auto repeated = parse({QStringLiteral("x"), id, QStringLiteral("7"), r, QStringLiteral("--plan"), p,
                                 QStringLiteral("first"), p, QStringLiteral("second"), id, QStringLiteral("9")});
    EXPECT_EQ(repeated.parentPid, 7);
    EXPECT_EQ(repeated.readyFile, fs::path("--plan"));
    EXPECT_EQ(parse({id, QStringLiteral("7"), p, QStringLiteral("a"), r}).readyFile, std::nullopt);
    EXPECT_TRUE(invalid({id, QStringLiteral("7"), p}));
    EXPECT_TRUE(invalid({p, QStringLiteral("a"), id}));
}

TEST(UpdaterRollback, BackupReturnsBeforeTheRejectedBundleGoes)
{
    test::TempDir dir;
    const fs::path target = dir / "A.app";
    const fs::path backup = dir / ".sorvid-backup-X.app";
    test::writeBytes(target / "Contents/new", "new");
    test::writeBytes(backup / "Contents/old", "old");
    updater::rollback(target, std::nullopt);
    updater::rollback(target, dir / "missing.app");
    EXPECT_TRUE(fs::exists(target / "Contents/new"));

    updater::rollback(target, backup);
    EXPECT_TRUE(fs::exists(target / "Contents/old"));
    EXPECT_FALSE(fs::exists(target / "Contents/new"));
    EXPECT_FALSE(fs::exists(backup));
}

TEST(UpdaterText, ToolOutputOrFallback)
{
    const QString fallback = QStringLiteral("fallback");
    EXPECT_EQ(updater::text(" \n\tboom \n", fallback), QStringLiteral("boom"));
    EXPECT_EQ(updater::text(" \n \n", fallback), fallback);
    EXPECT_EQ(updater::text("\xff\xfe", fallback), fallback);
}
