#include "engine/interpretation/MedicalAnalysis.h"
#include "support/FileSummaries.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

DNAFileSummary file(const char* name, DNAFileKind kind, std::optional<QString> build = std::nullopt)
{
    DNAFileSummary summary = test::fileSummary(std::filesystem::path("/data/Anna") / name, kind);
    summary.provenance.referenceBuild = std::move(build);
    return summary;
}

} // namespace

// No label is read as GRCh37; a label of another assembly is refused, never matched as GRCh37.
TEST(MedicalAnalysis, TakesTheBuildOfTheLabelAndRefusesOtherAssemblies)
{
    const auto none = [](GenomeBuild) { return false; };
    const struct {
        std::optional<QString> label;
        std::optional<GenomeBuild> build;
    } cases[] = {
        {std::nullopt, GenomeBuild::grch37},
        {QStringLiteral(" "), GenomeBuild::grch37},
        {QStringLiteral("GRCh37"), GenomeBuild::grch37},
        {QStringLiteral("hg19"), GenomeBuild::grch37},
        {QStringLiteral("GRCh38"), GenomeBuild::grch38},
        {QStringLiteral("Build 36"), std::nullopt},
        {QStringLiteral("NCBI36"), std::nullopt},
        {QStringLiteral("T2T-CHM13"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto choice = MedicalAnalysis::buildFor(file("kit.txt", DNAFileKind::autosomal, c.label), none);
        EXPECT_EQ(choice.build, c.build) << c.label.value_or(QStringLiteral("none")).toStdString();
        if (!c.build) {
            EXPECT_EQ(choice.label, *c.label);
        }
    }
}

TEST(MedicalAnalysis, AnMtSequenceTakesTheInstalledBuildAndOnlyAnalysableFilesAreOffered)
{
    const DNAFileSummary mt = file("mt.fasta", DNAFileKind::mitochondrial, QStringLiteral("Build 36"));
    EXPECT_TRUE(MedicalAnalysis::isMitochondrialSequence(mt));
    EXPECT_EQ(MedicalAnalysis::buildFor(mt, [](GenomeBuild) { return false; }).build, GenomeBuild::grch37);
    EXPECT_EQ(MedicalAnalysis::buildFor(mt, [](GenomeBuild b) { return b == GenomeBuild::grch38; }).build,
              GenomeBuild::grch38);

    EXPECT_TRUE(MedicalAnalysis::isOffered(file("kit.txt", DNAFileKind::autosomal)));
    EXPECT_TRUE(MedicalAnalysis::isOffered(file("genome.vcf", DNAFileKind::sequence)));
    EXPECT_TRUE(MedicalAnalysis::isOffered(mt));
    EXPECT_FALSE(MedicalAnalysis::isOffered(file("bigy.vcf", DNAFileKind::yDNA)));
    EXPECT_FALSE(MedicalAnalysis::isOffered(file("regions.bed", DNAFileKind::regions)));
    EXPECT_FALSE(MedicalAnalysis::isOffered(file("reads.bam", DNAFileKind::sequence)));
    EXPECT_FALSE(MedicalAnalysis::isOffered(file("y.txt", DNAFileKind::yDNA)));
    EXPECT_FALSE(MedicalAnalysis::isOffered(file("genome.fasta", DNAFileKind::sequence)));
    EXPECT_EQ(MedicalAnalysis::buildLabel(GenomeBuild::grch38), QStringLiteral("GRCh38 (hg38)"));
}
