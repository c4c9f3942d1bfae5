#pragma once
// User documents (profiles, notes, maps, tree) and installed files are replaced whole or not at all.
// Only a missing file reads as empty: a file that exists but cannot be read is an error, so that a
// damaged document is reported and never saved over.

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

namespace sorvid {

/// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path. Throws
/// Error (with the system's reason) on any failure; the old file is then untouched. Bytes past largestBytes,
/// the most the file's own reader takes, are refused before anything is written: they could not be read again.
void writeFileAtomically(const std::filesystem::path& path, const QByteArray& bytes,
                         std::int64_t largestBytes = std::numeric_limits<std::int64_t>::max());

/// A file written whole and flushed to disk beside its target, but not yet in its place, so that several
/// files can be written first and then renamed together. commit() renames it over the target; a file that
/// was never committed is removed when the object goes.
class StagedFile {
public:
    /// Throws Error (with the system's reason) when the file cannot be written completely.
    StagedFile(const std::filesystem::path& target, const QByteArray& bytes);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    /// Renames the file over the target in one step. Throws Error on failure; the file is then removed.
    void commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary; // empty once committed or removed
};

/// The whole file; nullopt when it does not exist. Throws Error when it exists but cannot be read, or
/// is larger than maxBytes.
std::optional<QByteArray> readWholeFile(const std::filesystem::path& path, std::int64_t maxBytes = 256 << 20);

/// Renames from over to (same file system), replacing to in one step. Throws Error on failure.
void replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// Removes path if it exists. Throws Error when it exists and cannot be removed.
void removeFileIfExists(const std::filesystem::path& path);

} // namespace sorvid
