#include "engine/foundation/FileChecksum.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sorvid;

TEST(FileChecksum, KnownDigests)
{
    test::TempDir dir;
    test::writeFile(dir / "empty", "");
    test::writeFile(dir / "abc", "abc");
    // FIPS 180-4 examples; an empty file is hashed with a total of 1 and gives the digest of no input.
    EXPECT_EQ(FileChecksum::sha256(dir / "empty", 0),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(FileChecksum::sha256(dir / "abc", 3),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(FileChecksum::sha256(dir / "missing", 3), std::nullopt);
}

TEST(FileChecksum, ProgressIsRateLimitedAndMayPassOneForAGrownFile)
{
    test::TempDir dir;
    const std::size_t size = 10 * FileChecksum::chunkSize + 5;
    test::writeFile(dir / "big", std::string(size, 'x'));
    std::vector<double> reports;
    const auto digest = FileChecksum::sha256(dir / "big", std::int64_t(size), [&](double f) { reports.push_back(f); });
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest, FileChecksum::sha256Hex(std::string(size, 'x').data(), size));
    // Eleven reads, each more than 2 % of the file, the last a tail of five bytes that is not.
    ASSERT_EQ(reports.size(), 10u);
    EXPECT_NEAR(reports.back(), 1.0, 1e-6);

    // The scan saw half the size: the share passes 1, and the digest is of the whole file.
    reports.clear();
    EXPECT_EQ(FileChecksum::sha256(dir / "big", std::int64_t(size / 2), [&](double f) { reports.push_back(f); }),
              digest);
    EXPECT_GT(reports.back(), 1.9);
}

TEST(FileChecksum, CancelledBeforeTheFirstReadAndBetweenChunks)
{
    test::TempDir dir;
    const std::size_t size = 3 * FileChecksum::chunkSize;
    test::writeFile(dir / "big", std::string(size, 'y'));
    EXPECT_THROW(FileChecksum::sha256(dir / "big", std::int64_t(size), {}, [] { return true; }), TaskCancelled);
    int chunks = 0;
    EXPECT_THROW(FileChecksum::sha256(
                     dir / "big", std::int64_t(size), [&](double) { ++chunks; }, [&] { return chunks >= 1; }),
                 TaskCancelled);
    EXPECT_EQ(chunks, 1);
}
