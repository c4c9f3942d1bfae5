#include "engine/comparison/AutosomalComparer.h"
#include "engine/comparison/Genotypes.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/AncestryRun.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/PopulationFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sorvid;
using AncestryRun::BuildFit;
namespace fs = std::filesystem;

TEST(AncestryRun, ReadsNoLabelAsGRCh37AndRefusesEveryOtherAssembly)
{
    const std::pair<std::optional<QString>, BuildFit> cases[] = {
        {std::nullopt, BuildFit::grch37},
        {QString(), BuildFit::grch37},
        {QStringLiteral("GRCh37"), BuildFit::grch37},
        {QStringLiteral("build 37"), BuildFit::grch37},
        {QStringLiteral("hg19"), BuildFit::grch37},
        {QStringLiteral("GRCh38"), BuildFit::grch38},
        {QStringLiteral("hg38"), BuildFit::grch38},
        {QStringLiteral("Build 36"), BuildFit::otherAssembly},
        {QStringLiteral("NCBI36"), BuildFit::otherAssembly},
        {QStringLiteral("T2T-CHM13v2.0"), BuildFit::otherAssembly},
        {QStringLiteral("hg18"), BuildFit::otherAssembly},
    };
    for (const auto& [label, fit] : cases)
        EXPECT_EQ(AncestryRun::buildFit(label), fit) << label.value_or(QStringLiteral("(none)")).toStdString();
}

TEST(AncestryRun, RecoversSeventyPercentEuropeAndThirtyAfricaFromAKitAndAGenomeVCF)
{
    const test::TempDir dir;
    // Enough markers that the genome's variant calls alone stand for a whole genome.
    test::SimulatedPanel panel(480'000);
    const AlleleFrequencyTable table = panel.table();
    const std::array<double, 5> mixture = {0.3, 0, 0, 0.7, 0};
    panel.writeKit(dir / "genome_Anna.txt", mixture);
    panel.writeVariantVcf(dir / "Anna.vcf", mixture);

    struct Case {
        const char* name;
        fs::path file;
    };
    for (const Case& c :
         {Case{"chip kit", dir / "genome_Anna.txt"}, Case{"variant-only genome VCF", dir / "Anna.vcf"}}) {
        const AncestryRun::Finding finding = AncestryRun::estimate(c.file, table);
        ASSERT_TRUE(finding.estimate) << c.name;
        EXPECT_FALSE(finding.partialVariantList) << c.name;
        // Thinned in whole strides: every second marker.
        EXPECT_NEAR(finding.estimate->markersUsed, table.siteCount() / 2, table.siteCount() / 50) << c.name;
        for (std::size_t j = 0; j < 5; ++j)
            EXPECT_NEAR(finding.estimate->proportions[j], mixture[j], 0.02) << c.name << ", population " << j;
    }

    // The first lines of that VCF list too few variants to stand for a genome: no estimate, not a skewed one.
    {
        std::ifstream in(dir / "Anna.vcf");
        std::ofstream out(dir / "part.vcf");
        std::string line;
        for (int i = 0; i < 60'000 && std::getline(in, line); ++i)
            out << line << '\n';
    }
    const AncestryRun::Finding partial = AncestryRun::estimate(dir / "part.vcf", table);
    EXPECT_TRUE(partial.partialVariantList);
    EXPECT_FALSE(partial.estimate);

    // A kit that meets the table at too few sites gives no estimate.
    test::writeFile(dir / "few.txt", "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t10000\tAG\n");
    EXPECT_FALSE(AncestryRun::estimate(dir / "few.txt", table).estimate);
    // A file that cannot be opened is an error, not an empty estimate.
    EXPECT_THROW(AncestryRun::estimate(dir / "missing.txt", table), FileStreamingError);
}

TEST(AncestryRun, AGenomeVCFIsReadAsReferenceOnlyWhereItCoversTheChromosome)
{
    // A variant-only genome of chromosome 1 alone: the table's other chromosomes are not taken for
    // reference calls, so the estimate rests on chromosome 1's sites only.
    test::SimulatedPanel panel(2'000);
    const AlleleFrequencyTable table = panel.table();
    AutosomalComparer::GenotypesBuilder builder(false, true);
    std::int64_t onFirst = 0;
    for (const auto& marker : panel.markers()) {
        if ((marker.key >> 32) != 1)
            continue;
        ++onFirst;
        builder.addCall(1, std::int64_t(marker.key & 0xFFFFFFFFu), std::string{marker.alt, marker.alt}, {});
    }
    // Padding to a genome's size, beyond the table's sites.
    for (std::int64_t i = 0; i < AutosomalComparer::wholeGenomeMinimumCalls; ++i)
        builder.addCall(1, 200'000'000 + i, "AG", {});
    const AutosomalComparer::Genotypes genotypes = builder.finish();
    const AncestryRun::Finding finding = AncestryRun::estimate(genotypes, table);
    // Chromosome 1's sites are fewer than the estimator's thousand: none.
    EXPECT_LT(onFirst, 1'000);
    EXPECT_FALSE(finding.estimate);
    EXPECT_FALSE(finding.partialVariantList);
}

TEST(AncestryRun, TellsAMissingOrDamagedTableFromAnEstimate)
{
    const test::TempDir dir;
    test::SimulatedPanel panel(2'000);
    panel.writeKit(dir / "kit.txt", {0, 0, 1, 0, 0});
    AlleleFrequencyStore::shared().remove();
    EXPECT_TRUE(AncestryRun::withInstalledTable(dir / "kit.txt").tableMissing);

    // A file that is there but does not decode counts as missing too.
    test::writeFile(AlleleFrequencyStore::fileURL(), "SNAF1000G1 truncated");
    EXPECT_TRUE(AlleleFrequencyStore::shared().isInstalled());
    EXPECT_TRUE(AncestryRun::withInstalledTable(dir / "kit.txt").tableMissing);

    test::writeBytes(AlleleFrequencyStore::fileURL(), panel.encodedTable());
    const AncestryRun::Finding finding = AncestryRun::withInstalledTable(dir / "kit.txt");
    EXPECT_FALSE(finding.tableMissing);
    ASSERT_TRUE(finding.estimate);
    EXPECT_GT(finding.estimate->proportion(SuperPopulation::eas), 0.95);
    AlleleFrequencyStore::shared().remove();
}
