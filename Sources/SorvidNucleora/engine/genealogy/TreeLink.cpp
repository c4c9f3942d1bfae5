#include "engine/genealogy/TreeLink.h"

#include "platform/text/TextUtil.h"

#include <algorithm>

namespace sorvid::TreeLink {

std::vector<GedcomTree::Individual> search(const GedcomTree& tree, const QString& text)
{
    std::vector<GedcomTree::Individual> found;
    const QString needle = text.trimmed();
    if (needle.size() < minimumSearchLength)
        return found;
    for (const GedcomTree::Individual& individual : tree.individuals)
        if (individual.name.contains(needle, Qt::CaseInsensitive))
            found.push_back(individual);
    // Names in the order of the window's language, ids for equal names: the hash order of the tree never
    // decides.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.name != b.name)
            return naturalLess(a.name, b.name);
        return a.id < b.id;
    });
    if (found.size() > std::size_t(maximumResults))
        found.resize(maximumResults);
    return found;
}

PersonProfile link(PersonProfile draft, const GedcomTree::Individual& individual, const QString& owner)
{
    draft.gedcomID = individual.id;
    if (draft.displayName.isEmpty() || draft.displayName.toLower() == owner.toLower())
        draft.displayName = individual.name;
    if (draft.sex == PersonSex::unknown)
        draft.sex = individual.sex;
    if (draft.birthYear.isEmpty() && individual.birthYear)
        draft.birthYear = QString::number(*individual.birthYear);
    return draft;
}

const GedcomTree::Individual* linkedIndividual(const GedcomTree& tree, const PersonProfile& draft)
{
    if (draft.gedcomID.isEmpty())
        return nullptr;
    const auto found = tree.individuals.constFind(draft.gedcomID);
    return found == tree.individuals.constEnd() ? nullptr : &*found;
}

QStringList possibleTesters(const GedcomTree& tree, const QStringList& carriers)
{
    QStringList labels;
    for (const QString& id : carriers) {
        const auto found = tree.individuals.constFind(id);
        if (found == tree.individuals.constEnd())
            continue;
        if (found->deathYear || !found->birthYear || *found->birthYear < firstPossiblyLivingYear)
            continue;
        labels << found->label();
        if (labels.size() == maximumTesters)
            break;
    }
    return labels;
}

QString founderLabel(const GedcomTree& tree, const QString& founder)
{
    const auto found = tree.individuals.constFind(founder);
    return found == tree.individuals.constEnd() ? QStringLiteral("?") : found->label();
}

bool hasKnownForemother(const GedcomTree& tree, const GedcomTree::LineCarriers& line)
{
    const auto found = tree.individuals.constFind(line.founder);
    return found != tree.individuals.constEnd() && found->sex == PersonSex::female;
}

} // namespace sorvid::TreeLink
