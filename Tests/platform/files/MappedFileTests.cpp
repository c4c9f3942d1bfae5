#include "platform/files/MappedFile.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sorvid;

TEST(MappedFile, MapsAFileAndKeepsItsBytesWhenItIsReplaced)
{
    test::TempDir dir;
    EXPECT_FALSE(MappedFile::open(dir / "missing.bin"));

    test::writeFile(dir / "table.bin", "first content");
    const auto mapped = MappedFile::open(dir / "table.bin");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->bytes(), "first content");

    // Installs rename a new file over the old one; what was mapped stays as it was.
    test::writeFile(dir / "new.bin", "second");
    std::filesystem::rename(dir / "new.bin", dir / "table.bin");
    EXPECT_EQ(mapped->bytes(), "first content");
    EXPECT_EQ(MappedFile::open(dir / "table.bin")->bytes(), "second");

    test::writeFile(dir / "empty.bin", "");
    EXPECT_TRUE(MappedFile::open(dir / "empty.bin")->bytes().empty());

    // A folder exists but is no file.
    try {
        MappedFile::open(dir.path());
        ADD_FAILURE() << "a folder mapped";
    } catch (const Error& error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Cannot read ")));
    }
}
