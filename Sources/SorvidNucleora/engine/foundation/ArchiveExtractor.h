#pragma once
// ArchiveExtractor unpacks ZIP archives and gzip-compressed data files of the data folder into the
// extraction cache (cachesFolder()/Extracted, one folder of 24 hexadecimal characters per archive version,
// mode 0700, with a ".complete" marker), in-process. It refuses "..", absolute paths and links, counts the
// real bytes it writes against its limits, and never changes the archive. Errors are English fixed texts.
// An archive it refused keeps a ".failed" note with the reason in its folder instead of its contents, so
// that later scans show the reason without reading the archive again until it changes.

#include "platform/tasks/Error.h"

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace sorvid::ArchiveExtractor {

/// Why an archive could not be unpacked. Cancellation is TaskCancelled; file-system errors are Error.
class Failure : public Error {
public:
    /// overBudget: the scan's budget for unpacking was spent on other archives; the only failure that is
    /// not remembered, since the next scan may have budget left.
    enum class Kind { unreadable, tooLarge, overBudget };

    /// The description is reason itself.
    static Failure unreadable(const QString& reason) { return Failure(Kind::unreadable, reason); }
    /// "Archive is too large to unpack automatically."
    static Failure tooLarge();
    /// "The archive holds more than N entries; it is not unpacked."
    static Failure tooManyEntries(std::int64_t largest);
    /// "The archive's directory is larger than N entries may take; it is not unpacked.": fewer entries
    /// announced, yet more directory bytes than that many entries can fill.
    static Failure directoryTooLarge(std::int64_t largest);
    /// "The archive unpacks to more than N times its own size; it is not unpacked."
    static Failure inflatesTooFar(std::int64_t ratio);
    /// "The archives of this folder together unpack to more than this scan may write; this one is left
    /// packed for now."
    static Failure overBudget();

    Kind kind() const { return m_kind; }

private:
    Failure(Kind kind, const QString& description);

    Kind m_kind;
};

/// What all extractions of one scan may still write, in bytes; shared by them, on one thread.
class UnpackBudget {
public:
    explicit UnpackBudget(std::int64_t bytes);
    /// Takes bytes from what is left; throws Failure::overBudget() when they are not there.
    void spend(std::int64_t bytes);
    std::int64_t left() const { return m_left; }

private:
    std::int64_t m_left;
};

/// A ZIP, or a gzip file whose inner extension is a supported data file other than BAM and BAI.
bool isArchive(const std::filesystem::path& file);

/// Why a file that looks packed is neither an archive nor a data file: a compressed BAM or BAI, or an
/// archive packed once more (kit.zip.gz, kit.txt.gz.gz); nullopt for every other file.
std::optional<QString> unreadablePacking(const std::filesystem::path& file);

/// Unpacks the archive unless its cache folder is complete; returns the supported files inside, sorted by
/// path. Throws Error on failure (too large, damaged, unsafe entry, cancelled through the job); a refusal
/// is remembered and thrown again, unread, until the archive changes. budget, when given, is charged with
/// the bytes unpacked.
std::vector<std::filesystem::path> extract(const std::filesystem::path& archive, UnpackBudget* budget = nullptr);

/// Why an unpacked archive offers nothing to read, or nullopt when it does: "Nothing readable inside"
/// and, when it holds archives (which are not unpacked in turn), how many.
std::optional<QString> nothingReadable(const std::filesystem::path& archive);

/// The archive's cache folder; creates nothing.
std::filesystem::path cacheFolder(const std::filesystem::path& archive);

/// The cache root; does not create it. Empty when the user has no caches folder (then nothing is
/// removed and extract fails). cacheRootOverride replaces it (tests).
std::filesystem::path cacheRoot();
extern std::optional<std::filesystem::path> cacheRootOverride;

/// Deletes every entry of the cache root that is not one of keep.
void removeStale(const std::set<std::filesystem::path>& keep);

/// Deletes the cache root with everything in it.
void removeAll();

} // namespace sorvid::ArchiveExtractor
