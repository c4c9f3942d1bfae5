#include "platform/files/ChosenTarget.h"

#include "platform/files/AtomicFile.h"
#include "platform/tasks/Error.h"

#include <algorithm>
#include <mutex>
#include <system_error>

namespace sorvid::ChosenTarget {

namespace fs = std::filesystem;

namespace {

std::mutex folderMutex;
std::optional<fs::path>& folderSlot()
{
    static std::optional<fs::path> folder;
    return folder;
}

/// The path with every link that exists on it resolved; the part that does not exist yet as written.
fs::path resolved(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return path.lexically_normal();
    const fs::path result = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : result;
}

bool within(const fs::path& path, const fs::path& folder)
{
    auto inner = path.begin();
    for (auto part = folder.begin(); part != folder.end(); ++part, ++inner) {
        if (part->empty() && std::next(part) == folder.end())
            return true; // a folder written with a trailing "/"
        if (inner == path.end() || *inner != *part)
            return false;
    }
    return true;
}

} // namespace

void setDataFolder(std::optional<fs::path> folder)
{
    const std::lock_guard lock(folderMutex);
    folderSlot() = std::move(folder);
}

std::optional<fs::path> dataFolder()
{
    const std::lock_guard lock(folderMutex);
    return folderSlot();
}

bool isInsideDataFolder(const fs::path& target)
{
    const std::optional<fs::path> folder = dataFolder();
    if (!folder || folder->empty())
        return false;
    const fs::path root = resolved(*folder);
    // The place as named (a link there would be replaced, not followed) and what a link there leads to.
    return within(resolved(target.parent_path()) / target.filename(), root) || within(resolved(target), root);
}

QString insideDataFolderMessage()
{
    return QStringLiteral("The data folder holds the DNA files, which are never changed: save into another folder.");
}

void check(const fs::path& target)
{
    if (isInsideDataFolder(target))
        throw Error(insideDataFolderMessage());
}

void write(const fs::path& target, const QByteArray& bytes)
{
    check(target);
    writeFileAtomically(target, bytes);
}

} // namespace sorvid::ChosenTarget
