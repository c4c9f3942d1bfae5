// The Y variant-set comparison: by SNP name for two result lists, else by normalised position and alleles.

#include "engine/comparison/VariantSetComparison.h"
#include "engine/content/Localization.h"
#include "support/FileSummaries.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using Entry = VariantSetComparison::Entry;

namespace {

DNAFileSummary yFile(const std::filesystem::path& path, std::optional<QString> build = std::nullopt)
{
    DNAFileSummary file = test::fileSummary(path, DNAFileKind::yDNA);
    file.provenance.product = QStringLiteral("Big Y-700");
    file.provenance.referenceBuild = std::move(build);
    return file;
}

const QString plusMinus = QStringLiteral("+ / \u2212");
const QString minusPlus = QStringLiteral("\u2212 / +");

} // namespace

TEST(VariantKey, NormalisesSharedEndsOfPlainAllelesOnly)
{
    struct Case {
        std::int64_t position;
        const char* ref;
        const char* alt;
        std::int64_t wantPosition;
        const char* wantRef;
        const char* wantAlt;
    };
    for (const Case& c : {Case{500, "CAGT", "CGT", 500, "CA", "C"}, Case{10, "AC", "AT", 11, "C", "T"},
                          Case{3, "a", "g", 3, "A", "G"}, Case{7, "ATG", "AG", 7, "AT", "A"},
                          Case{7, "AT", "A", 7, "AT", "A"}, Case{9, "AC", "<DEL>", 9, "AC", "<DEL>"},
                          Case{9, "ACC", "*", 9, "ACC", "*"}, Case{4, "GG", "GG", 4, "G", "G"}}) {
        const ComparisonEngine::VariantKey key(c.position, QString::fromLatin1(c.ref), QString::fromLatin1(c.alt));
        EXPECT_EQ(key.position, c.wantPosition) << c.ref << ">" << c.alt;
        EXPECT_EQ(key.reference, QString::fromLatin1(c.wantRef)) << c.ref << ">" << c.alt;
        EXPECT_EQ(key.alternative, QString::fromLatin1(c.wantAlt)) << c.ref << ">" << c.alt;
    }
}

TEST(CompareVariants, TwoNameListsCountOnlySNPsTestedInBothAsDifferences)
{
    test::TempDir dir;
    // M269 and L21 place a man on the backbone; L21/S145 counts as two names.
    test::writeFile(dir / "A_named_variants.csv", "Name,Result\nM269,Positive\nL21/S145,+\nP312,Negative\n"
                                                  "Z290,negative\nONLYA1,Positive\n");
    test::writeFile(dir / "B_named_variants.csv", "Name,Result\nM269,Positive\nL21,Negative\nP312,Positive\n"
                                                  "Z290,-\nONLYB1,pos\nONLYB2,Positive\n");
    std::vector<double> progress;
    const VariantSetComparison result =
        ComparisonEngine::compareVariants(yFile(dir / "A_named_variants.csv"), yFile(dir / "B_named_variants.csv"),
                                          [&](double f) { progress.push_back(f); });

    EXPECT_TRUE(result.byName);
    EXPECT_TRUE(result.sameFileTypes);
    EXPECT_EQ(result.countA, 4); // M269, L21, S145, ONLYA1
    EXPECT_EQ(result.countB, 4); // M269, P312, ONLYB1, ONLYB2
    EXPECT_EQ(result.shared, 1);
    EXPECT_EQ(result.onlyA, (std::vector<Entry>{{0, QStringLiteral("L21"), plusMinus}}));
    EXPECT_EQ(result.onlyB, (std::vector<Entry>{{0, QStringLiteral("P312"), minusPlus}}));
    // S145 and ONLYA1 untested in B, ONLYB1 and ONLYB2 untested in A; Z290 negative in both counts nowhere.
    EXPECT_EQ(result.testedOnlyInOne, 4);
    ASSERT_TRUE(result.haplogroupA && result.haplogroupB);
    EXPECT_EQ(result.haplogroupA->treeSource, QStringLiteral("backbone"));
    EXPECT_EQ(progress, (std::vector<double>{0.4, 0.8, 1.0}));
    EXPECT_EQ(result.onlyA.front().id(), QStringLiteral("0|L21|") + plusMinus);
}

TEST(CompareVariants, NameListsWithoutACommonSNPShowNoDifference)
{
    test::TempDir dir;
    test::writeFile(dir / "a_named.csv", "Name,Result\nM269,Positive\nL21,Positive\nP1,Negative\n");
    test::writeFile(dir / "b_named.csv", "Name,Result\nU106,Positive\nP2,Negative\n");
    const auto result = ComparisonEngine::compareVariants(yFile(dir / "a_named.csv"), yFile(dir / "b_named.csv"), {});
    EXPECT_EQ(result.shared, 0);
    EXPECT_TRUE(result.onlyA.empty());
    EXPECT_TRUE(result.onlyB.empty());
    EXPECT_EQ(result.testedOnlyInOne, 3);
}

TEST(CompareVariants, AVCFIsComparedByPositionWithATableOfVariants)
{
    test::TempDir dir;
    test::writeFile(dir / "person.vcf",
                    "##fileformat=VCFv4.2\n"
                    "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n"
                    "chrY\t100\t.\tA\tG\t50\tPASS\t.\tGT\t1\n" // derived, shared with the table
                    "chrY\t200\t.\tC\tT\t50\tPASS\t.\tGT\t0/1\n" // heterozygous: no variant on Y
                    "chrY\t300\t.\tG\tA\t50\tLowQual\t.\tGT\t1\n" // filtered
                    "chrY\t400\t.\tT\tC\t50\tPASS\t.\tGT\t.\n" // no call
                    "chrY\t500\t.\tATG\tAG\t50\tPASS\t.\tGT\t1/1\n" // the table's AT>A, written longer
                    "chrY\t600\t.\tC\tG\t50\tPASS\t.\tGT\t0\n" // reference
                    "chrY\t700\t.\tC\tA,T\t50\tPASS\t.\tGT\t2\n" // second ALT, only in the VCF
                    "chr1\t100\t.\tA\tG\t50\tPASS\t.\tGT\t1/1\n"); // not chromosome Y
    test::writeFile(dir / "named_variants.csv", "SNP_Name,Position,Ancestral,Derived,Result\n"
                                                "M269,100,a,g,Positive\n"
                                                "L21,500,AT,A,Positive\n"
                                                "P312,800,C,T,Positive\n"
                                                "BAD,x12,C,T,Positive\n"
                                                "ZERO,0,C,T,Positive\n"
                                                "NOALT,900,C,,Positive\n");
    std::vector<double> progress;
    const VariantSetComparison result = ComparisonEngine::compareVariants(
        yFile(dir / "person.vcf"), yFile(dir / "named_variants.csv"), [&](double f) { progress.push_back(f); });

    EXPECT_FALSE(result.byName);
    EXPECT_FALSE(result.sameFileTypes);
    EXPECT_EQ(result.countA, 3);
    EXPECT_EQ(result.countB, 3);
    EXPECT_EQ(result.shared, 2);
    EXPECT_EQ(result.onlyA, (std::vector<Entry>{{700, std::nullopt, QStringLiteral("T")}}));
    EXPECT_EQ(result.onlyB, (std::vector<Entry>{{800, QStringLiteral("P312"), QStringLiteral("T")}}));
    EXPECT_EQ(result.testedOnlyInOne, 0);
    EXPECT_FALSE(result.haplogroupA);
    EXPECT_TRUE(result.haplogroupB);
    EXPECT_EQ(progress, (std::vector<double>{0.45, 0.9, 1.0}));
}

TEST(CompareVariants, OnlyListsAreSortedByPositionThenAllele)
{
    test::TempDir dir;
    test::writeFile(dir / "a.csv", "position,derived,ref\n30,G,A\n10,T,C\n30,C,A\n");
    test::writeFile(dir / "b.csv", "position,derived,ref\n");
    const auto result = ComparisonEngine::compareVariants(yFile(dir / "a.csv"), yFile(dir / "b.csv"), {});
    EXPECT_EQ(result.onlyA, (std::vector<Entry>{{10, std::nullopt, QStringLiteral("T")},
                                                {30, std::nullopt, QStringLiteral("C")},
                                                {30, std::nullopt, QStringLiteral("G")}}));
    EXPECT_TRUE(result.sameFileTypes);
}

TEST(CompareVariants, PositionsOfDifferentBuildsAreRefusedBeforeAnythingIsRead)
{
    Localization::shared().setLanguage(AppLanguage::en);
    test::TempDir dir;
    const QString failure = test::failureOf([&] {
        ComparisonEngine::compareVariants(yFile(dir / "missing-a.vcf", QStringLiteral("GRCh37")),
                                          yFile(dir / "missing-b.vcf", QStringLiteral("hg38")), {});
    });
    EXPECT_EQ(failure, QStringLiteral("Ungültiges Dateiformat: ") + t("compare.variantBuildMismatch"));
    EXPECT_TRUE(failure.contains(QStringLiteral("different reference builds")));

    // A file without a recognised build is compared with either.
    test::writeFile(dir / "a.csv", "position,derived,ancestral\n10,T,C\n");
    const auto result =
        ComparisonEngine::compareVariants(yFile(dir / "a.csv", QStringLiteral("GRCh37")), yFile(dir / "a.csv"), {});
    EXPECT_EQ(result.shared, 1);
}

TEST(CompareVariants, AMissingFileIsAnErrorNotAnEmptyResult)
{
    test::TempDir dir;
    test::writeFile(dir / "a.csv", "position,derived,ancestral\n10,T,C\n");
    EXPECT_NE(
        test::failureOf([&] { ComparisonEngine::compareVariants(yFile(dir / "a.csv"), yFile(dir / "gone.vcf"), {}); }),
        QStringLiteral("(nothing)"));
}
