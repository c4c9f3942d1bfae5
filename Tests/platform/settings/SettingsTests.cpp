#include "platform/settings/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorvid;
namespace fs = std::filesystem;

// A damaged settings file is copied aside, byte for byte, before the store writes anything, and is
// reported once; a sound file, a missing one, and one whose copy is already kept are not reported.
TEST(Settings, ADamagedFileIsKeptBesideItBeforeAnythingIsWrittenAndReportedOnce)
{
    const test::TempDir dir;
    const fs::path file = dir / "settings.ini";
    const QByteArray damaged[] = {
        "[General]\nsorvid_language=fr\nthis line is no setting\n",
        "[General]\nsorvid_language=fr\nname=Jos\xe9\n", // not UTF-8
        QByteArray("[General]\nsorvid_language=fr\n\0\0\0", 30),
    };
    int round = 0;
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(round);
        test::writeBytes(file, bytes);
        {
            Settings settings(file);
            ASSERT_TRUE(settings.damage());
            const fs::path kept =
                fs::path(file.string() + (round == 0 ? ".damaged" : ".damaged-" + std::to_string(round + 1)));
            EXPECT_TRUE(settings.damage()->contains(QString::fromStdString(kept.string())))
                << settings.damage()->toStdString();
            EXPECT_EQ(test::readFile(kept), bytes);
            settings.setValue(QStringLiteral("sorvid_onboarding_done"), true);
            EXPECT_EQ(test::readFile(kept), bytes);
        }
        // Written again by the store, the file is sound now.
        EXPECT_FALSE(Settings(file).damage());
        // Put back as it was, it is not reported a second time: its copy is there.
        test::writeBytes(file, bytes);
        EXPECT_FALSE(Settings(file).damage());
        ++round;
    }

    fs::remove(file);
    EXPECT_FALSE(Settings(file).damage());
    test::writeBytes(file, "; a comment\n[General]\nsorvid_language=de\n\n[window]\nframe=\"@Rect(0 0 10 10)\"\n");
    const Settings sound(file);
    EXPECT_FALSE(sound.damage());
    EXPECT_EQ(sound.text(QStringLiteral("sorvid_language")), QStringLiteral("de"));
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-4"));
}

// A file that cannot be read, or is far too large to be settings, is moved aside whole before the store
// writes; where every kept name is taken it is left as it is and nothing is written over it.
TEST(Settings, AnUnreadableOrOversizedFileIsMovedAsideOrLeftAloneNeverWrittenOver)
{
    const test::TempDir dir;
    const fs::path file = dir / "settings.ini";
    const auto oversized = [&] {
        test::writeBytes(file, "[General]\nsorvid_language=fr\n");
        fs::resize_file(file, (16 << 20) + 1);
    };
    const auto folder = [&] { fs::create_directories(file / "inside"); };
    for (const auto& [name, make] : {std::pair{"oversized", std::function<void()>(oversized)},
                                     std::pair{"a folder", std::function<void()>(folder)}}) {
        SCOPED_TRACE(name);
        make();
        const fs::path kept = file.string() + ".damaged";
        {
            Settings settings(file);
            ASSERT_TRUE(settings.damage());
            EXPECT_TRUE(settings.damage()->contains(QString::fromStdString(kept.string())))
                << settings.damage()->toStdString();
            settings.setValue(QStringLiteral("sorvid_onboarding_done"), true);
        }
        EXPECT_TRUE(fs::is_directory(kept) || fs::file_size(kept) == (16u << 20) + 1);
        const Settings again(file);
        EXPECT_FALSE(again.damage());
        EXPECT_TRUE(again.flag(QStringLiteral("sorvid_onboarding_done")));
        fs::remove_all(kept);
        fs::remove(file);
    }

    oversized();
    for (int copy = 1; copy <= 20; ++copy)
        test::writeBytes(file.string() + (copy == 1 ? ".damaged" : ".damaged-" + std::to_string(copy)), "x");
    {
        Settings settings(file);
        ASSERT_TRUE(settings.damage());
        settings.setValue(QStringLiteral("sorvid_language"), QStringLiteral("nl"));
        EXPECT_EQ(settings.text(QStringLiteral("sorvid_language")), QStringLiteral("nl"));
        EXPECT_FALSE(settings.sync());
    }
    EXPECT_EQ(fs::file_size(file), (16u << 20) + 1);
    EXPECT_EQ(test::readFile(file).left(10), QByteArray("[General]\n"));
}
