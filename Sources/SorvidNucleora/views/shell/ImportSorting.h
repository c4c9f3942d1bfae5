#pragma once
// What the folder chooser and a drop hand to the analyzer. Addresses are sorted by their directory flag,
// order kept within each list: a path counts as a folder only when it can be read as one; anything else
// (a file, a vanished path, an unreadable one) is a file. Addresses that are no local files are ignored.
// The first folder is scanned, further folders are ignored, and every file is added; the analyzer queues
// additions made while the scan runs, so files dropped with a folder are listed after it.

#include <QList>
#include <QUrl>

#include <filesystem>
#include <vector>

namespace sorvid {

class DNAFileAnalyzer;

struct SortedImport {
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> files;
    bool empty() const { return folders.empty() && files.empty(); }
};

SortedImport sortImport(const QList<QUrl>& urls);

/// Hands a sorted import on: load() with the first folder, then add() with all files.
void handOn(DNAFileAnalyzer& analyzer, const SortedImport& import);

} // namespace sorvid
