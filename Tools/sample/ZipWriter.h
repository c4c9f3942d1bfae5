#pragma once
// A ZIP archive of one file, as the services hand out their downloads.

#include <filesystem>
#include <string>
#include <string_view>

namespace sorvid::sample {

/// Writes a new ZIP at path holding one deflated entry; the entry's time is fixed so that the archive's bytes
/// depend on its content alone. Throws std::runtime_error on failure.
void writeZip(const std::filesystem::path& path, const std::string& entryName, std::string_view content);

} // namespace sorvid::sample
