#include "engine/privacy/PrivacyData.h"

#include "engine/foundation/ArchiveExtractor.h"
#include "engine/privacy/SearchIndexStore.h"
#include "platform/folders/AppFolders.h"

#include <algorithm>
#include <map>
#include <system_error>

namespace sorvid::PrivacyData {

namespace fs = std::filesystem;

namespace {

/// The group of an entry of the support folder, by its name.
Group supportGroup(const std::string& name)
{
    const std::string index = SearchIndexStore::fileName;
    if (name == index || name == index + "-wal" || name == index + "-shm" || name == index + "-journal"
        || name == index + "-writing")
        return Group::searchIndex;
    if (name == "people.json")
        return Group::profiles;
    if (name == "match-notes.json")
        return Group::matchNotes;
    if (name == "chromosome-maps")
        return Group::painter;
    if (name == "family-tree.ged")
        return Group::familyTree;
    return Group::references;
}

struct Size {
    std::int64_t bytes = 0;
    std::int64_t files = 0;
};

/// Bytes and count of a file, or of the regular files below a folder (links are not followed).
Size sizeOf(const fs::path& entry)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(entry, error);
    if (error)
        return {};
    if (fs::is_regular_file(status)) {
        const auto size = fs::file_size(entry, error);
        return {error ? 0 : std::int64_t(size), 1};
    }
    if (!fs::is_directory(status))
        return {};
    Size total;
    fs::recursive_directory_iterator walk(entry, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        std::error_code sizeError;
        if (walk->is_regular_file(sizeError) && !walk->is_symlink(sizeError)) {
            const auto size = walk->file_size(sizeError);
            if (!sizeError) {
                total.bytes += std::int64_t(size);
                ++total.files;
            }
        }
    }
    return total;
}

/// An entry that holds no file (a store's empty folder) is no data.
void add(Usage& usage, const fs::path& entry)
{
    const Size size = sizeOf(entry);
    if (size.files == 0)
        return;
    usage.files.push_back(entry);
    usage.bytes += size.bytes;
}

} // namespace

bool isPersonal(Group group)
{
    return group != Group::references;
}

std::string titleKey(Group group)
{
    switch (group) {
    case Group::searchIndex: return "privacy.data.searchIndex";
    case Group::profiles: return "privacy.data.profiles";
    case Group::matchNotes: return "privacy.data.matchNotes";
    case Group::painter: return "privacy.data.painter";
    case Group::familyTree: return "privacy.data.familyTree";
    case Group::extracted: return "privacy.data.extracted";
    case Group::references: return "privacy.data.references";
    }
    return {};
}

Folders applicationFolders()
{
    return Folders{supportFolderLocation(), ArchiveExtractor::cacheRoot()};
}

std::vector<Usage> inventory(const Folders& folders)
{
    std::map<Group, Usage> groups;
    for (Group group : personalGroups)
        groups[group].group = group;
    groups[Group::references].group = Group::references;

    std::error_code error;
    if (!folders.support.empty() && fs::is_directory(folders.support, error)) {
        std::vector<fs::path> entries;
        for (fs::directory_iterator walk(folders.support, error), end; !error && walk != end; walk.increment(error))
            entries.push_back(walk->path());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries)
            add(groups[supportGroup(entry.filename().string())], entry);
    }
    if (!folders.extracted.empty() && fs::exists(fs::symlink_status(folders.extracted, error)))
        add(groups[Group::extracted], folders.extracted);

    std::vector<Usage> out;
    for (Group group : personalGroups)
        out.push_back(std::move(groups[group]));
    out.push_back(std::move(groups[Group::references]));
    return out;
}

bool isPersonalSetting(const QString& key)
{
    return key == QLatin1String("sorvid_data_folder_bookmark") || key == QLatin1String("sorvid_bigy_birthYear")
        || key.startsWith(QLatin1String("SorvidWindow.pileup."));
}

} // namespace sorvid::PrivacyData
