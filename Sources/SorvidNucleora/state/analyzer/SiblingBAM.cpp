#include "state/analyzer/SiblingBAM.h"

#include "engine/foundation/DataFolderModel.h"

#include <system_error>

namespace sorvid {

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

std::optional<fs::path> siblingBAM(const fs::path& bai)
{
    fs::path stem = bai;
    stem.replace_extension();
    if (lowerExtension(stem) == "bam" && isRegularFile(stem))
        return stem;
    for (const char* extension : {".bam", ".BAM"}) {
        fs::path candidate = stem;
        candidate += extension;
        if (isRegularFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace sorvid
