#pragma once
// The application's own folders, under the bundle identifier, each created with mode 0700:
//   support: $XDG_DATA_HOME (default ~/.local/share) / be.tarnix.sorvidnucleora
//   caches:  $XDG_CACHE_HOME (default ~/.cache) / be.tarnix.sorvidnucleora
//   config:  $XDG_CONFIG_HOME (default ~/.config) / be.tarnix.sorvidnucleora
// Tests point the XDG variables at a temporary folder.

#include <QString>

#include <filesystem>

namespace sorvid {

std::filesystem::path supportFolder();
/// Where supportFolder() lies, without creating it (to show the path).
std::filesystem::path supportFolderLocation();
std::filesystem::path cachesFolder();
/// Where cachesFolder() lies, without creating it.
std::filesystem::path cachesFolderLocation();
std::filesystem::path configFolder();

/// Creates folder and its missing parents; the folder itself gets mode 0700. Throws Error on failure.
void ensurePrivateFolder(const std::filesystem::path& folder);

/// The user's temporary folder ($TMPDIR, else /tmp).
std::filesystem::path temporaryFolder();

/// Path conversions between the file system and text for people; both UTF-8.
inline QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}
inline std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

} // namespace sorvid
