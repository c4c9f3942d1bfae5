#include "state/genealogy/FamilyReportProfiles.h"

#include "engine/genealogy/PersonCoverage.h"
#include "state/genealogy/PersonProfileStore.h"

#include <map>

namespace sorvid::FamilyReportProfiles {

FamilyReport::Person person(const PersonProfileStore& store, const QString& owner)
{
    const PersonProfile profile = store.profile(owner);
    return {profile.displayName, profile.sex, profile.relation, profile.birthYear};
}

FamilyReport::People people(const PersonProfileStore& store, const QString& owner,
                            const std::vector<DNAFileSummary>& files)
{
    std::map<QString, QString> names;
    for (const DNAFileSummary& file : files)
        if (!file.owner.isEmpty() && !names.count(file.owner))
            names.emplace(file.owner, store.profile(file.owner).displayName);
    const PersonSex sex = store.profile(owner).sex;
    return {[names = std::move(names)](const QString& other) {
                const auto it = names.find(other);
                return it == names.end() ? FamilyReport::defaultDisplayName(other) : it->second;
            },
            PersonCoverage(owner, files).suggestions(sex)};
}

} // namespace sorvid::FamilyReportProfiles
