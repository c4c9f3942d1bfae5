// What the Y result view and the Y-STR views show, without a window.

#include "state/detail/DetailRules.h"
#include "state/haplogroups/YResultRules.h"
#include "state/haplogroups/YSTRRules.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

YHaplogroupResult placement(const QString& source, std::optional<YAge> formed = {}, std::optional<YAge> tmrca = {})
{
    YHaplogroupResult result;
    result.haplogroup = QStringLiteral("R-L21");
    result.treeSource = source;
    result.path = {{0, QStringLiteral("R"), 0, 3},
                   {1, QStringLiteral("R-M269"), 2, 5},
                   {2, QStringLiteral("R-P312"), 0, 4},
                   {3, QStringLiteral("R-L21"), 1, 4}};
    result.matchedSNPs = 3;
    result.derivedCount = 7;
    result.formed = formed;
    result.tmrca = tmrca;
    return result;
}

YSTRComparisonEntry entry(std::optional<QString> name, std::optional<QString> kit, std::int64_t compared,
                          std::int64_t distance)
{
    YSTRComparisonEntry e;
    e.profile.name = std::move(name);
    e.profile.kit = std::move(kit);
    e.compared = compared;
    e.distance = distance;
    return e;
}

} // namespace

TEST(YResultRules, TheYFullLineageListsOnlyConfirmedBranchesAndOtherTreesEveryStep)
{
    const QStringList confirmed{QStringLiteral("R-M269"), QStringLiteral("R-L21")};
    const QStringList every{QStringLiteral("R"), QStringLiteral("R-M269"), QStringLiteral("R-P312"),
                            QStringLiteral("R-L21")};
    EXPECT_EQ(placement(QStringLiteral("YFull")).lineage(), confirmed);
    EXPECT_STREQ(YResultRules::sourceKey(placement(QStringLiteral("YFull"))), "hg.y.sourceYFull");
    // Only the exact name of the YFull tree counts as YFull.
    for (const char* source : {"backbone", "yfull", "FTDNA", ""}) {
        const YHaplogroupResult result = placement(QString::fromLatin1(source));
        EXPECT_EQ(result.lineage(), every) << source;
        EXPECT_STREQ(YResultRules::sourceKey(result), "hg.y.sourceBackbone") << source;
        EXPECT_FALSE(result.isOnYFullTree()) << source;
    }
}

TEST(YResultRules, TheAgeLineFillsTheFormationTwiceWithoutACommonAncestorAge)
{
    const QString pattern = QStringLiteral("%@ formed %d (%d–%d); TMRCA %d (%d–%d)");
    EXPECT_EQ(YResultRules::agesLine(placement(QStringLiteral("YFull"), YAge{4500, 4100, 4900}), pattern),
              QStringLiteral("R-L21 formed 4500 (4100–4900); TMRCA 4500 (4100–4900)"));
    EXPECT_EQ(YResultRules::agesLine(placement(QStringLiteral("YFull"), YAge{4500, 4100, 4900}, YAge{4400, 4000, 4800}),
                                     pattern),
              QStringLiteral("R-L21 formed 4500 (4100–4900); TMRCA 4400 (4000–4800)"));
    EXPECT_EQ(YResultRules::agesLine(placement(QStringLiteral("YFull"), std::nullopt, YAge{4400, 4000, 4800}), pattern),
              std::nullopt);
    EXPECT_EQ(YResultRules::matchedLine(placement(QStringLiteral("YFull")), QStringLiteral("%d of %d")),
              QStringLiteral("3 of 7"));
}

TEST(YSTRRules, TitlesRatingsChipsAndTheShownEntries)
{
    const QString fallback = QStringLiteral("Result");
    EXPECT_EQ(YSTRRules::entryTitle(entry(QStringLiteral("Jan"), QStringLiteral("B7"), 37, 0), fallback),
              QStringLiteral("Jan"));
    EXPECT_EQ(YSTRRules::entryTitle(entry(std::nullopt, QStringLiteral("B7"), 37, 0), fallback), QStringLiteral("B7"));
    EXPECT_EQ(YSTRRules::entryTitle(entry(std::nullopt, std::nullopt, 37, 0), fallback), fallback);

    EXPECT_TRUE(YSTRRules::isRelated(entry({}, {}, 37, 4)));
    EXPECT_FALSE(YSTRRules::isRelated(entry({}, {}, 37, 5)));
    EXPECT_FALSE(YSTRRules::isRelated(entry({}, {}, 11, 0))); // too few markers, whatever the distance

    EXPECT_EQ(YSTRRules::differenceText({QStringLiteral("DYS439"), QStringLiteral("12"), QStringLiteral("13"), 1}),
              QStringLiteral("DYS439: 12 → 13 (1)"));

    YSTRComparison comparison;
    for (int i = 0; i < 60; ++i)
        comparison.entries.push_back(entry(QString::number(i), {}, 37, i));
    const auto shown = YSTRRules::shown(comparison);
    ASSERT_EQ(shown.size(), 50u);
    EXPECT_EQ(shown.front().profile.name, QStringLiteral("0"));
    EXPECT_EQ(shown.back().profile.name, QStringLiteral("49"));
    comparison.entries.resize(3);
    EXPECT_EQ(YSTRRules::shown(comparison).size(), 3u);

    std::vector<YSTRProfile> profiles(3);
    profiles[0].markers.resize(37);
    EXPECT_EQ(YSTRRules::countLine(profiles, QStringLiteral("%d markers · %d person(s)")),
              QStringLiteral("37 markers · 3 person(s)"));
}

TEST(DetailRules, MtSequencesYSNPListsYSTRTablesChipDataAndGenomesGetTheirCards)
{
    struct Case {
        const char* name;
        DNAFileKind kind;
        const char* product;
        DetailRules::FileCards cards;
    };
    // Every Y-DNA or region file may be part of a Big Y download; the card decides from the folder.
    const Case cases[] = {
        {"Anna_mtDNA.fasta", DNAFileKind::mitochondrial, "", {.mtHaplogroup = true}},
        {"BigY_Named_Variants.csv", DNAFileKind::yDNA, "Big Y-700", {.yHaplogroup = true, .bigYDataset = true}},
        {"snp_results.tsv", DNAFileKind::yDNA, "", {.yHaplogroup = true, .bigYDataset = true}},
        {"kit.csv", DNAFileKind::yDNA, "Y-STR", {.ystr = true, .bigYDataset = true}},
        {"Y-STR_results.txt", DNAFileKind::yDNA, "", {.ystr = true, .bigYDataset = true}},
        {"BigY_matches.csv", DNAFileKind::yDNA, "Big Y-700", {.bigYDataset = true}},
        {"named_variants.vcf", DNAFileKind::yDNA, "", {.bigYDataset = true}},
        {"Lukas_regions.bed", DNAFileKind::regions, "", {.bigYDataset = true}},
        {"named_variants.csv", DNAFileKind::autosomal, "", {.chipHaplogroups = true, .ancestry = true}},
        {"genome_Anna.txt", DNAFileKind::autosomal, "", {.chipHaplogroups = true, .ancestry = true}},
        {"AncestryDNA.TSV", DNAFileKind::autosomal, "", {.chipHaplogroups = true, .ancestry = true}},
        {"genome_Anna.vcf", DNAFileKind::autosomal, "", {}},
        {"genome_Anna.VCF", DNAFileKind::autosomal, "", {}},
        {"Anna_mtDNA.txt", DNAFileKind::mitochondrial, "", {}},
    };
    for (const Case& c : cases) {
        DNAFileSummary file;
        file.url = std::filesystem::path("/data/Paul") / c.name;
        file.name = QString::fromLatin1(c.name);
        file.kind = c.kind;
        if (*c.product)
            file.provenance.product = QString::fromLatin1(c.product);
        EXPECT_EQ(DetailRules::fileCards(file), c.cards) << c.name;
    }
}
