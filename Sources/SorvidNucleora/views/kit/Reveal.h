#pragma once
// Shows a file or folder in the user's file manager, selected: through the FileManager1 ShowItems call on
// the session bus, else by opening the folder that holds it.

#include <filesystem>

namespace sorvid::kit {

/// Asks the file manager to show path selected; false when neither way could be started.
bool revealInFileManager(const std::filesystem::path& path);

} // namespace sorvid::kit
