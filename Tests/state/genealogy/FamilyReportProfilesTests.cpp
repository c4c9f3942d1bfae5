#include "engine/genealogy/PersonCoverage.h"
#include "state/genealogy/FamilyReportProfiles.h"
#include "state/genealogy/PersonProfileStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

// The report takes its person, the relatives' names and the suggestions from the stored profiles.
TEST(FamilyReportProfiles, PersonNamesAndSuggestionsComeFromTheProfiles)
{
    test::TempDir dir;
    PersonProfileStore store(dir.path() / "people.json");
    PersonProfile grandmother;
    grandmother.displayName = QStringLiteral("Oma Grete");
    grandmother.sex = PersonSex::female;
    grandmother.relation = QStringLiteral("Grandmother");
    grandmother.birthYear = QStringLiteral("1931");
    store.setProfile(QStringLiteral("grete"), grandmother);

    DNAFileSummary chip;
    chip.owner = QStringLiteral("grete");
    chip.name = QStringLiteral("genome.txt");
    chip.kind = DNAFileKind::autosomal;
    DNAFileSummary other = chip;
    other.owner = QStringLiteral("ben");
    const std::vector<DNAFileSummary> files{chip, other};

    const FamilyReport::Person person = FamilyReportProfiles::person(store, QStringLiteral("grete"));
    EXPECT_EQ(person.displayName, QStringLiteral("Oma Grete"));
    EXPECT_EQ(person.sex, PersonSex::female);
    EXPECT_EQ(person.relation, QStringLiteral("Grandmother"));
    EXPECT_EQ(person.birthYear, QStringLiteral("1931"));

    const FamilyReport::People people = FamilyReportProfiles::people(store, QStringLiteral("grete"), files);
    EXPECT_EQ(people.displayName(QStringLiteral("grete")), QStringLiteral("Oma Grete"));
    EXPECT_EQ(people.displayName(QStringLiteral("ben")), QStringLiteral("Ben"));
    EXPECT_EQ(people.suggestions, PersonCoverage(QStringLiteral("grete"), files).suggestions(PersonSex::female));
    EXPECT_FALSE(people.suggestions.isEmpty());
}
