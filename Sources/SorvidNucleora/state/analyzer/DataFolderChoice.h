#pragma once
// Which data folder the application opens at start, and how it remembers the one it opened last.
// The remembered folder is a stored path under the settings key "sorvid_data_folder_bookmark".

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace sorvid {

class Settings;

namespace DataFolderMemory {

inline const QString settingsKey = QStringLiteral("sorvid_data_folder_bookmark");

/// The remembered folder when something exists at its path; nullopt otherwise (the entry stays).
std::optional<std::filesystem::path> restore(const Settings& settings);

/// Stores folder as the remembered one.
void remember(Settings& settings, const std::filesystem::path& folder);

} // namespace DataFolderMemory

/// Where start-up looks, gathered from the process.
struct DataFolderSources {
    std::optional<QString> environment; ///< SORVID_DATA_DIRECTORY as set, possibly empty
    std::optional<std::filesystem::path> remembered; ///< DataFolderMemory::restore
    std::filesystem::path applicationDir; ///< the folder of the running program
    std::filesystem::path sourceDir; ///< the source tree the program was built from; empty for none
    std::filesystem::path currentDir;
};

/// The candidates in order: a non-empty SORVID_DATA_DIRECTORY whether or not it exists; the remembered
/// folder; then each "data" folder that exists: in the bundle's Resources, beside the bundle (for a program
/// outside a bundle: beside the program), in the source tree, in the current folder. exists is asked for
/// the "data" folders only.
std::vector<std::filesystem::path>
dataFolderCandidates(const DataFolderSources& sources, const std::function<bool(const std::filesystem::path&)>& exists);

/// The sources of this process; reads the remembered folder from settings.
DataFolderSources currentDataFolderSources(const Settings& settings);

} // namespace sorvid
