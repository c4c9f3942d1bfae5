#include "engine/bigy/BigYReport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

DNAFileSummary file(const char* path, DNAFileKind kind, std::optional<const char*> kit = std::nullopt,
                    const char* owner = "Paul", std::optional<const char*> product = std::nullopt)
{
    DNAFileSummary summary;
    summary.url = summary.id = path;
    summary.name = QString::fromStdString(summary.url.filename().string());
    summary.kind = kind;
    summary.owner = QString::fromLatin1(owner);
    if (kit)
        summary.provenance.kitNumber = QString::fromLatin1(*kit);
    if (product)
        summary.provenance.product = QString::fromLatin1(*product);
    return summary;
}

} // namespace

TEST(BigYDatasetFiles, AllListsPresentPathsInFieldOrderAndKitTakesPartInEquality)
{
    BigYDatasetFiles files;
    EXPECT_TRUE(files.all().empty());
    files.bed = "/d/r.bed";
    files.vcf = "/d/v.vcf";
    EXPECT_EQ(files.all(), (std::vector<std::filesystem::path>{"/d/v.vcf", "/d/r.bed"}));
    BigYDatasetFiles other = files;
    other.kit = QStringLiteral("123");
    EXPECT_NE(files, other);
}

TEST(BigYDatasetFiles, CollectsOneKitOfOneOwnerEachRoleFromTheSmallestPath)
{
    const std::vector<DNAFileSummary> folder{
        file("/d/Paul/b/x.vcf", DNAFileKind::yDNA, "123"),
        file("/d/Paul/a/x.vcf", DNAFileKind::yDNA, "123"),
        file("/d/Paul/regions.bed", DNAFileKind::regions, "123"),
        file("/d/Paul/BigY_Named_SNP_Results.csv", DNAFileKind::yDNA, "123"),
        file("/d/Paul/snp_results.csv", DNAFileKind::yDNA, "123"),
        file("/d/Paul/private_matches.csv", DNAFileKind::yDNA, "123"),
        file("/d/Paul/matches.csv", DNAFileKind::yDNA, "123"),
        file("/d/Paul/reads.BAI", DNAFileKind::yDNA, "123"),
        file("/d/Paul/BigY.vcf.gz", DNAFileKind::yDNA, "123"),
        file("/d/Paul/other.vcf", DNAFileKind::yDNA, "456"),
        file("/d/Anna/a.bam", DNAFileKind::yDNA, "123", "Anna"),
        file("/d/Paul/chip.csv", DNAFileKind::autosomal, "123"),
    };
    const auto dataset = BigYDatasetFiles::collect(folder[2], folder);
    ASSERT_TRUE(dataset);
    EXPECT_EQ(dataset->kit, QStringLiteral("123"));
    EXPECT_EQ(dataset->vcf, std::filesystem::path("/d/Paul/a/x.vcf"));
    EXPECT_EQ(dataset->bed, std::filesystem::path("/d/Paul/regions.bed"));
    EXPECT_EQ(dataset->named, std::filesystem::path("/d/Paul/BigY_Named_SNP_Results.csv"));
    EXPECT_EQ(dataset->snpResults, std::filesystem::path("/d/Paul/snp_results.csv"));
    EXPECT_EQ(dataset->privateVariants, std::filesystem::path("/d/Paul/private_matches.csv"));
    EXPECT_EQ(dataset->matches, std::filesystem::path("/d/Paul/matches.csv"));
    EXPECT_EQ(dataset->bai, std::filesystem::path("/d/Paul/reads.BAI"));
    EXPECT_FALSE(dataset->bam); // another owner's BAM never takes part

    // A product of a Big Y test makes a file of any kind Y-related; an autosomal file without one is not.
    EXPECT_FALSE(BigYDatasetFiles::collect(folder.back(), folder));
    EXPECT_TRUE(BigYDatasetFiles::isYRelated(file("/d/x.bam", DNAFileKind::unknown, "1", "P", "FTDNA Big Y-700")));
}

TEST(BigYDatasetFiles, MixedKitsNeedTheSelectedFilesKit)
{
    const std::vector<DNAFileSummary> folder{
        file("/d/P/a.vcf", DNAFileKind::yDNA, "123"),
        file("/d/P/a.bed", DNAFileKind::regions, "123"),
        file("/d/P/b.vcf", DNAFileKind::yDNA, "456"),
        file("/d/P/loose.bam", DNAFileKind::yDNA),
    };
    const auto ofKit = BigYDatasetFiles::collect(folder[0], folder);
    ASSERT_TRUE(ofKit);
    EXPECT_EQ(ofKit->all(), (std::vector<std::filesystem::path>{"/d/P/a.vcf", "/d/P/a.bed"}));
    EXPECT_FALSE(BigYDatasetFiles::collect(folder[3], folder));

    // One kit and files without a number: a single dataset from either side.
    const std::vector<DNAFileSummary> oneKit{folder[0], folder[3]};
    for (const DNAFileSummary& selected : oneKit) {
        const auto dataset = BigYDatasetFiles::collect(selected, oneKit);
        ASSERT_TRUE(dataset);
        EXPECT_EQ(dataset->kit, QStringLiteral("123"));
        EXPECT_EQ(dataset->all().size(), 2u);
    }
}

TEST(BigYDatasetFiles, OneFilledRoleIsNoDataset)
{
    const std::vector<DNAFileSummary> alone{file("/d/P/a.vcf", DNAFileKind::yDNA)};
    EXPECT_FALSE(BigYDatasetFiles::collect(alone[0], alone));
    const std::vector<DNAFileSummary> twins{file("/d/P/a.vcf", DNAFileKind::yDNA),
                                            file("/d/P/b.vcf", DNAFileKind::yDNA)};
    EXPECT_FALSE(BigYDatasetFiles::collect(twins[0], twins));
}
