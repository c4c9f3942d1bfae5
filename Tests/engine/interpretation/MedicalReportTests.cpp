#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/interpretation/ClinVarMainTable.h"
#include "engine/interpretation/ClinVarOtherTable.h"
#include "engine/interpretation/MedicalAccess.h"
#include "engine/interpretation/MedicalReport.h"
#include "platform/settings/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

using Category = ClinVarEntry::Category;

std::uint64_t key(std::int64_t chromosome, std::int64_t position)
{
    return (std::uint64_t(chromosome) << 32) + std::uint64_t(position);
}

std::uint16_t code(const char* genotype)
{
    return std::uint16_t((std::uint8_t(genotype[0]) << 8) | std::uint8_t(genotype[1]));
}

/// The significance text ClinVar writes for a category, and a review status with the given stars.
const char* significanceOf(Category category)
{
    switch (category) {
    case Category::pathogenic: return "Pathogenic";
    case Category::riskFactor: return "risk_factor";
    case Category::drugResponse: return "drug_response";
    case Category::protective: return "protective";
    case Category::conflicting: return "Conflicting_classifications_of_pathogenicity";
    case Category::uncertain: return "Uncertain_significance";
    case Category::benign: return "Benign";
    case Category::other: return "not_provided";
    }
    return "";
}

const char* reviewWithStars(int stars)
{
    static const char* const statuses[] = {"no_assertion_criteria_provided", "criteria_provided,_single_submitter",
                                           "criteria_provided,_multiple_submitters,_no_conflicts",
                                           "reviewed_by_expert_panel", "practice_guideline"};
    return statuses[stars];
}

ClinVarEntry entry(char ref, char alt, const char* id = "1", std::int64_t chromosome = 1, std::int64_t position = 100)
{
    ClinVarEntry e;
    e.chromosome = chromosome;
    e.position = position;
    e.ref = ref;
    e.alt = alt;
    e.variationID = id;
    e.significance = "Pathogenic";
    e.reviewStatus = reviewWithStars(1);
    e.gene = "GENE1";
    e.condition = "Some disease";
    return e;
}

/// The main table as the store writes it: one line per entry.
ClinVarMainTable mainTable(const std::vector<ClinVarEntry>& entries)
{
    std::string text;
    for (const ClinVarEntry& e : entries)
        text += (text.empty() ? "" : "\n") + e.tsv();
    return ClinVarMainTable(QByteArray::fromStdString(text));
}

ClinVarOtherTable otherTable(const std::vector<ClinVarEntry>& entries)
{
    ClinVarOtherTable::Builder builder;
    for (const ClinVarEntry& e : entries)
        builder.add(e);
    return ClinVarOtherTable::fromBytes(builder.encoded());
}

AutosomalComparer::GenotypeMap calls(std::vector<std::pair<MarkerKey, GenotypeCode>> pairs)
{
    return AutosomalComparer::GenotypeMap::fromPairs(std::move(pairs));
}

/// "id genotype×copies" of each finding, in order.
std::vector<std::string> summary(const std::vector<MedicalFinding>& findings)
{
    std::vector<std::string> out;
    for (const auto& f : findings)
        out.push_back(f.entry.variationID + ' ' + f.genotype.toStdString() + "x" + std::to_string(f.copies));
    return out;
}

std::vector<std::string> nuclear(const std::vector<ClinVarEntry>& entries, const char* genotype)
{
    return summary(MedicalReport::findings(calls({{key(1, 100), code(genotype)}}), {}, mainTable(entries), nullptr));
}

} // namespace

TEST(MedicalReport, CountsCopiesOfTheAltBaseOnTheReportedStrandOnly)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<ClinVarEntry> entries;
        const char* genotype;
        V expected;
    };
    const Case cases[] = {
        {"reference homozygote", {entry('A', 'G')}, "AA", {}},
        {"heterozygote", {entry('A', 'G')}, "AG", {"1 A/Gx1"}},
        {"alt homozygote", {entry('A', 'G')}, "GG", {"1 G/Gx2"}},
        {"the other strand", {entry('A', 'G')}, "CT", {}},
        {"a third base", {entry('A', 'G')}, "AC", {}},
        {"a no-call", {entry('A', 'G')}, "--", {}},
        {"A>T homozygote", {entry('A', 'T')}, "TT", {}},
        {"A>T heterozygote", {entry('A', 'T')}, "AT", {"1 A/Tx1"}},
        {"C>G homozygote", {entry('C', 'G')}, "GG", {}},
        {"C>G heterozygote", {entry('C', 'G')}, "CG", {"1 C/Gx1"}},
        {"two alt bases at one place", {entry('A', 'G', "7"), entry('A', 'T', "8")}, "AG", {"7 A/Gx1"}},
        {"hemizygous X call", {entry('G', 'A')}, "AA", {"1 A/Ax2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nuclear(c.entries, c.genotype), c.expected) << c.what;
}

TEST(MedicalReport, TakesTheMainTableBeforeTheCompactOneAndMatchesMitochondrialBasesByAltAlone)
{
    const ClinVarMainTable table =
        mainTable({entry('A', 'G', "10"), entry('A', 'G', "20", 26, 3243), entry('A', 'C', "21", 26, 3243)});
    ClinVarEntry uncertain = entry('A', 'G', "30");
    uncertain.significance = "Uncertain_significance";
    ClinVarEntry mtBenign = entry('T', 'G', "40", 26, 3243);
    mtBenign.significance = "Benign";
    const ClinVarOtherTable other = otherTable({uncertain, mtBenign});
    const auto genotypes = calls({{key(1, 100), code("AG")}, {key(2, 5), code("GG")}});
    const MedicalReport::MtBases mt{{3243, 'G'}, {16000, 'T'}};
    // The compact table's uncertain and benign entries sort after the main table's pathogenic ones.
    EXPECT_EQ(summary(MedicalReport::findings(genotypes, mt, table, &other)),
              (std::vector<std::string>{"10 A/Gx1", "20 Gx1", "30 A/Gx1", "40 Gx1"}));
    EXPECT_EQ(summary(MedicalReport::findings(genotypes, mt, table, nullptr)),
              (std::vector<std::string>{"10 A/Gx1", "20 Gx1"}));
}

TEST(MedicalReport, SortsByCategoryThenStarsThenGeneThenPlace)
{
    const auto make = [](const char* id, Category category, int stars, const char* gene, std::int64_t position) {
        ClinVarEntry e = entry('A', 'G', id, 1, position);
        e.significance = significanceOf(category);
        e.reviewStatus = reviewWithStars(stars);
        e.gene = gene;
        return e;
    };
    using C = Category;
    const std::vector<ClinVarEntry> entries = {
        make("conflicting4", C::conflicting, 4, "A", 1),  make("protective0", C::protective, 0, "Z", 2),
        make("brca1lower", C::pathogenic, 2, "brca1", 3), make("brca1", C::pathogenic, 2, "BRCA1", 4),
        make("apob", C::pathogenic, 2, "APOB", 5),        make("oneStar", C::pathogenic, 1, "AAA", 6),
        make("noGene", C::pathogenic, 2, "", 9),          make("apobEarlier", C::pathogenic, 2, "APOB", 1),
    };
    std::vector<std::pair<MarkerKey, GenotypeCode>> pairs;
    for (const ClinVarEntry& e : entries)
        pairs.emplace_back(key(1, e.position), code("AG"));
    EXPECT_EQ(
        summary(MedicalReport::findings(calls(pairs), {}, mainTable(entries), nullptr)),
        (std::vector<std::string>{"noGene A/Gx1", "apobEarlier A/Gx1", "apob A/Gx1", "brca1 A/Gx1", "brca1lower A/Gx1",
                                  "oneStar A/Gx1", "protective0 A/Gx1", "conflicting4 A/Gx1"}));
}

TEST(MedicalReport, NamesAFindingByVariationPlaceAndAltCode)
{
    ClinVarEntry e = entry('G', 'A', "123", 7, 456);
    EXPECT_EQ((MedicalFinding{e, QStringLiteral("A/G"), 1}.id()), QStringLiteral("123#7:45665"));
}

TEST(MedicalReport, TurnsChipCallsToTheReferenceStrandAndReadsSequenceProfiles)
{
    const std::string& rcrs = PhyloTreeMT::shared().rcrs;
    if (rcrs.size() != std::size_t(MedicalReport::rcrsLength))
        GTEST_SKIP() << "built without the published mt data";
    ASSERT_EQ(std::string({rcrs[72], rcrs[149], rcrs[151], rcrs[262], rcrs[16518]}), "ACTAT");
    ChipUniparentalMarkers chip;
    chip.mt = {{73, 'T'}, {263, 'C'}, {150, 'A'}, {16519, 'C'}, {152, 'T'}, {0, 'A'}, {16570, 'A'}};
    EXPECT_EQ(MedicalReport::mtBases(chip),
              (MedicalReport::MtBases{{73, 'A'}, {150, 'T'}, {152, 'T'}, {263, 'G'}, {16519, 'C'}}));

    MtSampleProfile profile;
    profile.covered.positions = {73, 523, 16519};
    profile.mutations = {"73G", "16519C", "523d", "315.1C", "nonsense"};
    EXPECT_EQ(MedicalReport::mtBases(profile),
              (MedicalReport::MtBases{{73, 'G'}, {523, std::uint8_t(rcrs[522])}, {16519, 'C'}}));
}

TEST(MedicalAccess, OpensOnlyWithBothFlags)
{
    test::TempDir dir;
    Settings settings(dir / "settings.ini");
    EXPECT_FALSE(MedicalAccess::isEnabled(settings));
    struct Case {
        bool enabled;
        bool accepted;
        bool open;
    };
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true},
                         Case{false, false, false}, Case{true, true, true}}) {
        settings.setValue(MedicalAccess::enabledKey, c.enabled);
        settings.setValue(MedicalAccess::disclaimerAcceptedKey, c.accepted);
        EXPECT_EQ(MedicalAccess::isEnabled(settings), c.open) << c.enabled << c.accepted;
    }
    settings.remove(MedicalAccess::disclaimerAcceptedKey);
    EXPECT_FALSE(MedicalAccess::isEnabled(settings));
}
