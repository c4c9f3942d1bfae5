#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/ArchiveSteps.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"
#include "support/TestDeflate.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <thread>

using namespace sorvid;
namespace fs = std::filesystem;
namespace AE = sorvid::ArchiveExtractor;

namespace {

class ArchiveExtractorTest : public ::testing::Test {
protected:
    void SetUp() override { AE::removeAll(); }
    void TearDown() override { AE::removeAll(); }
    test::TempDir dir;
};

QByteArray gzipped(const QByteArray& data)
{
    return test::deflateBytes(data, 31, Z_DEFAULT_COMPRESSION);
}

/// Text that compresses only moderately, so that a few MiB span several input chunks.
QByteArray chipLines(int count, int seed)
{
    QByteArray text;
    std::uint32_t state = std::uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        text += "rs" + QByteArray::number(state % 100000000u) + "\t" + QByteArray::number(1 + state % 22) + "\t"
              + QByteArray::number(state >> 8) + "\t" + "ACGT"[state >> 30] + "ACGT"[(state >> 28) & 3] + "\n";
    }
    return text;
}

QByteArray sha256(const fs::path& file)
{
    return QCryptographicHash::hash(test::readFile(file), QCryptographicHash::Sha256);
}

std::vector<std::string> relativeNames(const std::vector<fs::path>& files, const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::path& file : files)
        names.push_back(file.lexically_relative(folder).string());
    return names;
}

fs::perms permissionsOf(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::all;
}

/// After a refusal the archive's folder holds the note of it alone: nothing unpacked stays.
bool holdsOnlyItsNote(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    return names == std::vector<std::string>{AE::failedMarker};
}

template <typename Body>
AE::Failure::Kind failureKind(Body body, QString* description = nullptr)
{
    try {
        body();
    } catch (const AE::Failure& failure) {
        if (description)
            *description = failure.description();
        return failure.kind();
    }
    ADD_FAILURE() << "no ArchiveExtractor::Failure";
    return AE::Failure::Kind::unreadable;
}

} // namespace

TEST(ArchiveExtractorNames, WhatCountsAsAnArchive)
{
    const std::pair<const char*, bool> cases[] = {
        {"kit.zip", true},     {"kit.ZIP", true},     {"kit.txt.GZ", true},   {"sample.vcf.gz", true},
        {"chip.csv.gz", true}, {"kit.bam.gz", false}, {"kit.bai.gz", false},  {"kit.gz", false},
        {"kit.tar.gz", false}, {"kit.vcf", false},    {"kit.zip.txt", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(AE::isArchive(name), expected) << name;
}

TEST(ArchiveExtractorNames, SafeRelativePaths)
{
    EXPECT_EQ(AE::safeRelativePath("a/b/c.txt"), fs::path("a/b/c.txt"));
    EXPECT_EQ(AE::safeRelativePath("./a//b/./c.txt"), fs::path("a/b/c.txt"));
    EXPECT_EQ(AE::safeRelativePath("a\\..\\b.txt"), fs::path("a\\..\\b.txt")); // one odd name, no climbing
    for (const char* unsafe : {"", "/", "./", "../evil.txt", "a/../../evil.txt", "a/..", "/etc/passwd", "//x"})
        EXPECT_EQ(AE::safeRelativePath(unsafe), std::nullopt) << unsafe;
}

TEST_F(ArchiveExtractorTest, ZipTreeIsUnpackedAndOnlyDataFilesListed)
{
    const QByteArray deep("##fileformat=VCFv4.2\n");
    const auto zip = dir / "kit[1].zip";
    test::writeBytes(zip, test::makeZip({
                              test::zipFolder("Family/"),
                              {"Family/Anna/deep.vcf", deep},
                              {"Family/Anna/Raw.TXT", "rsid\tchromosome\n"},
                              {"top.csv", "a,b\n", false},
                              {"notes.pdf", "%PDF"},
                              {"inner.zip", test::makeZip({{"x.txt", "x"}})},
                              {"inner.vcf.gz", gzipped("x")},
                              {".hidden.txt", "h"},
                              {"Family/.cache/seen.txt", "h"},
                              {"__MACOSX/Family/._deep.vcf", "resource fork"},
                              {"Müller.bed", "chr1\t0\t1\n"},
                          }));
    // A neighbour whose name the brackets of the first would match as a pattern.
    const auto neighbour = dir / "kit1.zip";
    test::writeBytes(neighbour, test::makeZip({{"neighbour.txt", "n"}}));
    const QByteArray before = sha256(zip);
    const auto modifiedBefore = fs::last_write_time(zip);

    const std::vector<fs::path> files = AE::extract(zip);
    const fs::path folder = AE::cacheFolder(zip);
    EXPECT_EQ(folder.parent_path(), cachesFolder() / "Extracted");
    EXPECT_EQ(AE::cacheRoot(), cachesFolder() / "Extracted");
    EXPECT_EQ(folder.filename().string().size(), 24u);
    EXPECT_EQ(relativeNames(files, folder),
              (std::vector<std::string>{"Family/Anna/Raw.TXT", "Family/Anna/deep.vcf", "Müller.bed", "top.csv"}));
    EXPECT_EQ(test::readFile(folder / "Family/Anna/deep.vcf"), deep);
    EXPECT_TRUE(fs::exists(folder / ".complete"));
    EXPECT_TRUE(fs::exists(folder / "inner.zip")); // unpacked as a file, not opened
    EXPECT_EQ(permissionsOf(AE::cacheRoot()), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(folder / "Family/Anna"), fs::perms::owner_all);
    EXPECT_EQ(permissionsOf(folder / "top.csv"), fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(sha256(zip), before);
    EXPECT_EQ(fs::last_write_time(zip), modifiedBefore);
    EXPECT_EQ(relativeNames(AE::extract(neighbour), AE::cacheFolder(neighbour)),
              std::vector<std::string>{"neighbour.txt"});
}

TEST_F(ArchiveExtractorTest, CompleteFolderIsReusedOthersRebuiltAndStaleOnesRemoved)
{
    const auto zip = dir / "kit.zip";
    test::writeBytes(zip, test::makeZip({{"a.txt", "first"}}));
    const fs::path folder = AE::cacheFolder(zip);
    EXPECT_FALSE(fs::exists(folder)); // asking for the folder creates nothing
    AE::extract(zip);

    // A complete folder is only listed: a file put there shows that nothing was unpacked again.
    test::writeFile(folder / "b.txt", "left here");
    EXPECT_EQ(relativeNames(AE::extract(zip), folder), (std::vector<std::string>{"a.txt", "b.txt"}));

    // Without its marker the folder is the rest of an interrupted run, and is rebuilt from scratch.
    fs::remove(folder / ".complete");
    EXPECT_EQ(relativeNames(AE::extract(zip), folder), std::vector<std::string>{"a.txt"});

    // A new modification time is a new version with a new folder; the old one is stale.
    fs::last_write_time(zip, fs::last_write_time(zip) + std::chrono::seconds(5));
    const fs::path newer = AE::cacheFolder(zip);
    ASSERT_NE(newer, folder);
    AE::extract(zip);
    test::writeFile(AE::cacheRoot() / "loose-file", "x");
    AE::removeStale({newer / "." / ".." / newer.filename()});
    EXPECT_TRUE(fs::exists(newer / "a.txt"));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(AE::cacheRoot() / "loose-file"));

    AE::removeStale({});
    EXPECT_TRUE(fs::is_empty(AE::cacheRoot()));
    AE::removeAll();
    EXPECT_FALSE(fs::exists(AE::cacheRoot()));
    AE::removeStale({newer}); // no root: nothing happens, and nothing is created
    AE::removeAll();
    EXPECT_FALSE(fs::exists(AE::cacheRoot()));
}

TEST_F(ArchiveExtractorTest, UnsafeEntriesRefuseTheWholeArchive)
{
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    const std::string absolute = (outside / "absolute.txt").string();
    struct Case {
        const char* what;
        std::vector<test::ZipFixtureEntry> entries;
    };
    const Case cases[] = {
        {"parent folder", {{"ok.txt", "fine"}, {"../evil.txt", "evil"}}},
        {"parent folder deeper", {{"a/../../evil.txt", "evil"}}},
        {"absolute path", {{absolute, "evil"}}},
        {"symlink", {test::zipSymlink("link", QByteArray::fromStdString(outside.string()))}},
        {"file through a symlink",
         {test::zipSymlink("link", QByteArray::fromStdString(outside.string())), {"link/evil.txt", "evil"}}},
    };
    for (const Case& c : cases) {
        const auto zip = dir / "evil.zip";
        test::writeBytes(zip, test::makeZip(c.entries));
        QString description;
        EXPECT_EQ(failureKind([&] { AE::extract(zip); }, &description), AE::Failure::Kind::unreadable) << c.what;
        EXPECT_TRUE(description.startsWith(QStringLiteral("The archive holds"))) << description.toStdString();
        EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(zip))) << c.what;
        EXPECT_TRUE(fs::is_empty(outside)) << c.what;
        EXPECT_FALSE(fs::exists(AE::cacheRoot() / "evil.txt")) << c.what;
        EXPECT_FALSE(fs::exists(dir / "evil.txt")) << c.what;
    }
}

TEST_F(ArchiveExtractorTest, DamagedOrOversizedZipEntriesFail)
{
    const QByteArray text = QByteArray("rs1\t1\t100\tAA\n").repeated(400);
    const auto zip = dir / "damaged.zip";

    // A wrong checksum in the second entry fails everything, naming the entry; nothing stays behind.
    test::writeBytes(zip, test::makeZip({{"good.txt", text}, {"bad.txt", text, true, 0100644, {}, 0xdeadbeef}}));
    QString description;
    EXPECT_EQ(failureKind([&] { AE::extract(zip); }, &description), AE::Failure::Kind::unreadable);
    EXPECT_TRUE(description.startsWith(QStringLiteral("bad.txt: "))) << description.toStdString();
    EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(zip)));

    // A bomb: the header claims 100 bytes, the data inflates to 8 MiB. The bytes really written count.
    const auto bomb = dir / "bomb.zip";
    test::writeBytes(bomb, test::makeZip({{"big.txt", QByteArray(8 << 20, '0'), true, 0100644, 100, {}}}));
    EXPECT_EQ(failureKind([&] { AE::extract(bomb); }), AE::Failure::Kind::unreadable); // wrong size at the end
    EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(bomb)));
    const fs::path into = dir / "into";
    fs::create_directories(into);
    EXPECT_EQ(failureKind([&] { AE::unzip(bomb, into, {.largestUnpacked = 1 << 20}); }), AE::Failure::Kind::tooLarge);
    EXPECT_LE(fs::file_size(into / "big.txt"), std::uintmax_t(1 << 20));

    // The announced total is checked before anything is written: exactly the limit passes.
    const auto claims = dir / "claims.zip";
    test::writeBytes(claims, test::makeZip({{"a.txt", "12345"}, {"b.txt", "123"}}));
    const fs::path exact = dir / "exact";
    fs::create_directories(exact);
    AE::unzip(claims, exact, {.largestUnpacked = 8});
    EXPECT_EQ(test::readFile(exact / "b.txt"), QByteArray("123"));
    const fs::path over = dir / "over";
    fs::create_directories(over);
    EXPECT_EQ(failureKind([&] { AE::unzip(claims, over, {.largestUnpacked = 7}); }), AE::Failure::Kind::tooLarge);
    EXPECT_TRUE(fs::is_empty(over));

    const auto notZip = dir / "not.zip";
    test::writeFile(notZip, "no archive at all");
    EXPECT_EQ(failureKind([&] { AE::extract(notZip); }), AE::Failure::Kind::unreadable);
    EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(notZip)));
}

TEST_F(ArchiveExtractorTest, GzipMembersAreJoinedIntoOneFile)
{
    const auto gz = dir / "Kit.vcf.GZ";
    const QByteArray first = chipLines(60000, 1);
    const QByteArray second = chipLines(60000, 2);
    test::writeBytes(gz, gzipped(first) + gzipped(second) + gzipped("last\n"));
    const QByteArray before = sha256(gz);

    const std::vector<fs::path> files = AE::extract(gz);
    const fs::path folder = AE::cacheFolder(gz);
    ASSERT_EQ(files, std::vector<fs::path>{folder / "Kit.vcf"});
    EXPECT_GT(first.size() + second.size(), 2 << 20); // spans several output buffers
    EXPECT_EQ(test::readFile(files[0]), first + second + "last\n");
    EXPECT_EQ(permissionsOf(files[0]), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(sha256(gz), before);

    // Output of exactly four output buffers.
    const auto zeros = dir / "zeros.txt.gz";
    test::writeBytes(zeros, gzipped(QByteArray(4 << 20, '\0')));
    AE::gunzip(zeros, dir / "zeros.txt");
    EXPECT_EQ(fs::file_size(dir / "zeros.txt"), std::uintmax_t(4 << 20));

    // The limit counts the bytes produced; the call that passes it writes nothing.
    EXPECT_EQ(failureKind([&] { AE::gunzip(gz, dir / "limited.vcf", {.largestUnpacked = 1 << 20}); }),
              AE::Failure::Kind::tooLarge);
    EXPECT_LE(fs::file_size(dir / "limited.vcf"), std::uintmax_t(1 << 20));
}

TEST_F(ArchiveExtractorTest, BrokenGzipFilesFailWithTheirReason)
{
    const QByteArray whole = gzipped(chipLines(2000, 3));
    const QString ended = QStringLiteral("The .gz file ended unexpectedly.");
    const std::pair<QByteArray, QString> cases[] = {
        {whole.left(whole.size() / 2), ended},
        {whole.left(whole.size() - 4), ended}, // only the length of the trailer missing
        {whole + whole.left(5), ended}, // a second member that stops in its header
        {QByteArray(), ended},
        {whole + "garbage after the member", QStringLiteral("The .gz file is damaged (zlib -3).")},
        {QByteArray("not gzip at all"), QStringLiteral("The .gz file is damaged (zlib -3).")},
    };
    for (const auto& [bytes, message] : cases) {
        const auto gz = dir / "broken.csv.gz";
        test::writeBytes(gz, bytes);
        QString description;
        EXPECT_EQ(failureKind([&] { AE::extract(gz); }, &description), AE::Failure::Kind::unreadable);
        EXPECT_EQ(description, message);
        EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(gz)));
    }
}

TEST_F(ArchiveExtractorTest, ArchiveFileSizeLimit)
{
    // Sparse files: no real gigabytes are written.
    const auto atLimit = dir / "limit.txt.gz";
    const auto overLimit = dir / "over.txt.gz";
    for (const auto& [file, size] :
         {std::pair{atLimit, AE::largestArchiveBytes}, {overLimit, AE::largestArchiveBytes + 1}}) {
        std::ofstream(file).close();
        fs::resize_file(file, std::uintmax_t(size));
    }
    QString description;
    EXPECT_EQ(failureKind([&] { AE::extract(overLimit); }, &description), AE::Failure::Kind::tooLarge);
    EXPECT_EQ(description, QStringLiteral("Archive is too large to unpack automatically."));
    EXPECT_FALSE(fs::exists(AE::cacheFolder(overLimit)));
    // Accepted, then read: zeros are no gzip data.
    EXPECT_EQ(failureKind([&] { AE::extract(atLimit); }, &description), AE::Failure::Kind::unreadable);
    EXPECT_EQ(description, QStringLiteral("The .gz file is damaged (zlib -3)."));
}

TEST_F(ArchiveExtractorTest, CancelledJobLeavesNoFolder)
{
    const auto zip = dir / "kit.zip";
    test::writeBytes(zip, test::makeZip({{"a.txt", "a"}}));
    const auto gz = dir / "kit.txt.gz";
    test::writeBytes(gz, gzipped("a"));
    std::stop_source stopped;
    stopped.request_stop();
    {
        JobScope job(stopped.get_token());
        EXPECT_THROW(AE::extract(zip), TaskCancelled);
        EXPECT_THROW(AE::extract(gz), TaskCancelled);
    }
    EXPECT_FALSE(fs::exists(AE::cacheFolder(zip)));
    EXPECT_FALSE(fs::exists(AE::cacheFolder(gz)));

    // Cancelled half-way: the archive is a pipe that delivers the second half only after the stop.
    const auto pipe = dir / "streamed.txt.gz";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const QByteArray bytes = gzipped(chipLines(100000, 4));
    std::stop_source source;
    bool cancelled = false;
    std::thread job([&] {
        JobScope scope(source.get_token());
        try {
            AE::extract(pipe);
        } catch (const TaskCancelled&) {
            cancelled = true;
        }
    });
    {
        // The reader stops early, so the rest may meet a closed pipe: EPIPE instead of a signal.
        const auto previous = ::signal(SIGPIPE, SIG_IGN);
        const int writer = ::open(pipe.c_str(), O_WRONLY);
        ASSERT_GE(writer, 0);
        const qsizetype half = bytes.size() / 2;
        EXPECT_EQ(::write(writer, bytes.constData(), std::size_t(half)), half);
        // Writing changes a pipe's modification time and so its key: find the output by looking.
        EXPECT_TRUE(test::waitUntil([&] {
            std::error_code ec;
            for (const auto& folder : fs::directory_iterator(AE::cacheRoot(), ec))
                if (fs::file_size(folder.path() / "streamed.txt", ec) > 0 && !ec)
                    return true;
            return false;
        }));
        source.request_stop();
        [[maybe_unused]] const auto ignored =
            ::write(writer, bytes.constData() + half, std::size_t(bytes.size() - half));
        ::close(writer);
        ::signal(SIGPIPE, previous);
    }
    job.join();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(fs::is_empty(AE::cacheRoot()));
}

TEST(ArchiveExtractorKey, KeyFollowsPathSizeAndTime)
{
    test::TempDir dir;
    const auto zip = dir / "kit.zip";
    test::writeFile(zip, "one");
    const QString key = AE::cacheKey(zip);
    EXPECT_EQ(key.size(), 24);
    EXPECT_EQ(key, key.toLower());
    EXPECT_EQ(AE::cacheKey(dir / "sub" / ".." / "." / "kit.zip"), key);
    test::writeFile(zip, "three");
    EXPECT_NE(AE::cacheKey(zip), key);
    EXPECT_NE(AE::cacheKey(dir / "other.zip"), AE::cacheKey(dir / "missing.zip"));

    // The digest is taken over "path|size|seconds", the seconds always with a fraction.
    auto expectedKey = [](const std::string& text) {
        return QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).left(12).toHex());
    };
    const std::pair<timespec, const char*> times[] = {{{1700000000, 0}, "1700000000.0"},
                                                      {{1700000000, 500000000}, "1700000000.5"}};
    for (const auto& [time, seconds] : times) {
        const timespec both[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, zip.c_str(), both, 0), 0);
        EXPECT_EQ(AE::cacheKey(zip), expectedKey(zip.lexically_normal().string() + "|5|" + seconds)) << seconds;
    }
    EXPECT_EQ(AE::cacheKey(dir / "missing.zip"), expectedKey((dir / "missing.zip").string() + "|0|0.0"));
}

TEST(ArchiveExtractorNames, PackingThatIsNotUnpackedHasAReason)
{
    const std::pair<const char*, bool> cases[] = {
        {"kit.bam.gz", true},     {"KIT.BAI.GZ", true},  {"kit.zip.gz", true},
        {"kit.txt.gz.gz", true},  {"kit.txt.gz", false}, {"kit.zip", false},
        {"photos.tar.gz", false}, {"data.gz", false},    {"kit.bam", false},
    };
    for (const auto& [name, hasReason] : cases)
        EXPECT_EQ(AE::unreadablePacking(name).has_value(), hasReason) << name;
}

TEST_F(ArchiveExtractorTest, RefusalsAreRememberedUntilTheArchiveChanges)
{
    // 8 MiB of zeros from a few KB: past the ratio once the first MiB is out.
    const auto gz = dir / "kit.txt.gz";
    test::writeBytes(gz, gzipped(QByteArray(8 << 20, '0')));
    const AE::Limits strict{.ratioFree = 1 << 20};
    QString description;
    EXPECT_EQ(failureKind([&] { AE::extract(gz, strict, nullptr); }, &description), AE::Failure::Kind::tooLarge);
    EXPECT_EQ(description,
              QStringLiteral("The archive unpacks to more than 100 times its own size; it is not unpacked."));
    EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(gz)));

    // The same version is not read again: the default limits would take it, yet the refusal stands.
    EXPECT_EQ(failureKind([&] { AE::extract(gz); }, &description), AE::Failure::Kind::unreadable);
    EXPECT_EQ(description,
              QStringLiteral("The archive unpacks to more than 100 times its own size; it is not unpacked."));
    // A new version is.
    fs::last_write_time(gz, fs::last_write_time(gz) + std::chrono::seconds(5));
    EXPECT_EQ(AE::extract(gz).size(), 1u);

    // Entries are counted before anything is written.
    const auto zip = dir / "many.zip";
    test::writeBytes(zip, test::makeZip({{"a.txt", "a"}, {"b.txt", "b"}, {"c/", {}, false, 040755, {}, {}}}));
    EXPECT_EQ(failureKind([&] { AE::extract(zip, {.largestEntries = 2}, nullptr); }, &description),
              AE::Failure::Kind::tooLarge);
    EXPECT_EQ(description, QStringLiteral("The archive holds more than 2 entries; it is not unpacked."));
    EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(zip)));
    // Two entries are allowed, but their names fill more directory than two entries may take: the
    // refusal names the directory, not a count the archive does not exceed.
    const auto wide = dir / "wide.zip";
    test::writeBytes(wide, test::makeZip({{std::string(1400, 'a'), "a"}, {std::string(1400, 'b'), "b"}}));
    EXPECT_EQ(failureKind([&] { AE::extract(wide, {.largestEntries = 2}, nullptr); }, &description),
              AE::Failure::Kind::tooLarge);
    EXPECT_EQ(description,
              QStringLiteral("The archive's directory is larger than 2 entries may take; it is not unpacked."));

    // A ZIP that announces more than the ratio allows writes nothing.
    const auto claims = dir / "claims.zip";
    test::writeBytes(claims, test::makeZip({{"a.txt", QByteArray(4 << 20, 'a')}}));
    EXPECT_EQ(failureKind([&] { AE::extract(claims, strict, nullptr); }), AE::Failure::Kind::tooLarge);
    EXPECT_TRUE(holdsOnlyItsNote(AE::cacheFolder(claims)));
}

TEST_F(ArchiveExtractorTest, TheScanBudgetIsSharedAndASpentOneIsNotRemembered)
{
    const QByteArray text = chipLines(40000, 4); // about 1 MiB, which compresses some fourfold
    const auto first = dir / "a.txt.gz";
    const auto second = dir / "b.txt.gz";
    const auto zip = dir / "c.zip";
    test::writeBytes(first, gzipped(text));
    test::writeBytes(second, gzipped(text));
    test::writeBytes(zip, test::makeZip({{"c.txt", text}}));

    AE::UnpackBudget budget(text.size() + 10);
    EXPECT_EQ(AE::extract(first, &budget).size(), 1u);
    EXPECT_EQ(budget.left(), 10);
    QString description;
    EXPECT_EQ(failureKind([&] { AE::extract(second, &budget); }, &description), AE::Failure::Kind::overBudget);
    EXPECT_TRUE(description.contains(QStringLiteral("left packed for now"))) << description.toStdString();
    // The ZIP's announced size is weighed before anything is written.
    EXPECT_EQ(failureKind([&] { AE::extract(zip, &budget); }), AE::Failure::Kind::overBudget);
    EXPECT_FALSE(fs::exists(AE::cacheFolder(second)));
    EXPECT_FALSE(fs::exists(AE::cacheFolder(zip)));

    // The next scan's budget: what is unpacked costs nothing, the others fit now.
    AE::UnpackBudget next(text.size() * 2 + 10);
    EXPECT_EQ(AE::extract(first, &next).size(), 1u);
    EXPECT_EQ(AE::extract(second, &next).size(), 1u);
    EXPECT_EQ(AE::extract(zip, &next).size(), 1u);
    EXPECT_EQ(next.left(), 10);
}

TEST_F(ArchiveExtractorTest, AnArchiveWithNothingReadableSaysWhy)
{
    const auto nested = dir / "nested.zip";
    test::writeBytes(nested, test::makeZip({{"inner.zip", test::makeZip({{"a.txt", "a"}})},
                                            {"k.vcf.GZ", gzipped("##fileformat=VCFv4.2\n")},
                                            {"__MACOSX/x.zip", "x"}}));
    EXPECT_TRUE(AE::extract(nested).empty());
    EXPECT_EQ(AE::nothingReadable(nested),
              QStringLiteral("Nothing readable inside: it holds 2 archives, which are not unpacked in turn; unpack "
                             "them first."));
    const auto notes = dir / "notes.zip";
    test::writeBytes(notes, test::makeZip({{"README.md", "hello"}}));
    EXPECT_TRUE(AE::extract(notes).empty());
    EXPECT_EQ(AE::nothingReadable(notes), QStringLiteral("Nothing readable inside."));
    const auto kit = dir / "kit.zip";
    test::writeBytes(kit, test::makeZip({{"kit.txt", "rs1\t1\t1\tAA\n"}}));
    AE::extract(kit);
    EXPECT_EQ(AE::nothingReadable(kit), std::nullopt);
}
