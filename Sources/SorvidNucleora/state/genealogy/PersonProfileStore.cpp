#include "state/genealogy/PersonProfileStore.h"

#include "engine/content/Localization.h"

namespace sorvid {

PersonProfileStore& PersonProfileStore::shared()
{
    static auto* store = new PersonProfileStore(fileURL()); // lives as long as the process
    return *store;
}

std::filesystem::path PersonProfileStore::fileURL()
{
    return UserDocument::inSupportFolder("people.json");
}

PersonProfileStore::PersonProfileStore(std::filesystem::path path, std::int64_t largestBytes)
    : m_document(std::move(path), largestBytes)
{
    m_document.load([this](const QByteArray& bytes) { m_profiles = PersonProfilesFile::decode(bytes); });
}

QString PersonProfileStore::defaultName(const QString& owner)
{
    if (owner.isEmpty())
        return owner;
    return owner.left(1).toUpper() + owner.mid(1);
}

QString PersonProfileStore::shownName(const QString& owner, const PersonProfile& profile)
{
    return profile.displayName.isEmpty() ? defaultName(owner) : profile.displayName;
}

PersonProfile PersonProfileStore::stored(const QString& owner) const
{
    const auto found = m_profiles.find(owner);
    return found == m_profiles.end() ? PersonProfile{} : found->second;
}

PersonProfile PersonProfileStore::profile(const QString& owner) const
{
    PersonProfile profile = stored(owner);
    profile.displayName = shownName(owner, profile);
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
    m_document.remove();
    Q_EMIT changed();
}

void PersonProfileStore::save()
{
    m_document.save(PersonProfilesFile::encode(m_profiles), t("person.error.damaged"));
}

} // namespace sorvid
