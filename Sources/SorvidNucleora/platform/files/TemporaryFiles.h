#pragma once
// The part files that saves and downloads write beside their targets before renaming them into place.
// A save that is killed on the way leaves its part file behind; the next save in the same folder clears
// it, so that they never pile up.

#include <filesystem>
#include <string>

namespace sorvid {

/// Creates a new file named prefix, six random characters and suffix in folder, open for writing and
/// locked for as long as it stays open, so that removeAbandonedTemporaries leaves it alone. Returns its
/// descriptor and fills path; -1 (errno set) on failure.
int createTemporaryFile(const std::filesystem::path& folder, const std::string& prefix, const std::string& suffix,
                        std::filesystem::path& path);

/// Removes the files of createTemporaryFile's naming in folder that no running save holds any more (the
/// save was killed before it could rename or remove its file) and that are some seconds old. Failures
/// are ignored: a file left over costs space, never data.
void removeAbandonedTemporaries(const std::filesystem::path& folder, const std::string& prefix,
                                const std::string& suffix);

} // namespace sorvid
