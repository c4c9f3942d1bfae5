#pragma once
// The one rule for every file the user names to be written (reports, exports, upload copies): it never
// lands inside the data folder, whose DNA files are only ever read. The folder is the one the analyzer
// loaded last; the rule holds from any thread.

#include <QByteArray>

#include <filesystem>
#include <optional>

namespace sorvid::ChosenTarget {

/// The folder that chosen targets must stay out of; none before a data folder is loaded.
void setDataFolder(std::optional<std::filesystem::path> folder);
std::optional<std::filesystem::path> dataFolder();

/// True when target, or what a link at its place or on its way leads to, lies inside the data folder.
bool isInsideDataFolder(const std::filesystem::path& target);

/// The English description thrown for such a target (the window shows it in its language).
QString insideDataFolderMessage();

/// Throws Error(insideDataFolderMessage()) when target lies inside the data folder.
void check(const std::filesystem::path& target);

/// check, then writeFileAtomically. Throws Error; target is then untouched.
void write(const std::filesystem::path& target, const QByteArray& bytes);

} // namespace sorvid::ChosenTarget
