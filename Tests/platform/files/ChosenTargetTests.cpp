#include "platform/files/ChosenTarget.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
namespace fs = std::filesystem;

// A target inside the data folder is refused however the path reaches it; a folder beside it whose name
// only starts alike, and any place elsewhere, is written.
TEST(ChosenTarget, NoTargetInsideTheDataFolderHoweverThePathReadsIsWritten)
{
    const test::TempDir dir;
    test::writeFile(dir / "data/ben/ben_chip.csv", "rsid,chromosome,position,genotype\n");
    fs::create_directories(dir / "data2");
    fs::create_directory_symlink(dir / "data", dir / "shortcut");
    fs::create_symlink(dir / "data/ben/ben_chip.csv", dir / "chip-link.csv");
    ChosenTarget::setDataFolder(dir / "data");
    const fs::path inside[] = {
        dir / "data/ben/ben_chip.csv",   dir / "data/ben/report.pdf",       dir / "data/report.pdf",
        dir / "data2/../data/ben/x.csv", dir / "shortcut/ben/ben_chip.csv", dir / "chip-link.csv",
        dir / "data/new/folder/x.tsv",
    };
    for (const fs::path& target : inside) {
        EXPECT_TRUE(ChosenTarget::isInsideDataFolder(target)) << target;
        try {
            ChosenTarget::write(target, "PDF");
            ADD_FAILURE() << "written: " << target;
        } catch (const Error& error) {
            EXPECT_EQ(error.description(), ChosenTarget::insideDataFolderMessage());
        }
    }
    EXPECT_EQ(test::readFile(dir / "data/ben/ben_chip.csv"), "rsid,chromosome,position,genotype\n");
    EXPECT_FALSE(fs::exists(dir / "data/ben/report.pdf"));

    for (const fs::path& target : {dir / "data2/report.pdf", dir / "report.pdf", dir / "data.pdf"}) {
        EXPECT_FALSE(ChosenTarget::isInsideDataFolder(target)) << target;
        ChosenTarget::write(target, "PDF");
        EXPECT_EQ(test::readFile(target), "PDF");
    }
    ChosenTarget::setDataFolder(std::nullopt);
    EXPECT_FALSE(ChosenTarget::isInsideDataFolder(dir / "data/ben/report.pdf"));
}
