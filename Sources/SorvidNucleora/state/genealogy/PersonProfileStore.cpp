#include "state/genealogy/PersonProfileStore.h"

#include "engine/content/Localization.h"
#include "platform/files/AtomicFile.h"
#include "platform/folders/AppFolders.h"
#include "platform/tasks/Error.h"

namespace sorvid {

PersonProfileStore& PersonProfileStore::shared()
{
    static auto* store = new PersonProfileStore(fileURL()); // lives as long as the process
    return *store;
}

std::filesystem::path PersonProfileStore::fileURL()
{
    std::filesystem::path folder;
    try {
        folder = supportFolder();
    } catch (const Error&) {
        folder = supportFolderLocation();
    }
    return folder / "people.json";
}

PersonProfileStore::PersonProfileStore(std::filesystem::path path)
    : m_path(std::move(path))
{
    try {
        if (const auto bytes = readWholeFile(m_path))
            m_profiles = PersonProfilesFile::decode(*bytes);
    } catch (const Error& error) {
        m_damaged = true;
        m_error = error.description();
    }
}

QString PersonProfileStore::defaultName(const QString& owner)
{
    if (owner.isEmpty())
        return owner;
    return owner.left(1).toUpper() + owner.mid(1);
}

PersonProfile PersonProfileStore::stored(const QString& owner) const
{
    const auto found = m_profiles.find(owner);
    return found == m_profiles.end() ? PersonProfile{} : found->second;
}

PersonProfile PersonProfileStore::profile(const QString& owner) const
{
    PersonProfile profile = stored(owner);
    if (profile.displayName.isEmpty())
        profile.displayName = defaultName(owner);
    return profile;
}

void PersonProfileStore::setProfile(const QString& owner, const PersonProfile& profile)
{
    if (owner.isEmpty())
        return;
    PersonProfile value = profile;
    value.displayName = value.displayName.trimmed();
    if (value.displayName == defaultName(owner))
        value.displayName.clear();
    if (stored(owner) == value)
        return;
    if (value.isEmpty())
        m_profiles.erase(owner);
    else
        m_profiles[owner] = value;
    save();
    Q_EMIT changed();
}

void PersonProfileStore::removeAll()
{
    m_profiles.clear();
    try {
        removeFileIfExists(m_path);
        m_damaged = false;
        m_error.reset();
    } catch (const Error& error) {
        m_error = error.description();
    }
    Q_EMIT changed();
}

void PersonProfileStore::save()
{
    if (m_damaged) {
        m_error = t("person.error.damaged");
        return;
    }
    try {
        writeFileAtomically(m_path, PersonProfilesFile::encode(m_profiles));
        m_error.reset();
    } catch (const Error& error) {
        m_error = error.description();
    }
}

} // namespace sorvid
