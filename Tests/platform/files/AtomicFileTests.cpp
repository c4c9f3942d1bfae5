#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(AppFolders, AreCreatedPrivate)
{
    for (const auto& folder : {supportFolder(), cachesFolder(), configFolder()}) {
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
        EXPECT_EQ(folder.filename(), SORVID_BUNDLE_ID);
    }
}
