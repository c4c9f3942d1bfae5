#pragma once
// ArchiveExtractor unpacks ZIP archives and gzip-compressed data files of the data folder into the
// extraction cache (cachesFolder()/Extracted, one folder of 24 hexadecimal characters per archive version,
// mode 0700, with a ".complete" marker), in-process. It refuses "..", absolute paths and links, counts the
// real bytes it writes against its limits, and never changes the archive. Errors are English fixed texts.

#include "platform/tasks/Error.h"

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace sorvid::ArchiveExtractor {

/// Why an archive could not be unpacked. Cancellation is TaskCancelled; file-system errors are Error.
class Failure : public Error {
public:
    enum class Kind { unreadable, tooLarge };

    /// The description is reason itself.
    static Failure unreadable(const QString& reason) { return Failure(Kind::unreadable, reason); }
    /// "Archive is too large to unpack automatically."
    static Failure tooLarge();

    Kind kind() const { return m_kind; }

private:
    Failure(Kind kind, const QString& description);

    Kind m_kind;
};

/// A ZIP, or a gzip file whose inner extension is a supported data file other than BAM and BAI.
bool isArchive(const std::filesystem::path& file);

/// Unpacks the archive unless its cache folder is complete; returns the supported files inside, sorted by
/// path. Throws Error on failure (too large, damaged, unsafe entry, cancelled through the job).
std::vector<std::filesystem::path> extract(const std::filesystem::path& archive);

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
