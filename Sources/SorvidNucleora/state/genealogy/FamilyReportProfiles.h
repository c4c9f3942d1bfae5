#pragma once
// What the family report takes from the person profiles: the report's person (display name, sex,
// relation, birth year) and, for the layout, every owner's display name and the tests that would help
// the person next (from the person's coverage and sex). Read on the main thread when the report is laid out.

#include "engine/genealogy/FamilyReport.h"

namespace sorvid {

class PersonProfileStore;

namespace FamilyReportProfiles {

FamilyReport::Person person(const PersonProfileStore& store, const QString& owner);

/// The display names come from store at the time of the call, not later.
FamilyReport::People people(const PersonProfileStore& store, const QString& owner,
                            const std::vector<DNAFileSummary>& files);

} // namespace FamilyReportProfiles

} // namespace sorvid
