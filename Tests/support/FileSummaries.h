#pragma once
// A DNAFileSummary as the folder scan lists a file before anything reads it: its path as address and
// identity, its file name, and its kind. Tests add the provenance they need.

#include "engine/foundation/DataFolderModel.h"

#include <filesystem>

namespace sorvid::test {

inline DNAFileSummary fileSummary(const std::filesystem::path& path, DNAFileKind kind)
{
    DNAFileSummary file;
    file.url = path;
    file.id = path;
    file.name = QString::fromStdString(path.filename().string());
    file.kind = kind;
    return file;
}

} // namespace sorvid::test
