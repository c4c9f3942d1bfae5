#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/SNPClock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

constexpr double callersRate(std::int64_t callableBases)
{
    return 1.0 / (double(callableBases) * 8.21e-10);
}

DNAFileSummary summary(const std::filesystem::path& url, const char* owner, DNAFileKind kind,
                       std::optional<const char*> kit = std::nullopt)
{
    DNAFileSummary file;
    file.url = file.id = url;
    file.name = QString::fromStdString(url.filename().string());
    file.owner = QString::fromLatin1(owner);
    file.kind = kind;
    if (kit)
        file.provenance.kitNumber = QString::fromLatin1(*kit);
    return file;
}

} // namespace

TEST(SNPClock, NormalQuantileAndPoissonInterval)
{
    EXPECT_NEAR(SNPClock::normalQuantile(0.025), -1.959963986120195, 1e-15);
    EXPECT_NEAR(SNPClock::normalQuantile(0.975), 1.959963986120195, 1e-15);
    EXPECT_NEAR(SNPClock::normalQuantile(0.5), 0.0, 1e-15);
    // Both tails against known quantiles (the approximation is good to about 1e-9).
    EXPECT_NEAR(SNPClock::normalQuantile(0.001), -3.090232306, 1e-6);
    EXPECT_NEAR(SNPClock::normalQuantile(0.999), 3.090232306, 1e-6);

    struct Case {
        std::int64_t k;
        double low;
        double high;
    };
    for (const Case& c : {Case{0, 0, 3.668}, Case{1, 0.013, 5.564}, Case{10, 4.787, 18.391}, Case{-2, 0, 0}}) {
        const auto [low, high] = SNPClock::poissonInterval(c.k);
        EXPECT_NEAR(low, c.low, 5e-4) << c.k;
        EXPECT_NEAR(high, c.high, 5e-4) << c.k;
    }
}

TEST(SNPClock, PairwiseAges)
{
    struct Case {
        std::int64_t differences;
        double rate;
        YAge expected;
    };
    const Case cases[] = {
        {5, 83, {208, 67, 484}},   {0, 83, {0, 0, 152}},
        {10, 83, {415, 199, 763}}, {10, callersRate(15'000'000), {406, 194, 747}},
        {-1, 83, {-42, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SNPClock::pairwise(c.differences, c.rate), c.expected) << c.differences;
    EXPECT_NEAR(callersRate(15'000'000), 81.2, 0.05);
    // Far beyond any count of SNPs the age saturates instead of overflowing.
    EXPECT_EQ(SNPClock::pairwise(1, 1e300).years, std::numeric_limits<std::int64_t>::max());
}

TEST(SNPClock, CallableLengthCountsMergedChromosomeYIntervalsOnly)
{
    test::TempDir dir;
    test::writeFile(dir / "regions.bed", "track name=x\n# comment\nbrowser position chrY\n"
                                         "chrY\t100\t200\n"
                                         "chrY\t150\t260\n" // overlaps: merged
                                         "Y\t260\t300\n" // touches: merged
                                         "chry 1000 1010\n"
                                         "chr1\t0\t1000000\n" // another chromosome: not counted
                                         "chrY\t500\t400\n" // end before start: skipped
                                         "chrY\tx\t10\n"
                                         "chrY\t0\t99999999999999999\n"); // no position: skipped
    EXPECT_EQ(SNPClock::callableYBases(dir / "regions.bed"), 200 + 10);
}

TEST(SNPClock, CompanionsAreThoseOfTheSameOwnerAndKit)
{
    const std::filesystem::path data = "/data";
    const auto vcf = summary(data / "Paul/bigy/kit.vcf", "Paul", DNAFileKind::yDNA, "B100");
    std::vector<DNAFileSummary> files{
        vcf,
        summary(data / "Paul/bigy/BigY_Named_Variants.CSV", "Paul", DNAFileKind::yDNA, "B100"),
        summary(data / "Paul/bigy/named_variants.txt", "Paul", DNAFileKind::yDNA, "B100"),
        summary(data / "Paul/bigy/A_named_variants.csv", "Paul", DNAFileKind::yDNA, "B200"), // other kit
        summary(data / "Jan/named_variants.csv", "Jan", DNAFileKind::yDNA, "B100"), // other person
    };
    EXPECT_EQ(SNPClock::namedVariants(vcf, files), data / "Paul/bigy/BigY_Named_Variants.CSV");

    // Without a kit number of its own, a file belongs to a kit only when its person has just one.
    auto noKit = summary(data / "Paul/bigy/other.vcf", "Paul", DNAFileKind::yDNA);
    files.push_back(noKit);
    EXPECT_FALSE(SNPClock::namedVariants(noKit, files));
    files.erase(files.begin() + 3);
    EXPECT_EQ(SNPClock::namedVariants(noKit, files), data / "Paul/bigy/BigY_Named_Variants.CSV");
}

TEST(SNPClock, CallableLengthPrefersTheOwnFolderThenOneBelowAndNeverAnotherPerson)
{
    test::TempDir dir;
    const auto root = dir.path();
    test::writeFile(root / "Paul/sub/regions.bed", "chrY\t0\t2000000\n");
    test::writeFile(root / "Paul/own.bed", "chrY\t0\t1500000\n");
    test::writeFile(root / "Jan/regions.bed", "chrY\t0\t9000000\n");
    const auto vcf = summary(root / "Paul/kit.vcf", "Paul", DNAFileKind::yDNA, "B1");
    std::vector<DNAFileSummary> files{vcf, summary(root / "Paul/sub/regions.bed", "Paul", DNAFileKind::regions, "B1")};
    EXPECT_EQ(SNPClock::callableLength(vcf, files), 2000000);
    files.push_back(summary(root / "Paul/own.bed", "Paul", DNAFileKind::regions, "B1"));
    EXPECT_EQ(SNPClock::callableLength(vcf, files), 1500000);

    // A file in the data folder itself must not take a person's BED from the folder below.
    const auto loose = summary(root / "loose.vcf", "", DNAFileKind::yDNA, "B1");
    files.push_back(loose);
    files.push_back(summary(root / "Jan/regions.bed", "Jan", DNAFileKind::regions, "B1"));
    EXPECT_FALSE(SNPClock::callableLength(loose, files));
    // A listed BED that cannot be read gives no length.
    const auto gone = summary(root / "Gone/kit.vcf", "Gone", DNAFileKind::yDNA);
    EXPECT_FALSE(SNPClock::callableLength(gone, {gone, summary(root / "Gone/x.bed", "Gone", DNAFileKind::regions)}));
}

TEST(SNPClock, CallableLengthRefusedPastTheBoundOfIntervals)
{
    test::TempDir dir;
    test::writeFile(dir / "regions.bed", "chrY\t0\t10\nchr1\t0\t10\nchr2\t0\t10\nchrY\t20\t30\n");
    EXPECT_EQ(SNPClock::callableYBases(dir / "regions.bed", 2), 20);
    EXPECT_THROW(SNPClock::callableYBases(dir / "regions.bed", 1), FileStreamingError);
}
