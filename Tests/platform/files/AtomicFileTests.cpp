#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

using namespace sorvid;

TEST(AtomicFile, ReplacesWholeOrReportsTheFailure)
{
    test::TempDir dir;
    const auto file = dir / "people.json";
    EXPECT_EQ(readWholeFile(file), std::nullopt); // only a missing file reads as nothing
    writeFileAtomically(file, "first");
    writeFileAtomically(file, "second");
    EXPECT_EQ(readWholeFile(file), QByteArray("second"));

    // A folder that cannot be written: the error is thrown and the old file is untouched.
    if (::geteuid() != 0) {
        std::filesystem::permissions(dir.path(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_THROW(writeFileAtomically(file, "third"), Error);
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
        EXPECT_EQ(readWholeFile(file), QByteArray("second"));
    }
    EXPECT_THROW(writeFileAtomically(dir / "missing-folder" / "x" / "y.json", "z"), Error);
    // A folder in place of the file cannot be read: an error, not an empty document.
    std::filesystem::create_directories(dir / "notes.json");
    EXPECT_THROW(readWholeFile(dir / "notes.json"), Error);
}

// The bound of a document's kind holds both ways: what its reader would refuse is never written over it, and
// a read stops at the bound also where the size cannot be told beforehand (a device, a pipe).
TEST(AtomicFile, NeitherWritesNorReadsPastTheBound)
{
    test::TempDir dir;
    const auto file = dir / "map.json";
    writeFileAtomically(file, "old", 8);
    EXPECT_THROW(writeFileAtomically(file, "123456789", 8), Error);
    EXPECT_EQ(readWholeFile(file, 8), QByteArray("old"));
    writeFileAtomically(file, "123456789");
    EXPECT_THROW(readWholeFile(file, 8), Error);
    EXPECT_EQ(readWholeFile(file, 9), QByteArray("123456789"));
    EXPECT_THROW(readWholeFile("/dev/zero", 1 << 16), Error);
}

// A write cut short (a full disk; here a file-size limit, which binds every user) must fail and leave the
// old file whole, never rename a cut file into place.
TEST(AtomicFile, AShortWriteFailsAndKeepsTheOldFile)
{
    test::TempDir dir;
    const auto file = dir / "tree.json";
    writeFileAtomically(file, "old");
    ::chmod(file.c_str(), 0640);
    const QByteArray large(64 * 1024, 'x');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(writeFileAtomically(file, large), Error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(readWholeFile(file), QByteArray("old"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1); // no temporary left

    writeFileAtomically(file, large);
    EXPECT_EQ(readWholeFile(file), large);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u); // a replaced file keeps its mode
}

TEST(AppFolders, AreCreatedPrivate)
{
    for (const auto& folder : {supportFolder(), cachesFolder(), configFolder()}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
        EXPECT_EQ(folder.filename(), SORVID_BUNDLE_ID);
    }
}
