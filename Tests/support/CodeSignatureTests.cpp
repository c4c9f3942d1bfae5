#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/DiskImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;
using CodeSignature::Failure;

namespace {

const QString id = QStringLiteral("be.tarnix.sorvidnucleora");
const QString team = QStringLiteral("ABCDE12345");

Failure failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    return Failure::invalid(QStringLiteral("no failure"));
}

struct SignedBundle {
    test::TempDir dir;
    fs::path bundle = dir / "Sorvid Nucleora.app";
    Ed25519::KeyPair root = Ed25519::generate();
    Ed25519::KeyPair key = Ed25519::generate();

    SignedBundle()
    {
        test::writeBytes(bundle / "Contents/Info.plist", "<plist/>");
        test::writeBytes(bundle / "Contents/bin/sorvid-nucleora", "program");
        fs::permissions(bundle / "Contents/bin/sorvid-nucleora", fs::perms::owner_exec, fs::perm_options::add);
        fs::create_directories(bundle / "Contents/PlugIns");
        fs::create_symlink("../bin/sorvid-nucleora", bundle / "Contents/Helpers");
        CodeSignature::sign(bundle, id, key.privateKey,
                            CodeSignature::issueCertificate(root.privateKey, team, key.publicKey));
    }
    void check() const { CodeSignature::validateDeveloperID(bundle, id, team, root.publicKey); }
};

} // namespace

TEST(CodeSignature, RequirementOnlyForPlainIdentifiersAndTeams)
{
    for (const auto& [identifier, teamText] :
         std::vector<std::pair<QString, QString>>{{id, QString()},
                                                  {QString(), team},
                                                  {id, QStringLiteral("ABCDe12345")},
                                                  {QStringLiteral("be tarnix"), team},
                                                  {QStringLiteral("be\"tarnix"), team},
                                                  {QStringLiteral("be/tarnix"), team},
                                                  {QStringLiteral("bé.tarnix"), team}})
        EXPECT_FALSE(CodeSignature::developerIDRequirement(identifier, teamText)) << identifier.toStdString();
    const auto text = CodeSignature::developerIDRequirement(QStringLiteral("a-b.c_9"), QStringLiteral("ÄB12"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->endsWith(QStringLiteral("team \"ÄB12\"")));
}

TEST(CodeSignature, IntactBundleOfTheTeamPasses)
{
    SignedBundle s;
    EXPECT_NO_THROW(s.check());
    EXPECT_EQ(CodeSignature::developerIDTeam(s.bundle, id, s.root.publicKey), team);
    const auto info = CodeSignature::validate(s.bundle, std::nullopt, std::nullopt);
    EXPECT_EQ(info.identifier, id);
    EXPECT_EQ(info.teamIdentifier, team);
}

TEST(CodeSignature, EveryChangeBreaksTheSeal)
{
    const std::vector<std::pair<std::function<void(const fs::path&)>, QString>> cases = {
        {[](const fs::path& b) { test::writeBytes(b / "Contents/Info.plist", "<plist />"); },
         QStringLiteral("A sealed file was modified: Contents/Info.plist")},
        {[](const fs::path& b) { fs::remove(b / "Contents/Info.plist"); },
         QStringLiteral("A sealed file is missing: Contents/Info.plist")},
        {[](const fs::path& b) { test::writeBytes(b / "Contents/PlugIns/new", "x"); },
         QStringLiteral("A file was added to the sealed bundle: Contents/PlugIns/new")},
        {[](const fs::path& b) { test::writeBytes(b / "Contents/CodeSignature/extra", "x"); },
         QStringLiteral("A file was added to the sealed bundle: Contents/CodeSignature/extra")},
        {[](const fs::path& b) {
             fs::permissions(b / "Contents/bin/sorvid-nucleora", fs::perms::owner_exec, fs::perm_options::remove);
         },
         QStringLiteral("A sealed file was modified: Contents/bin/sorvid-nucleora")},
        {[](const fs::path& b) {
             fs::remove(b / "Contents/Helpers");
             fs::create_symlink("../Info.plist", b / "Contents/Helpers");
         },
         QStringLiteral("A sealed file was modified: Contents/Helpers")},
        {[](const fs::path& b) {
             fs::remove(b / "Contents/Helpers");
             fs::create_symlink("/usr/bin", b / "Contents/Helpers");
         },
         QStringLiteral("A link leads out of the bundle: Contents/Helpers")},
        {[](const fs::path& b) {
             QByteArray manifest = test::readFile(b / "Contents/CodeSignature/Manifest.json");
             manifest.replace("sorvidnucleora", "sorvidnucleorb");
             test::writeBytes(b / "Contents/CodeSignature/Manifest.json", manifest);
         },
         QStringLiteral("The signature of the manifest is invalid.")},
        {[](const fs::path& b) { fs::remove_all(b / "Contents/CodeSignature"); },
         QStringLiteral("The code is not signed at all.")},
    };
    for (const auto& [spoil, payload] : cases) {
        SignedBundle s;
        spoil(s.bundle);
        EXPECT_EQ(failureOf([&] { s.check(); }), Failure::invalid(payload)) << payload.toStdString();
    }
}

TEST(CodeSignature, TrustComesOnlyFromTheRootAndTheExpectedNames)
{
    SignedBundle s;
    const QString noRoot = QStringLiteral("No signing root is configured, so no signature is trusted.");
    EXPECT_EQ(failureOf([&] { CodeSignature::validateDeveloperID(s.bundle, id, team, std::nullopt); }),
              Failure::untrusted(noRoot));
    EXPECT_EQ(
        failureOf([&] { CodeSignature::validateDeveloperID(s.bundle, id, team, Ed25519::generate().publicKey); }),
        Failure::untrusted(QStringLiteral("The signing certificate does not chain to the configured signing root.")));
    EXPECT_EQ(failureOf([&] {
                  CodeSignature::validateDeveloperID(s.bundle, id, QStringLiteral("OTHER12345"), s.root.publicKey);
              }),
              Failure::untrusted(QStringLiteral("The code is signed by another team.")));
    EXPECT_EQ(failureOf([&] {
                  CodeSignature::validateDeveloperID(s.bundle, QStringLiteral("be.other"), team, s.root.publicKey);
              }),
              Failure::untrusted(QStringLiteral("The code is signed under another identifier.")));
    const Failure lowerCase = failureOf(
        [&] { CodeSignature::validateDeveloperID(s.bundle, id, QStringLiteral("abcde12345"), s.root.publicKey); });
    EXPECT_EQ(lowerCase.description(), QStringLiteral("The code signature is not a Developer ID signature from the "
                                                      "expected team: Unexpected bundle or team identifier."));
    EXPECT_EQ(
        failureOf([&] { CodeSignature::validate(s.bundle, QStringLiteral("anchor everything"), s.root.publicKey); }),
        Failure::invalid(QStringLiteral("Invalid code requirement.")));
    EXPECT_EQ(failureOf([&] {
                  CodeSignature::validate(s.dir / "nothing.app", std::nullopt, s.root.publicKey);
              }).description(),
              QStringLiteral("Could not read code signature."));

    // A certificate that names a team the root never certified is no better than none.
    const auto forgedRoot = Ed25519::generate();
    CodeSignature::sign(s.bundle, id, s.key.privateKey,
                        CodeSignature::issueCertificate(forgedRoot.privateKey, team, s.key.publicKey));
    EXPECT_EQ(failureOf([&] { s.check(); }).kind(), Failure::Kind::untrusted);

    // An ad-hoc seal is intact but names no team.
    CodeSignature::sign(s.bundle, id, s.key.privateKey, std::nullopt);
    EXPECT_EQ(failureOf([&] { CodeSignature::developerIDTeam(s.bundle, id, s.root.publicKey); }),
              Failure::untrusted(QStringLiteral("No team identifier.")));
}

TEST(CodeSignature, EscapingLinksCannotBeSigned)
{
    SignedBundle s;
    fs::create_symlink("../../..", s.bundle / "Contents/Resources");
    EXPECT_EQ(failureOf([&] { CodeSignature::sign(s.bundle, id, s.key.privateKey, std::nullopt); }),
              Failure::invalid(QStringLiteral("A link leads out of the bundle: Contents/Resources")));
}

TEST(DiskImage, UnpacksFilesFoldersAndLinksPrivately)
{
    test::TempDir dir;
    test::writeBytes(dir / "in/A.app/Contents/Info.plist", "plist");
    test::writeBytes(dir / "in/A.app/Contents/bin/run", "#!/bin/sh\n");
    fs::permissions(dir / "in/A.app/Contents/bin/run", fs::perms::owner_all | fs::perms::set_uid);
    fs::create_symlink("bin/run", dir / "in/A.app/Contents/link");
    DiskImage::create(dir / "in", dir / "image.iso", QStringLiteral("TEST"));

    const fs::path out = DiskImage::unpack(dir / "image.iso", dir / "attempt");
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(test::readFile(out / "A.app/Contents/Info.plist"), "plist");
    EXPECT_EQ(fs::read_symlink(out / "A.app/Contents/link"), "bin/run");
    const auto mode = fs::status(out / "A.app/Contents/bin/run").permissions();
    EXPECT_NE(mode & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(mode & fs::perms::set_uid, fs::perms::none);

    // Something that is no image leaves nothing behind.
    test::writeBytes(dir / "bad.iso", QByteArray(70000, 'x'));
    EXPECT_THROW(DiskImage::unpack(dir / "bad.iso", dir / "attempt2"), DiskImage::Failure);
    EXPECT_TRUE(!fs::exists(dir / "attempt2") || fs::is_empty(dir / "attempt2"));
}

TEST(DiskImage, LinksThatLeaveThroughOtherLinksAreRefused)
{
    test::TempDir dir;
    fs::create_directories(dir / "in/a/b");
    fs::create_symlink("a/b", dir / "in/deep"); // inside
    fs::create_symlink("../deep/../..", dir / "in/a/x"); // harmless read as text, outside once deep is followed
    DiskImage::create(dir / "in", dir / "image.iso", QStringLiteral("TEST"));
    try {
        DiskImage::unpack(dir / "image.iso", dir / "attempt");
        ADD_FAILURE() << "unpacked";
    } catch (const DiskImage::Failure& failure) {
        EXPECT_TRUE(
            failure.description().startsWith(QStringLiteral("The disk image holds a link that leads out of it")));
    }
    EXPECT_TRUE(fs::is_empty(dir / "attempt"));
}
