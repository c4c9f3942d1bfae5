#pragma once
// Where the application's own folders lie, computed alike by the application and by the updater (which
// has no other way to know them): $XDG_DATA_HOME, $XDG_CACHE_HOME or $XDG_CONFIG_HOME when it holds an
// absolute path, else the usual folder below $HOME, then the bundle identifier. Nothing is created here.

#include <filesystem>

namespace sorvid::AppLocations {

/// The support folder ($XDG_DATA_HOME, default ~/.local/share).
std::filesystem::path support();
/// The caches folder ($XDG_CACHE_HOME, default ~/.cache).
std::filesystem::path caches();
/// The settings folder ($XDG_CONFIG_HOME, default ~/.config).
std::filesystem::path config();

/// "Updates" in the support folder: the install status of the last update.
std::filesystem::path supportUpdates();
/// "Updates" in the caches folder: one folder per update attempt, with its download, plan and updater.
std::filesystem::path cachesUpdates();

} // namespace sorvid::AppLocations
