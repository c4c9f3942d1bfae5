#pragma once
// Path rules shared by the code signature and the disk image: an entry path inside a folder must be
// relative, and a link must stay inside the folder it lies in.

#include <filesystem>
#include <string_view>

namespace sorvid::SafePaths {

/// True for a non-empty relative path without "." or ".." components or empty components (after an
/// optional leading "./" and trailing "/").
bool isPlainRelative(std::string_view path);

/// True when a link at linkPath (relative to the root) with this target stays inside the root when read
/// component by component: the target is relative and never climbs above the root.
bool linkStaysInside(std::string_view linkPath, std::string_view target);

/// True when what the link at link resolves to on disk, following every link on the way, lies inside root.
bool resolvesInside(const std::filesystem::path& root, const std::filesystem::path& link);

} // namespace sorvid::SafePaths
