#include "engine/foundation/FileStreamingError.h"
#include "engine/interpretation/AncestryRun.h"
#include "engine/population/AlleleFrequencyStore.h"
#include "engine/population/PopulationFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using AncestryRun::BuildFit;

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

TEST(AncestryRun, RecoversTheMixtureOfAChipKitFromItsFile)
{
    const test::TempDir dir;
    test::MixturePanel panel(20'000);
    const AlleleFrequencyTable table = panel.table();
    const std::array<double, 5> mixture = {0.3, 0, 0, 0.7, 0};
    panel.writeKit(dir / "genome_Anna.txt", mixture);

    const auto estimate = AncestryRun::estimate(dir / "genome_Anna.txt", table);
    ASSERT_TRUE(estimate);
    // Every orientable autosomal site counts; the palindromic sites, the no-call and the X call do not.
    EXPECT_EQ(estimate->markersUsed, panel.orientableSites());
    for (std::size_t j = 0; j < 5; ++j)
        EXPECT_NEAR(estimate->proportions[j], mixture[j], 0.02) << "population " << j;

    // A kit that meets the table at too few sites gives no estimate.
    test::writeFile(dir / "few.txt", "# rsid\tchromosome\tposition\tgenotype\nrs1\t1\t50000\tAG\n");
    EXPECT_FALSE(AncestryRun::estimate(dir / "few.txt", table));
    // A file that cannot be opened is an error, not an empty estimate.
    EXPECT_THROW(AncestryRun::estimate(dir / "missing.txt", table), FileStreamingError);
}

TEST(AncestryRun, TellsAMissingOrDamagedTableFromAnEstimate)
{
    const test::TempDir dir;
    test::MixturePanel panel(2'000);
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
