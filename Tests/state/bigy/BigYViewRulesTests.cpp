#include "engine/bigy/BigYExplainer.h"
#include "engine/content/Localization.h"
#include "state/bigy/BigYViewRules.h"
#include "state/bigy/MatchListRules.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

MatchRow matchRow(std::map<QString, QString> fields)
{
    MatchRow row;
    row.fields = std::move(fields);
    return row;
}

} // namespace

TEST(BigYViewRules, BirthYearAsTyped)
{
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> cases{
        {QStringLiteral("  1948  "), 1948},
        {QStringLiteral("+1948"), 1948},
        {QStringLiteral("\t1948\u00A0"), 1948}, // a no-break space is a space too
        {QStringLiteral("-20"), -20},
        {QString(), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("19 48"), std::nullopt},
        {QStringLiteral("1948a"), std::nullopt},
        {QStringLiteral("1948\n"), std::nullopt}, // a line break is not trimmed
        {QStringLiteral("\u0661\u0669\u0664\u0668"), std::nullopt}, // other digits are no year
        {QStringLiteral("99999999999999999999"), std::nullopt},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(BigYViewRules::birthYear(typed), expected) << typed.toStdString();
    EXPECT_EQ(BigYViewRules::explainerBirthYear(QStringLiteral("1948")), 1948);
    EXPECT_EQ(BigYViewRules::explainerBirthYear(QStringLiteral("5000000000")), std::nullopt);
}

TEST(BigYViewRules, FiguresFollowWhatTheReportHolds)
{
    BigYReport report;
    report.chrYReads = 250;
    report.totalMappedReads = 0;
    report.vcfSites = 0;
    const auto labels = [](const std::vector<BigYViewRules::Figure>& figures) {
        std::vector<std::string> out;
        for (const auto& figure : figures)
            out.push_back(figure.labelKey);
        return out;
    };
    // Without a VCF file the three VCF figures are absent, whatever their counts.
    EXPECT_EQ(labels(BigYViewRules::figures(report, QStringLiteral("en"))), std::vector<std::string>{"bigy.reads"});
    EXPECT_EQ(BigYViewRules::figures(report, QStringLiteral("en")).front().value, QStringLiteral("250"));

    report.files.vcf = "/data/calls.vcf";
    report.callableBases = 15'234'567;
    report.regionCount = 1234;
    report.vcfSites = 12'000;
    report.vcfPass = 9'500;
    report.medianDepthDerived = 31;
    report.totalMappedReads = 1'000;
    const auto figures = BigYViewRules::figures(report, QStringLiteral("de"));
    EXPECT_EQ(labels(figures), (std::vector<std::string>{"bigy.callable", "bigy.regions", "bigy.vcfPass",
                                                         "bigy.derivedPass", "bigy.het", "bigy.depth", "bigy.reads"}));
    // The length as the explanation beside it writes it: the decimal mark of the language.
    EXPECT_EQ(figures[0].value, QStringLiteral("15,23 Mb"));
    EXPECT_EQ(figures[1].value, QStringLiteral("1.234"));
    EXPECT_EQ(figures[2].value, QStringLiteral("9.500 / 12.000"));
    EXPECT_EQ(figures[3].value, QStringLiteral("0"));
    EXPECT_STREQ(figures[4].helpKey, "bigy.het.help");
    EXPECT_EQ(figures[5].value, QStringLiteral("31\u00D7"));
    EXPECT_EQ(figures[6].value, QStringLiteral("250 (25 %)"));
}

TEST(BigYViewRules, MatchLineListsTheLargestHaplogroupFirst)
{
    BigYReport report;
    EXPECT_EQ(BigYViewRules::matchesInfo(report, QStringLiteral("%d: %@")), std::nullopt);
    report.matchCount = 8;
    report.matchHaplogroups = {
        {QStringLiteral("R-L21"), 1}, {QStringLiteral("R-M269"), 5}, {QStringLiteral("I-M253"), 2}};
    EXPECT_EQ(BigYViewRules::matchesInfo(report, QStringLiteral("%d: %@")),
              QStringLiteral("8: R-M269 (5), I-M253 (2), R-L21 (1)"));
}

TEST(BigYViewRules, LongFiltersAreCut)
{
    EXPECT_EQ(BigYViewRules::filterCell(QStringLiteral("PASS")), QStringLiteral("PASS"));
    EXPECT_EQ(BigYViewRules::filterCell(QStringLiteral("123456789012")), QStringLiteral("123456789012"));
    EXPECT_EQ(BigYViewRules::filterCell(QStringLiteral("1234567890123")), QStringLiteral("123456789012\u2026"));
}

TEST(BigYViewRules, ACheckRowShowsWhatTheCheckKnowsAndDashesForTheRest)
{
    using BigYViewRules::CheckCells;
    using BigYViewRules::RegionMark;
    const QString dash = QStringLiteral("\u2013");
    VariantCheck bare;
    bare.position = 2'781'480;
    bare.ancestral = QStringLiteral("C");
    bare.derived = QStringLiteral("T");
    EXPECT_EQ(BigYViewRules::checkCells(bare, QStringLiteral("de")),
              (CheckCells{dash, QStringLiteral("2.781.480"), QStringLiteral("C\u2192T"), RegionMark::unknown, dash,
                          dash, dash, dash}));

    VariantCheck called = bare;
    called.name = QStringLiteral("M269");
    called.inRegions = false;
    VCFSite site;
    site.genotype = "1";
    site.quality = 62.5;
    site.depth = 17;
    site.filter = "LowQual;LowDepth";
    called.site = site;
    EXPECT_EQ(BigYViewRules::checkCells(called, QStringLiteral("en")),
              (CheckCells{QStringLiteral("M269"), QStringLiteral("2,781,480"), QStringLiteral("C\u2192T"),
                          RegionMark::outside, QStringLiteral("1"), QStringLiteral("17"), QStringLiteral("62"),
                          QStringLiteral("LowQual;LowD\u2026")}));

    // A negative depth in the file and a site without QUAL show dashes; a check inside the regions says so.
    called.inRegions = true;
    called.site->depth = -5;
    called.site->quality.reset();
    const CheckCells cells = BigYViewRules::checkCells(called, QStringLiteral("en"));
    EXPECT_EQ(cells.region, RegionMark::inside);
    EXPECT_EQ(cells.depth, dash);
    EXPECT_EQ(cells.quality, dash);
}

TEST(BigYViewRules, AFolderMixesKitsOnlyWithTwoKitNumbersOfOnePerson)
{
    const auto file = [](const char* owner, DNAFileKind kind, std::optional<QString> kit) {
        DNAFileSummary summary;
        summary.owner = QString::fromLatin1(owner);
        summary.kind = kind;
        summary.provenance.kitNumber = std::move(kit);
        return summary;
    };
    const DNAFileSummary selected = file("Lukas", DNAFileKind::yDNA, std::nullopt);
    const std::vector<DNAFileSummary> oneKit{selected, file("Lukas", DNAFileKind::regions, QStringLiteral("B1")),
                                             file("Viktor", DNAFileKind::yDNA, QStringLiteral("B2")),
                                             file("Lukas", DNAFileKind::autosomal, QStringLiteral("B3"))};
    EXPECT_FALSE(BigYViewRules::mixesKits(selected, oneKit));
    std::vector<DNAFileSummary> twoKits = oneKit;
    twoKits.push_back(file("Lukas", DNAFileKind::yDNA, QStringLiteral("B4")));
    EXPECT_TRUE(BigYViewRules::mixesKits(selected, twoKits));
}

TEST(MatchListRules, TheSNPClockDatesAtTheRateOfTheOwnBEDRegion)
{
    const QString pattern = QStringLiteral("%d SNPs, %d years (%d-%d) at %.0f %@");
    const MatchRow four = matchRow({{QStringLiteral("non_matching_known_snps"), QStringLiteral("A1, A2, A3, A4")}});
    // 1 / (15,000,000 x 8.21e-10) is about 81.2 years per SNP.
    const auto bed = MatchListRules::snpClockLine(four, 15'000'000, pattern, QStringLiteral("(BED %@ Mb)"),
                                                  QStringLiteral("(usual)"));
    ASSERT_TRUE(bed);
    EXPECT_TRUE(bed->startsWith(QStringLiteral("4 SNPs, 162 years"))) << bed->toStdString();
    EXPECT_TRUE(bed->endsWith(QStringLiteral("at 81 (BED 15.00 Mb)"))) << bed->toStdString();

    const auto noBed = MatchListRules::snpClockLine(four, std::nullopt, pattern, QStringLiteral("(BED %@ Mb)"),
                                                    QStringLiteral("(usual)"));
    ASSERT_TRUE(noBed);
    EXPECT_TRUE(noBed->endsWith(QStringLiteral("at 83 (usual)"))) << noBed->toStdString();
    // A tiny region keeps the usual rate but still names the BED.
    const auto tiny = MatchListRules::snpClockLine(four, 1'000'000, pattern, QStringLiteral("(BED %@ Mb)"), {});
    EXPECT_TRUE(tiny && tiny->endsWith(QStringLiteral("at 83 (BED 1.00 Mb)")));

    // The length reads as the Big Y window and its report write it, in every language.
    for (const AppLanguage language : {AppLanguage::de, AppLanguage::en, AppLanguage::fr, AppLanguage::nl}) {
        Localization::shared().setLanguage(language);
        const auto line = MatchListRules::snpClockLine(four, 15'043'000, t("matches.snpClock"),
                                                       t("matches.snpClock.bed"), t("matches.snpClock.noBed"));
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->contains(BigYExplainer::callableMillions(15'043'000, language) + QStringLiteral(" Mb")))
            << line->toStdString();
    }
    Localization::shared().setLanguage(AppLanguage::en);

    // No differences, or a list that does not say: no age at all rather than "very close".
    const MatchRow none = matchRow({{QStringLiteral("non_matching_known_snps"), QString()}});
    const MatchRow unsaid = matchRow({{QStringLiteral("full_name"), QStringLiteral("X")}});
    EXPECT_EQ(MatchListRules::snpClockLine(none, 15'000'000, pattern, {}, {}), std::nullopt);
    EXPECT_EQ(MatchListRules::snpClockLine(unsaid, 15'000'000, pattern, {}, {}), std::nullopt);
}

TEST(MatchListRules, TheCommonBranchNeedsTheMatchOnTheTreeAndAnAge)
{
    // Filler branches give the document the size of a real tree's check.
    QString fillers;
    for (int i = 0; i < 100; ++i)
        fillers += QStringLiteral(",{\"id\":\"F%1\",\"snps\":\"FILL%1\"}").arg(i);
    const YTree tree = YTree::yfull(
        (QStringLiteral("{\"id\":\"R\",\"snps\":\"M207\",\"children\":[{\"id\":\"R-M269\",\"snps\":\"M269\","
                        "\"formed\":6400,\"formedlowage\":6000,\"formedhighage\":6800,\"tmrca\":6100,"
                        "\"tmrcalowage\":5800,\"tmrcahighage\":6400,\"children\":[{\"id\":\"R-L21\",\"snps\":"
                        "\"L21\"},{\"id\":\"R-S21\",\"snps\":\"U106\"}]}")
         + fillers + QStringLiteral("]}"))
            .toUtf8());
    const std::ptrdiff_t own = *tree.node(QStringLiteral("R-L21"));
    const QString pattern = QStringLiteral("%@ %d (%d-%d)");
    const auto line = [&](const char* haplogroup) {
        return MatchListRules::commonBranchLine(
            tree, own, matchRow({{QStringLiteral("haplogroup"), QString::fromLatin1(haplogroup)}}), pattern);
    };
    EXPECT_EQ(line("R-S21"), QStringLiteral("R-M269 6100 (5800-6400)"));
    EXPECT_EQ(line("R-U106"), QStringLiteral("R-M269 6100 (5800-6400)")) << "found by the SNP after the dash";
    EXPECT_EQ(line("R-Z9999"), std::nullopt);
    EXPECT_EQ(line(""), std::nullopt);
    EXPECT_EQ(line("R"), std::nullopt) << "the root has no age";
    EXPECT_EQ(MatchListRules::tileLabel(QStringLiteral("Match_Date")), QStringLiteral("Match Date"));
}
