// unzip: a ZIP archive unpacked in-process. The directory is checked whole before the first byte is
// written, and the bytes really produced are counted while writing, since announced sizes are only claims.

#include "engine/foundation/ArchiveExtractor.h"
#include "engine/foundation/ArchiveSteps.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/UnpackedFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Cancellation.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"
#include "platform/zip/ZipReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <system_error>

namespace sorvid::ArchiveExtractor {

namespace fs = std::filesystem;

namespace {

/// The most directory bytes one entry may take: its 46 fixed bytes, a name and extra fields of 1 KiB
/// together, and its comment.
constexpr std::uint64_t largestDirectoryEntryBytes = 46 + 1024 + 256;

Failure unsafeEntry(const ZipEntry& entry)
{
    const QString name = decodeUtf8(entry.name);
    switch (entry.type) {
    case ZipEntry::Type::symlink:
    case ZipEntry::Type::hardlink:
        return Failure::unreadable(QStringLiteral("The archive holds a link, which is not unpacked: %1").arg(name));
    case ZipEntry::Type::other:
        return Failure::unreadable(
            QStringLiteral("The archive holds an entry that is neither file nor folder: %1").arg(name));
    case ZipEntry::Type::file:
    case ZipEntry::Type::folder: break;
    }
    return Failure::unreadable(
        QStringLiteral("The archive holds an entry that would be written outside its folder: %1").arg(name));
}

/// The longest entry name unpacked, in bytes, and the longest part of it between two slashes: the name the
/// directory bound above allows for, and the longest file name Linux file systems take (NAME_MAX). A longer
/// name could not be written, and the archive would fail again at every scan instead of once.
constexpr std::size_t largestEntryNameBytes = 1024;
constexpr std::size_t largestNamePartBytes = 255;
/// How much of such a name the refusal shows.
constexpr qsizetype shownNameCharacters = 40;

bool nameIsTooLong(const fs::path& relative)
{
    if (relative.native().size() > largestEntryNameBytes)
        return true;
    return std::any_of(relative.begin(), relative.end(),
                       [](const fs::path& part) { return part.native().size() > largestNamePartBytes; });
}

/// The entry's place below folder, or the failure that refuses the whole archive.
fs::path placeOf(const ZipEntry& entry, const fs::path& folder)
{
    if (entry.type != ZipEntry::Type::file && entry.type != ZipEntry::Type::folder)
        throw unsafeEntry(entry);
    const std::optional<fs::path> relative = safeRelativePath(entry.name);
    if (!relative)
        throw unsafeEntry(entry);
    if (nameIsTooLong(*relative)) {
        const QString name = decodeUtf8(entry.name);
        throw Failure::unreadable(
            QStringLiteral("The archive holds an entry whose name is too long to unpack: %1")
                .arg(name.size() > shownNameCharacters ? name.left(shownNameCharacters) + QChar(0x2026) : name));
    }
    return folder / *relative;
}

Failure damagedEntry(const ZipEntry& entry, const Error& error)
{
    return Failure::unreadable(QStringLiteral("%1: %2").arg(decodeUtf8(entry.name), error.description()));
}

/// Creates target and the folders above it up to (not including) folder, each 0700. Nothing in the
/// cache folder is a link, since links are never unpacked.
void makeFolders(const fs::path& folder, const fs::path& target)
{
    fs::path current = folder;
    for (const fs::path& part : target.lexically_relative(folder)) {
        current /= part;
        if (::mkdir(current.c_str(), S_IRWXU) == 0)
            continue;
        const int error = errno;
        struct stat info {};
        if (error == EEXIST && ::lstat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            continue;
        throw Error(QStringLiteral("Cannot create folder %1: %2")
                        .arg(toQString(current), QString::fromStdString(std::generic_category().message(error))));
    }
}

/// What the end of the archive says of its directory: the most entries and the largest size announced by
/// its end record and ZIP64 end record, and at least the span from where the directory is said to begin to
/// the end record; nullopt where no end record can be found, which the ZIP reader then reports.
struct DirectoryEnd {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
};

std::optional<DirectoryEnd> directoryEnd(const fs::path& archive, std::int64_t archiveBytes)
{
    // The end record (22 bytes and a comment of up to 65,535), and the ZIP64 locator of 20 bytes before it.
    constexpr std::int64_t tailBytes = 22 + 65535 + 20;
    const std::int64_t length = std::min(archiveBytes, tailBytes);
    std::vector<unsigned char> tail(std::size_t(std::max<std::int64_t>(length, 0)));
    {
        std::ifstream in(archive, std::ios::binary);
        in.seekg(archiveBytes - length);
        if (!in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tail.size())))
            return std::nullopt;
    }
    for (std::size_t at = tail.size() >= 22 ? tail.size() - 22 : 0; at + 22 <= tail.size(); --at) {
        if (le::u32(&tail[at]) == 0x06054b50) {
            const std::uint64_t entries = le::u16(&tail[at + 10]);
            const std::uint64_t bytes = le::u32(&tail[at + 12]);
            const std::uint64_t offset = le::u32(&tail[at + 16]);
            DirectoryEnd end{entries, bytes};
            std::uint64_t start = offset;
            std::uint64_t endAt = std::uint64_t(archiveBytes - length) + at;
            const bool marked = entries == 0xffff || bytes == 0xffffffff || offset == 0xffffffff;
            if (marked && at >= 20 && le::u32(&tail[at - 20]) == 0x07064b50) {
                // The ZIP64 end record lies where its locator says. The ZIP reader may go by either record
                // and walks the directory from where it is said to begin, whatever its announced size: the
                // larger figure of the two records is weighed, a plain figure at its ZIP64 mark standing for
                // nothing, and so is the span up to the ZIP64 record.
                const std::uint64_t at64 = le::u64(&tail[at - 20 + 8]);
                unsigned char record[56];
                std::ifstream in(archive, std::ios::binary);
                in.seekg(std::streamoff(at64));
                if (!in.read(reinterpret_cast<char*>(record), sizeof record) || le::u32(record) != 0x06064b50)
                    return std::nullopt;
                end.entries = std::max(entries == 0xffff ? 0 : entries, le::u64(record + 32));
                end.bytes = std::max(bytes == 0xffffffff ? 0 : bytes, le::u64(record + 40));
                start = offset == 0xffffffff ? le::u64(record + 48) : std::min(offset, le::u64(record + 48));
                endAt = at64;
            }
            if (start < endAt)
                end.bytes = std::max(end.bytes, endAt - start);
            return end;
        }
        if (at == 0)
            break;
    }
    return std::nullopt;
}

/// The directory pass: not too many entries, every one safe, and the announced total within the limits.
void checkDirectory(const fs::path& archive, const fs::path& folder, const Limits& limits, std::int64_t archiveBytes,
                    const UnpackBudget* budget)
{
    std::int64_t announced = 0;
    std::int64_t entries = 0;
    // The ZIP reader holds the whole directory once it is open: its announced size is weighed first.
    if (const std::optional<DirectoryEnd> end = directoryEnd(archive, archiveBytes)) {
        if (end->entries > std::uint64_t(limits.largestEntries))
            throw Failure::tooManyEntries(limits.largestEntries);
        if (end->bytes > std::uint64_t(limits.largestEntries) * largestDirectoryEntryBytes)
            throw Failure::directoryTooLarge(limits.largestEntries);
    }
    try {
        ZipReader reader(archive);
        while (const std::optional<ZipEntry> entry = reader.nextEntry()) {
            throwIfCancelled();
            if (++entries > limits.largestEntries)
                throw Failure::tooManyEntries(limits.largestEntries);
            placeOf(*entry, folder);
            if (entry->type != ZipEntry::Type::file || !entry->announcedSize)
                continue;
            // A negative size is a 64-bit figure beyond 2^63: as good as endless.
            const std::optional<std::int64_t> sum =
                *entry->announcedSize < 0 ? std::nullopt : checkedAdd(announced, *entry->announcedSize);
            if (!sum || *sum > limits.largestUnpacked)
                throw Failure::tooLarge();
            if (limits.inflatesTooFar(*sum, archiveBytes))
                throw Failure::inflatesTooFar(limits.largestRatio);
            announced = *sum;
        }
        if (budget && announced > budget->left())
            throw Failure::overBudget();
    } catch (const Failure&) {
        throw;
    } catch (const TaskCancelled&) {
        throw;
    } catch (const Error& error) {
        throw Failure::unreadable(error.description());
    }
}

} // namespace

std::optional<fs::path> safeRelativePath(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return std::nullopt;
    fs::path relative;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return std::nullopt;
        relative /= fs::path(std::string(part));
    }
    if (relative.empty())
        return std::nullopt;
    return relative;
}

void unzip(const fs::path& archive, const fs::path& folder, const Limits& limits, UnpackBudget* budget)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(archive, ec);
    const std::int64_t archiveBytes = ec ? 0 : std::int64_t(size);
    checkDirectory(archive, folder, limits, archiveBytes, budget);

    std::optional<ZipReader> reader;
    try {
        reader.emplace(archive);
    } catch (const Error& error) {
        throw Failure::unreadable(error.description());
    }
    const auto buffer = std::make_unique<char[]>(unpackChunkBytes);
    std::int64_t written = 0;
    for (;;) {
        std::optional<ZipEntry> entry;
        try {
            entry = reader->nextEntry();
        } catch (const Error& error) {
            throw Failure::unreadable(error.description());
        }
        if (!entry)
            break;
        throwIfCancelled();
        // Checked again: the second reading of the directory is the one that is written.
        const fs::path target = placeOf(*entry, folder);
        if (entry->type == ZipEntry::Type::folder) {
            makeFolders(folder, target);
            continue;
        }
        makeFolders(folder, target.parent_path());
        UnpackedFile out(target, UnpackedFile::Mode::createNew);
        if (out.existed())
            continue; // a second entry of the same name: the first one stays, as it was written
        for (;;) {
            throwIfCancelled();
            std::size_t got = 0;
            try {
                got = reader->read(buffer.get(), unpackChunkBytes);
            } catch (const Error& error) {
                throw damagedEntry(*entry, error);
            }
            if (got == 0)
                break;
            written += std::int64_t(got); // at most 1 MiB past a limit far below 2^63
            if (written > limits.largestUnpacked)
                throw Failure::tooLarge();
            if (limits.inflatesTooFar(written, archiveBytes))
                throw Failure::inflatesTooFar(limits.largestRatio);
            if (budget)
                budget->spend(std::int64_t(got));
            out.write(buffer.get(), got);
        }
        if (entry->modifiedAt)
            out.setModificationTime(*entry->modifiedAt);
        out.close();
    }
}

} // namespace sorvid::ArchiveExtractor
