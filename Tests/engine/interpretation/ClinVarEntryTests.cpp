#include "engine/interpretation/ClinVarEntry.h"

#include <gtest/gtest.h>

using namespace sorvid;
using Category = ClinVarEntry::Category;

namespace {

std::string line(const char* chromosome, const char* ref, const char* alt, const std::string& info,
                 const char* position = "1000")
{
    return std::string(chromosome) + "\t" + position + "\t4242\t" + ref + "\t" + alt + "\t.\t.\t" + info;
}

const std::string basicInfo = "CLNDN=Hereditary_cancer|not_specified;CLNREVSTAT=criteria_provided,_single_submitter;"
                              "CLNSIG=Pathogenic/Likely_pathogenic;GENEINFO=BRCA1:672|NBR2:10230;RS=80357";

} // namespace

TEST(ClinVarEntry, ReadsTheFieldsOfAVcfLine)
{
    const auto entry = ClinVarEntry::parseAny(line("chr17", "a", "g", basicInfo));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->chromosome, 17);
    EXPECT_EQ(entry->position, 1000);
    EXPECT_EQ(entry->ref, 'A');
    EXPECT_EQ(entry->alt, 'G');
    EXPECT_EQ(entry->variationID, "4242");
    EXPECT_EQ(entry->rsID, "80357");
    EXPECT_EQ(entry->significance, "Pathogenic/Likely pathogenic");
    EXPECT_EQ(entry->reviewStatus, "criteria_provided,_single_submitter");
    EXPECT_EQ(entry->gene, "BRCA1, NBR2");
    EXPECT_EQ(entry->condition, "Hereditary cancer");
    EXPECT_EQ(entry->category(), Category::pathogenic);

    // FORMAT and sample columns stay inside INFO's field and do not disturb its keys.
    const auto withSamples = ClinVarEntry::parseAny(line("1", "C", "T", "CLNSIG=Benign\tGT\t0/1"));
    ASSERT_TRUE(withSamples);
    EXPECT_EQ(withSamples->significance, "Benign");
    EXPECT_EQ(withSamples->gene, "");
    EXPECT_EQ(withSamples->rsID, "");
    EXPECT_EQ(withSamples->reviewStatus, "");
}

TEST(ClinVarEntry, ChromosomesConditionsAndGenes)
{
    struct Case {
        std::string line;
        std::int64_t chromosome;
        const char* gene;
        const char* condition;
    };
    const Case cases[] = {
        {line("MT", "A", "G", "CLNSIG=Pathogenic"), 26, "", "—"},
        {line("chrM", "A", "G", "CLNSIG=Pathogenic"), 26, "", "—"},
        {line("chrMT", "A", "G", "CLNSIG=Pathogenic"), 26, "", "—"},
        {line("X", "A", "G", "CLNSIG=Pathogenic;CLNDN=not_provided"), 23, "", "—"},
        {line("22", "A", "G", "CLNSIG=Pathogenic;CLNDN=A_b|c|not_specified|not_provided|;GENEINFO=:5|G2"), 22, "5, G2",
         "A b; c"},
        // Invalid bytes are repaired, never kept.
        {line("3", "A", "G", "CLNSIG=Pathogenic;CLNDN=Caf\xE9_disease;GENEINFO=G\xFF:1"), 3, "G\xEF\xBF\xBD",
         "Caf\xEF\xBF\xBD disease"},
    };
    for (const Case& c : cases) {
        const auto entry = ClinVarEntry::parseAny(c.line);
        ASSERT_TRUE(entry) << c.line;
        EXPECT_EQ(entry->chromosome, c.chromosome) << c.line;
        EXPECT_EQ(entry->gene, c.gene) << c.line;
        EXPECT_EQ(entry->condition, c.condition) << c.line;
    }
}

TEST(ClinVarEntry, LinesThatAreNoUsableRecordGiveNone)
{
    const std::string lines[] = {
        "", "##fileformat=VCFv4.1", "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO",
        line("Y", "A", "G", "CLNSIG=Pathogenic"), line("NW_003315947.1", "A", "G", "CLNSIG=Pathogenic"),
        line("1", "AT", "G", "CLNSIG=Pathogenic"), line("1", "A", "G,T", "CLNSIG=Pathogenic"),
        line("1", "A", ".", "CLNSIG=Pathogenic"), line("1", "A", "N", "CLNSIG=Pathogenic"),
        line("1", "A", "G", "CLNDN=x;GENEINFO=G:1;RS=5"), // no CLNSIG
        line("1", "A", "G", "XCLNSIG=Pathogenic"), line("1", "A", "G", "CLNSIG=Pathogenic", "-5"),
        line("1", "A", "G", "CLNSIG=Pathogenic", "12a"),
        // A position of 2^32 would share its key with chromosome 2.
        line("1", "A", "G", "CLNSIG=Pathogenic", "4294967296"),
        "1\t1000\t4242\tA\tG\t.\t.", // seven fields
    };
    for (const std::string& l : lines)
        EXPECT_FALSE(ClinVarEntry::parseAny(l)) << l;
    EXPECT_TRUE(ClinVarEntry::parseAny(line("1", "A", "G", "CLNSIG=Pathogenic", "4294967295")));
}

TEST(ClinVarEntry, CategoriesFollowTheSignificance)
{
    const std::pair<const char*, Category> cases[] = {
        {"Conflicting classifications of pathogenicity", Category::conflicting},
        {"Pathogenic/Likely pathogenic", Category::pathogenic},
        {"Likely pathogenic, low penetrance", Category::pathogenic},
        {"Benign/Likely benign", Category::benign},
        {"Uncertain significance", Category::uncertain},
        {"drug response", Category::drugResponse},
        {"risk factor", Category::riskFactor},
        {"Pathogenic; risk factor", Category::pathogenic},
        {"association", Category::riskFactor},
        {"association not found", Category::other},
        {"association not found; association", Category::riskFactor},
        {"protective", Category::protective},
        {"not provided", Category::other},
        {"Affects", Category::other},
        {"other", Category::other},
        // Names both without "conflicting": pathogenic does not hold, and benign is the first later match.
        {"Pathogenic/Benign", Category::benign},
        {"Benign; drug response", Category::drugResponse},
    };
    for (const auto& [significance, category] : cases)
        EXPECT_EQ(ClinVarCategories::of(significance), category) << significance;

    EXPECT_EQ(ClinVarCategories::fromRaw(0), Category::pathogenic);
    EXPECT_EQ(ClinVarCategories::fromRaw(7), Category::other);
    EXPECT_FALSE(ClinVarCategories::fromRaw(8));
    EXPECT_FALSE(ClinVarCategories::fromRaw(-1));
    int shown = 0;
    for (Category c : ClinVarCategories::all)
        shown += ClinVarCategories::defaultShown(c) ? 1 : 0;
    EXPECT_EQ(shown, 4);
    EXPECT_FALSE(ClinVarCategories::defaultShown(Category::conflicting));
}

TEST(ClinVarEntry, ReviewStars)
{
    const std::pair<const char*, int> cases[] = {
        {"practice_guideline", 4},
        {"reviewed_by_expert_panel", 3},
        {"criteria_provided,_multiple_submitters,_no_conflicts", 2},
        {"criteria_provided,_multiple_submitters", 2},
        {"criteria_provided,_single_submitter", 1},
        {"criteria_provided,_conflicting_classifications", 1},
        {"criteria_provided,_conflicting_interpretations", 1},
        {"no_assertion_criteria_provided", 0},
        {"Practice_guideline", 0},
        {"", 0},
    };
    for (const auto& [status, stars] : cases)
        EXPECT_EQ(ClinVarEntry::stars(status), stars) << status;
}

TEST(ClinVarEntry, TableLinesReadBack)
{
    auto entry = *ClinVarEntry::parseAny(line("X", "C", "T", basicInfo));
    EXPECT_EQ(entry.tsv(), "23\t1000\tC\tT\t4242\t80357\tPathogenic/Likely pathogenic\t"
                           "criteria_provided,_single_submitter\tBRCA1, NBR2\tHereditary cancer");
    EXPECT_EQ(ClinVarEntry::fromTsv(entry.tsv()), entry);

    // A tab inside a field becomes a blank, so that no field shifts the ones after it.
    entry.condition = "a\tb";
    EXPECT_EQ(ClinVarEntry::fromTsv(entry.tsv())->condition, "a b");

    const auto eleven = ClinVarEntry::fromTsv("1\t5\tA\tG\t1\t\tBenign\t\t\t—\textra");
    ASSERT_TRUE(eleven);
    EXPECT_EQ(eleven->condition, "—");
    EXPECT_EQ(eleven->rsID, "");
    const char* refused[] = {
        "1\t5\tA\tG\t1\t2\tBenign\tr\tg", // nine fields
        "1\t\tA\tG\t1\t2\tBenign\tr\tg\tc", "1\tfive\tA\tG\t1\t2\tBenign\tr\tg\tc",
        "\t5\tA\tG\t1\t2\tBenign\tr\tg\tc", "1\t5\t\tG\t1\t2\tBenign\tr\tg\tc",
    };
    for (const char* l : refused)
        EXPECT_FALSE(ClinVarEntry::fromTsv(l)) << l;
}

TEST(ClinVarEntry, SnpediaLinkNamesTheRsNumberAndNothingElse)
{
    ClinVarEntry entry;
    EXPECT_FALSE(entry.snpediaURL());
    entry.rsID = "7412";
    ASSERT_TRUE(entry.snpediaURL());
    EXPECT_EQ(entry.snpediaURL()->host(), QStringLiteral("www.snpedia.com"));
    EXPECT_EQ(entry.snpediaURL()->path(), QStringLiteral("/index.php/rs7412"));
    // Whatever a damaged file holds stays inside the path: no query, no other page.
    entry.rsID = "1?action=edit#x/../y";
    const QUrl url = *entry.snpediaURL();
    EXPECT_FALSE(url.hasQuery());
    EXPECT_FALSE(url.hasFragment());
    EXPECT_EQ(url.path(QUrl::FullyEncoded), QStringLiteral("/index.php/rs1%3Faction%3Dedit%23x%2F..%2Fy"));
}
