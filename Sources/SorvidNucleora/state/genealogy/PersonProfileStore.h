#pragma once
// PersonProfileStore: the one store of the person profiles, in memory and in "people.json" in the
// support folder, on the main thread. Every change that alters a profile writes the file atomically.
//
// A missing file is an empty store. A file that exists but cannot be read or decoded, or is larger than
// PersonProfilesFile::largestFileBytes, is reported and left alone: edits then stay in memory only, and the damaged
// file is never saved over. Failed saves are reported through error(); changed() fires after every change of a profile
// or of the error.

#include "engine/genealogy/PersonProfile.h"
#include "platform/files/UserDocument.h"

#include <QObject>

#include <filesystem>
#include <optional>

namespace sorvid {

class PersonProfileStore : public QObject {
    Q_OBJECT

public:
    /// The store of the support folder's file, loaded on first use.
    static PersonProfileStore& shared();

    /// A store of the file at path, loaded at once; largestBytes is lowered by tests.
    explicit PersonProfileStore(std::filesystem::path path,
                                std::int64_t largestBytes = PersonProfilesFile::largestFileBytes);

    /// The support folder's "people.json"; creates the folder, never the file.
    static std::filesystem::path fileURL();

    /// The stored profile of owner, else an empty one; an empty displayName comes back as the owner name
    /// with its first letter upper-cased.
    PersonProfile profile(const QString& owner) const;
    /// The profile as stored, without the default name.
    PersonProfile stored(const QString& owner) const;

    /// Stores profile for owner and saves when anything changed. A display name that equals the default
    /// name is stored as empty, so that the default follows a renamed folder.
    void setProfile(const QString& owner, const PersonProfile& profile);

    const PersonProfilesFile::Profiles& profiles() const { return m_profiles; }

    /// Forgets every profile and deletes the file, a damaged one too; a failed deletion is kept in error().
    void removeAll();

    /// The description of the last failure to load or save; cleared by a later successful save.
    const std::optional<QString>& error() const { return m_document.error(); }
    bool isFileDamaged() const { return m_document.isDamaged(); }

    /// The owner name with its first letter upper-cased.
    static QString defaultName(const QString& owner);
    /// The name a person goes by: the profile's name, else the default name of the owner.
    static QString shownName(const QString& owner, const PersonProfile& profile);

Q_SIGNALS:
    void changed();

private:
    void save();

    UserDocument m_document;
    PersonProfilesFile::Profiles m_profiles;
};

} // namespace sorvid
