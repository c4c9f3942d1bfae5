#pragma once
// PrivacyData: what the application itself keeps on this computer, in groups the user can see and delete.
// Personal groups hold what was learned from the family's files (genotypes in the search index, names in
// profiles, notes, chromosome maps, the family-tree copy, unpacked archives); the reference group is the
// public data that was downloaded, which reveals nothing about anyone. The raw files of the data folder
// belong to no group: nothing here ever lists or deletes them.
//
// The inventory only reads: it looks at file sizes and creates no folder. Deleting goes through the
// stores that own the files (state/privacy/PrivacyCenterModel), so that open windows follow.

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sorvid::PrivacyData {

enum class Group { searchIndex, profiles, matchNotes, painter, familyTree, extracted, references };

inline constexpr std::array<Group, 6> personalGroups{Group::searchIndex, Group::profiles,   Group::matchNotes,
                                                     Group::painter,     Group::familyTree, Group::extracted};

bool isPersonal(Group group);
/// The text key of the group's title ("privacy.data.searchIndex", ...).
std::string titleKey(Group group);

/// The folders the inventory looks at.
struct Folders {
    std::filesystem::path support;
    std::filesystem::path extracted; ///< the cache of unpacked archives; empty for none
};
/// The application's support folder and unpacked-archive cache, as locations (nothing is created).
Folders applicationFolders();

struct Usage {
    Group group = Group::searchIndex;
    /// The files and folders of the group that exist now and hold a file, in path order.
    std::vector<std::filesystem::path> files;
    /// Their bytes; a folder counts the regular files below it.
    std::int64_t bytes = 0;
};

/// Every group in display order (the personal ones first, then the references), each with what exists of
/// it now. An entry of the support folder that belongs to no personal group counts as reference data.
/// Entries that cannot be read count as absent.
std::vector<Usage> inventory(const Folders& folders);
inline std::vector<Usage> inventory()
{
    return inventory(applicationFolders());
}

/// Settings that hold personal data: the remembered data folder, the birth year typed for a report, and
/// the saved frames of windows named after a file (their keys carry its path).
bool isPersonalSetting(const QString& key);

} // namespace sorvid::PrivacyData
