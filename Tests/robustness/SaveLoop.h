#pragma once

// The child of the kill test: saves one large file over and over through one of the application's ways of
// replacing a file, alternating between two contents, until it is killed.

#include <QByteArray>

#include <filesystem>
#include <string>
#include <vector>

namespace sorvid::robustness {

enum class SaveKind {
    atomic, ///< writeFileAtomically, as the user documents and installs use it
    painter, ///< the painter store's save of a document
    install, ///< the lift-over store's install of a checked chain file
    download, ///< a file written beside the target and renamed over it, as a finished download is
};

/// "atomic", "painter", "install", "download".
std::vector<std::pair<std::string, SaveKind>> saveKinds();

/// The two contents of a kind, in the form they have on disk once saved.
std::pair<QByteArray, QByteArray> saveContents(SaveKind kind);

/// Where a kind saves, below folder (the painter and the lift-over store save in the application's folders).
std::filesystem::path saveTarget(SaveKind kind, const std::filesystem::path& folder);

/// Saves forever; returns only on an error, with its text.
std::string saveForever(SaveKind kind, const std::filesystem::path& folder);

} // namespace sorvid::robustness
