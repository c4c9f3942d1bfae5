// The signing tool's outputs are exactly what the application and the updater accept.

#include "SorvidSupport/CodeSignature.h"
#include "SorvidSupport/Crypto.h"
#include "SorvidSupport/DiskImage.h"
#include "SorvidSupport/UpdateFeed.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

TEST(SignTool, SealsABundleAndPublishesItsImageAndFeed)
{
    test::TempDir dir;
    const QString tool = QString::fromStdString((test::toolsDir() / "sorvid-sign").string());
    const auto run = [&](const QStringList& arguments) {
        const auto result = test::runTool(tool, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return result.out.trimmed();
    };
    const auto path = [&](const char* name) { return QString::fromStdString((dir / name).string()); };
    const auto root = Ed25519::keyFromText(run({QStringLiteral("keygen"), path("root.key")}));
    run({QStringLiteral("keygen"), path("team.key")});
    const auto feedKey = Ed25519::keyFromText(run({QStringLiteral("keygen"), path("feed.key")}));
    ASSERT_TRUE(root && feedKey);
    EXPECT_EQ(fs::status(dir / "team.key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    run({QStringLiteral("certificate"), QStringLiteral("--root"), path("root.key"), QStringLiteral("--team"),
         QStringLiteral("K7Q2M9TEAM"), QStringLiteral("--key"), path("team.key"), QStringLiteral("--out"),
         path("cert.json")});

    const fs::path bundle = dir / "Sorvid Nucleora.app";
    test::writeBytes(bundle / "Contents/Info.plist",
                     "<plist><dict><key>CFBundleIdentifier</key><string>be.tarnix.sorvidnucleora</string>"
                     "<key>CFBundleShortVersionString</key><string>2.0.0</string>"
                     "<key>CFBundleVersion</key><string>200</string></dict></plist>");
    test::writeBytes(bundle / "Contents/bin/sorvid-nucleora", "program");
    run({QStringLiteral("bundle"), path("Sorvid Nucleora.app"), QStringLiteral("--key"), path("team.key"),
         QStringLiteral("--certificate"), path("cert.json")});
    EXPECT_NO_THROW(CodeSignature::validateDeveloperID(bundle, QStringLiteral("be.tarnix.sorvidnucleora"),
                                                       QStringLiteral("K7Q2M9TEAM"), root));

    run({QStringLiteral("release"), path("Sorvid Nucleora.app"), QStringLiteral("--feed-key"), path("feed.key"),
         QStringLiteral("--url"), QStringLiteral("https://updates.example.org/SorvidNucleora-2.0.0.iso"),
         QStringLiteral("--out"), path("out")});
    const UpdateInfo info = UpdateFeed::read(test::readFile(dir / "out/appcast.json"),
                                             test::readFile(dir / "out/appcast.json.sig"), feedKey);
    const fs::path image = dir / "out/SorvidNucleora-2.0.0.iso";
    EXPECT_EQ(info.version, QStringLiteral("2.0.0"));
    EXPECT_EQ(info.build, QStringLiteral("200"));
    EXPECT_EQ(info.size, std::int64_t(fs::file_size(image)));
    EXPECT_EQ(info.sha256, Sha256::ofFile(image));
    const fs::path unpacked = DiskImage::unpack(image, dir / "attempt");
    EXPECT_NO_THROW(CodeSignature::validateDeveloperID(unpacked / "Sorvid Nucleora.app",
                                                       QStringLiteral("be.tarnix.sorvidnucleora"),
                                                       QStringLiteral("K7Q2M9TEAM"), root));
}
