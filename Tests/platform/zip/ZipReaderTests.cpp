#include "platform/tasks/Error.h"
#include "platform/zip/ZipReader.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

QByteArray readEntry(ZipReader& reader)
{
    QByteArray bytes;
    char buffer[7]; // small on purpose: entries arrive in many pieces
    while (const std::size_t got = reader.read(buffer, sizeof buffer))
        bytes.append(buffer, qsizetype(got));
    return bytes;
}

} // namespace

TEST(ZipReader, ListsEntriesWithTypesSizesAndBytes)
{
    test::TempDir dir;
    const auto zip = dir / "kit.zip";
    const QByteArray text("rsid\tchromosome\tposition\tgenotype\nrs1\t1\t100\tAA\n");
    test::writeBytes(zip, test::makeZip({test::zipFolder("data/"),
                                         {"data/Müller.txt", text},
                                         {"stored.csv", "a,b\n", false},
                                         test::zipSymlink("link", "data/Müller.txt")}));
    ZipReader reader(zip);

    auto entry = reader.nextEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "data/");
    EXPECT_EQ(entry->type, ZipEntry::Type::folder);

    entry = reader.nextEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "data/Müller.txt");
    EXPECT_EQ(entry->type, ZipEntry::Type::file);
    EXPECT_EQ(entry->announcedSize, text.size());
    EXPECT_TRUE(entry->modifiedAt.has_value());
    EXPECT_EQ(readEntry(reader), text);

    entry = reader.nextEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "stored.csv");
    // The bytes of an entry not read are skipped by the next call.
    entry = reader.nextEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, ZipEntry::Type::symlink);
    EXPECT_FALSE(reader.nextEntry());
}

TEST(ZipReader, DamageIsAnErrorNotAShortEntry)
{
    test::TempDir dir;
    const QByteArray text = QByteArray("hello world ").repeated(500);
    struct Case {
        const char* what;
        test::ZipFixtureEntry entry;
    };
    const Case cases[] = {
        {"wrong checksum", {"a.txt", text, true, 0100644, {}, 0x12345}},
        {"size claimed too small", {"a.txt", text, true, 0100644, 100, {}}},
        {"size claimed too large", {"a.txt", text, true, 0100644, 100000, {}}},
    };
    for (const Case& c : cases) {
        const auto zip = dir / "damaged.zip";
        test::writeBytes(zip, test::makeZip({c.entry}));
        ZipReader reader(zip);
        ASSERT_TRUE(reader.nextEntry()) << c.what;
        EXPECT_THROW(readEntry(reader), Error) << c.what;
    }

    const auto notZip = dir / "not.zip";
    test::writeFile(notZip, "this is no archive\n");
    EXPECT_THROW(ZipReader{notZip}, Error);
    EXPECT_THROW(ZipReader{dir / "missing.zip"}, Error);
}
