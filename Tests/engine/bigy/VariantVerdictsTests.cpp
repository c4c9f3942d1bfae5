#include "engine/bigy/VariantVerdicts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::BigYDatasetChecker;

namespace {

VCFSite site(const char* genotype, const char* filter, std::optional<std::int64_t> depth, const char* alt = "A",
             const char* ref = "G")
{
    VCFSite s;
    s.chromosome = "Y";
    s.position = 100;
    s.ref = ref;
    s.alt = {alt};
    s.genotype = genotype;
    s.filter = filter;
    s.depth = depth;
    return s;
}

/// Regions that cover position 100 when covered, else only position 5000.
IntervalSet regions(bool covered)
{
    const test::TempDir dir;
    test::writeFile(dir / "r.bed", covered ? "chrY\t50\t150\n" : "chrY\t4999\t5000\n");
    return IntervalSet::loadBED(dir / "r.bed");
}

} // namespace

TEST(VariantVerdicts, RawValuesRoundTripAndRefuseOthers)
{
    EXPECT_EQ(verdictFromRaw(4), Verdict::contradicted);
    EXPECT_FALSE(verdictFromRaw(6));
    EXPECT_FALSE(verdictFromRaw(-1));
    EXPECT_EQ(readCautionFromRaw(QStringLiteral("mixedReads")), ReadCaution::mixedReads);
    EXPECT_FALSE(readCautionFromRaw(QStringLiteral("mixedreads")));
    EXPECT_EQ(BigYReport::count({}, Verdict::weak), 0);
}

TEST(VariantVerdicts, VerdictByCallFilterDepthAndRegions)
{
    struct Case {
        const char* what;
        std::optional<VCFSite> site;
        bool hasVCF;
        std::optional<bool> covered; // absent: no BED
        const char* derived;
        Verdict verdict;
    };
    const Case cases[] = {
        {"no VCF", std::nullopt, false, std::nullopt, "A", Verdict::unchecked},
        {"no VCF, outside", std::nullopt, false, false, "A", Verdict::outsideRegions},
        {"no record", std::nullopt, true, true, "A", Verdict::notInVCF},
        {"no record, outside", std::nullopt, true, false, "A", Verdict::outsideRegions},
        {"reference call", site("0/0", "PASS", 30), true, true, "A", Verdict::contradicted},
        {"reference call outside", site("0/0", "PASS", 30), true, false, "A", Verdict::contradicted},
        {"reference call not PASS", site("0/0", "LowQual", 30), true, true, "A", Verdict::weak},
        {"derived, 10 reads", site("1/1", "PASS", 10), true, true, "A", Verdict::confirmed},
        {"haploid derived, no BED", site("1", "PASS", 10), true, std::nullopt, "A", Verdict::confirmed},
        {"derived, 9 reads", site("1/1", "PASS", 9), true, true, "A", Verdict::weak},
        {"derived, no depth", site("1/1", "PASS", std::nullopt), true, true, "A", Verdict::weak},
        {"derived outside", site("1/1", "PASS", 40), true, false, "A", Verdict::outsideRegions},
        {"lower-case listed allele", site("1/1", "PASS", 40), true, true, "a", Verdict::confirmed},
        {"another alternative", site("1/1", "PASS", 40, "G", "C"), true, true, "T", Verdict::weak},
        {"no listed allele", site("1/1", "PASS", 40, "G", "C"), true, true, "", Verdict::confirmed},
        {"heterozygous", site("0/1", "PASS", 40), true, true, "A", Verdict::weak},
        {"no call", site("./.", "PASS", 40), true, true, "A", Verdict::weak},
        {"hostile negative depth", site("1/1", "PASS", -50), true, true, "A", Verdict::weak},
        // The Y reference carries many derived alleles: a PASS call of allele 0 then confirms the variant.
        {"derived is reference", site("0/0", "PASS", 30, "G", "A"), true, true, "A", Verdict::confirmed},
        {"derived is reference, ancestral called", site("1", "PASS", 30, "G", "A"), true, true, "A",
         Verdict::contradicted},
    };
    for (const Case& c : cases) {
        std::map<std::int64_t, VCFSite> sites;
        if (c.site)
            sites[100] = *c.site;
        const IntervalSet bed = regions(c.covered.value_or(true));
        VerdictContext context;
        context.regions = c.covered ? &bed : nullptr;
        context.sites = &sites;
        context.hasVCF = c.hasVCF;
        const VariantCheck check =
            checkVariant(context, std::nullopt, 100, QStringLiteral("G"), QString::fromLatin1(c.derived), std::nullopt);
        EXPECT_EQ(check.verdict, c.verdict) << c.what;
        EXPECT_EQ(check.inRegions, c.covered) << c.what;
        EXPECT_TRUE(check.verdict == Verdict::confirmed || !check.caution) << c.what;
    }
}

TEST(VariantVerdicts, CautionsInOrderAndNoneAtTheirBounds)
{
    struct Case {
        const char* what;
        std::optional<double> mq;
        std::optional<std::int64_t> mq0;
        std::int64_t depth;
        std::vector<std::int64_t> ad;
        std::optional<std::int64_t> median;
        std::optional<ReadCaution> caution;
    };
    const Case cases[] = {
        {"low MQ", 29.9, std::nullopt, 50, {}, 20, ReadCaution::lowMappingQuality},
        {"MQ at bound, many MQ0", 30.0, 6, 50, {}, 20, ReadCaution::manyUnmappable},
        {"MQ0 a tenth", 30.0, 5, 50, {}, 20, std::nullopt},
        {"AD 2 of 20", std::nullopt, std::nullopt, 20, {2, 18}, 20, std::nullopt},
        {"AD 3 of 20", std::nullopt, std::nullopt, 20, {3, 17}, 20, ReadCaution::mixedReads},
        {"AD sum 9", std::nullopt, std::nullopt, 9, {1, 8}, std::nullopt, std::nullopt},
        {"one AD entry", std::nullopt, std::nullopt, 20, {20}, std::nullopt, std::nullopt},
        {"MQ0 before AD", std::nullopt, 6, 50, {10, 40}, 20, ReadCaution::manyUnmappable},
        {"excess depth", std::nullopt, std::nullopt, 51, {}, 20, ReadCaution::excessDepth},
        {"depth at bound", std::nullopt, std::nullopt, 50, {}, 20, std::nullopt},
        {"small median", std::nullopt, std::nullopt, 500, {}, 9, std::nullopt},
        {"no median", std::nullopt, std::nullopt, 500, {}, std::nullopt, std::nullopt},
        {"AD beyond 64 bits", std::nullopt, std::nullopt, 20, {INT64_MAX, INT64_MAX}, std::nullopt, std::nullopt},
        {"huge median", std::nullopt, std::nullopt, INT64_MAX, {}, INT64_MAX, std::nullopt},
    };
    for (const Case& c : cases) {
        VCFSite s = site("1", "PASS", c.depth);
        s.mappingQuality = c.mq;
        s.mappingQualityZero = c.mq0;
        s.alleleDepths = c.ad;
        EXPECT_EQ(readCaution(s, c.median), c.caution) << c.what;
    }
}

TEST(VariantVerdicts, ReadsAgainstAReferenceDerivedAlleleAreTheAlternativeOnes)
{
    VCFSite s = site("0", "PASS", 30, "G", "A");
    s.alleleDepths = {27, 3};
    EXPECT_EQ(supportingReads(s, true), (std::pair<std::int64_t, std::int64_t>{27, 30}));
    EXPECT_EQ(supportingReads(s, false), (std::pair<std::int64_t, std::int64_t>{3, 30}));
    EXPECT_FALSE(readCaution(s, 20, true));
    s.alleleDepths = {17, 3 + 10};
    EXPECT_EQ(readCaution(s, 20, true), ReadCaution::mixedReads);
}
