#include "engine/haplogroups/PhyloTreeMT.h"
#include "engine/interpretation/MedicalAccess.h"
#include "engine/interpretation/MedicalReport.h"
#include "platform/settings/Settings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unordered_map>

using namespace sorvid;

namespace {

/// An entry of the shape the report reads, with the category given rather than derived.
struct Entry {
    enum class Category { pathogenic, riskFactor, drugResponse, protective, conflicting, uncertain, benign, other };

    std::int64_t chromosome = 1;
    std::int64_t position = 100;
    std::uint8_t ref = 'A';
    std::uint8_t alt = 'G';
    QString variationID = QStringLiteral("1");
    QString reviewStatus;
    QString gene;
    Category kind = Category::pathogenic;

    Category category() const { return kind; }
    static int stars(const QString& status) { return status.isEmpty() ? 0 : status.toInt(); }
};

struct OtherTable {
    std::map<std::uint64_t, std::vector<Entry>> byKey;
    std::vector<Entry> entries(int chromosome, std::int64_t position) const
    {
        const auto it = byKey.find((std::uint64_t(chromosome) << 32) + std::uint64_t(position));
        return it == byKey.end() ? std::vector<Entry>{} : it->second;
    }
};

using MainTable = std::unordered_map<std::uint64_t, std::vector<Entry>>;
using Calls = std::map<std::uint64_t, std::uint16_t>;

std::uint64_t key(std::int64_t chromosome, std::int64_t position)
{
    return (std::uint64_t(chromosome) << 32) + std::uint64_t(position);
}

std::uint16_t code(const char* genotype)
{
    return std::uint16_t((std::uint8_t(genotype[0]) << 8) | std::uint8_t(genotype[1]));
}

Entry entry(char ref, char alt, const char* id = "1")
{
    Entry e;
    e.ref = std::uint8_t(ref);
    e.alt = std::uint8_t(alt);
    e.variationID = QString::fromLatin1(id);
    return e;
}

/// "id genotype×copies" of each finding, in order.
std::vector<std::string> summary(const std::vector<MedicalFindingOf<Entry>>& findings)
{
    std::vector<std::string> out;
    for (const auto& f : findings)
        out.push_back(f.entry.variationID.toStdString() + ' ' + f.genotype.toStdString() + "x"
                      + std::to_string(f.copies));
    return out;
}

std::vector<std::string> nuclear(const std::vector<Entry>& entries, const char* genotype)
{
    MainTable table{{key(1, 100), entries}};
    return summary(MedicalReport::findings(Calls{{key(1, 100), code(genotype)}}, {}, table,
                                           static_cast<const OtherTable*>(nullptr)));
}

} // namespace

TEST(MedicalReport, CountsCopiesOfTheAltBaseOnTheReportedStrandOnly)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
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

TEST(MedicalReport, TakesTheMainTableBeforeTheOtherAndMatchesMitochondrialBasesByAltAlone)
{
    MainTable table{{key(1, 100), {entry('A', 'G', "main")}},
                    {key(26, 3243), {entry('A', 'G', "mtG"), entry('A', 'C', "mtC")}}};
    OtherTable other{{{key(1, 100), {entry('A', 'G', "other")}}, {key(26, 3243), {entry('T', 'G', "mtOther")}}}};
    const Calls calls{{key(1, 100), code("AG")}, {key(2, 5), code("GG")}};
    const MedicalReport::MtBases mt{{3243, 'G'}, {16000, 'T'}};
    EXPECT_EQ(summary(MedicalReport::findings(calls, mt, table, &other)),
              (std::vector<std::string>{"main A/Gx1", "other A/Gx1", "mtG Gx1", "mtOther Gx1"}));
    EXPECT_EQ(summary(MedicalReport::findings(calls, mt, table, static_cast<const OtherTable*>(nullptr))),
              (std::vector<std::string>{"main A/Gx1", "mtG Gx1"}));
}

TEST(MedicalReport, SortsByCategoryThenStarsThenGeneThenPlace)
{
    const auto make = [](const char* id, Entry::Category kind, int stars, const char* gene, std::int64_t position) {
        Entry e = entry('A', 'G', id);
        e.kind = kind;
        e.reviewStatus = stars ? QString::number(stars) : QString();
        e.gene = QString::fromLatin1(gene);
        e.position = position;
        return e;
    };
    using C = Entry::Category;
    const std::vector<Entry> entries = {
        make("conflicting4", C::conflicting, 4, "A", 1),  make("protective0", C::protective, 0, "Z", 2),
        make("brca1lower", C::pathogenic, 2, "brca1", 3), make("brca1", C::pathogenic, 2, "BRCA1", 4),
        make("apob", C::pathogenic, 2, "APOB", 5),        make("oneStar", C::pathogenic, 1, "AAA", 6),
        make("noGene", C::pathogenic, 2, "", 9),          make("apobEarlier", C::pathogenic, 2, "APOB", 1),
    };
    MainTable table;
    Calls calls;
    for (const Entry& e : entries) {
        table[key(1, e.position)].push_back(e);
        calls[key(1, e.position)] = code("AG");
    }
    EXPECT_EQ(
        summary(MedicalReport::findings(calls, {}, table, static_cast<const OtherTable*>(nullptr))),
        (std::vector<std::string>{"noGene A/Gx1", "apobEarlier A/Gx1", "apob A/Gx1", "brca1 A/Gx1", "brca1lower A/Gx1",
                                  "oneStar A/Gx1", "protective0 A/Gx1", "conflicting4 A/Gx1"}));
}

TEST(MedicalReport, NamesAFindingByVariationPlaceAndAltCode)
{
    Entry e = entry('G', 'A', "123");
    e.chromosome = 7;
    e.position = 456;
    EXPECT_EQ((MedicalFindingOf<Entry>{e, QStringLiteral("A/G"), 1}.id()), QStringLiteral("123#7:45665"));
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
