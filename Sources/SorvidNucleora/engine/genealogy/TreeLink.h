#pragma once
// TreeLink: the rules of tying a person of the data folder to an individual of the family tree: the
// search for the individual, what linking changes in the person's profile, and which carriers of the
// person's Y and mt lines may still be alive to test. Plain functions over values.

#include "engine/genealogy/GedcomTree.h"
#include "engine/genealogy/PersonProfile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace sorvid::TreeLink {

/// Searches need this many characters.
constexpr int minimumSearchLength = 2;
/// At most this many results are listed.
constexpr int maximumResults = 12;
/// People born in or after this year without a death date may still be alive.
constexpr int firstPossiblyLivingYear = 1930;
/// At most this many possible testers are named.
constexpr int maximumTesters = 15;

/// The individuals whose name contains text, case-insensitively; none below minimumSearchLength
/// characters. Sorted by name in the window's language (naturalCompare), then by id, and cut to
/// maximumResults.
std::vector<GedcomTree::Individual> search(const GedcomTree& tree, const QString& text);

/// Links the draft to the individual: the id always; the name when the draft has none or only the
/// owner's own (in any letter case); the sex when it is unknown; the birth year when none is given.
/// Relation and notes stay as they are.
PersonProfile link(PersonProfile draft, const GedcomTree::Individual& individual, const QString& owner);

/// The draft's individual, when it is linked to one that this tree holds.
const GedcomTree::Individual* linkedIndividual(const GedcomTree& tree, const PersonProfile& draft);

/// The carriers, in their order, that the tree holds, that have no death year and a known birth year
/// of firstPossiblyLivingYear or later: their labels, at most maximumTesters.
QStringList possibleTesters(const GedcomTree& tree, const QStringList& carriers);

/// The founder's label, or "?" when the tree does not hold the founder.
QString founderLabel(const GedcomTree& tree, const QString& founder);

/// Whether the mitochondrial line of the individual id has a known foremother: the line's founder is a
/// woman. Without a mother in the tree the founder is the individual, and a man (or a person of unknown
/// sex) is never named as the earliest woman of a maternal line.
bool hasKnownForemother(const GedcomTree& tree, const GedcomTree::LineCarriers& line);

} // namespace sorvid::TreeLink
