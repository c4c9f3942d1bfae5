#pragma once
// Shows a file or folder in the user's file manager, selected: through the FileManager1 ShowItems call on
// the session bus, else (no bus, or no file manager answers) by opening the folder that holds it. The bus
// call is asynchronous, so the window never waits for the file manager.

#include <filesystem>

namespace sorvid::kit {

void revealInFileManager(const std::filesystem::path& path);

} // namespace sorvid::kit
