#include "engine/coordinates/GenomeBuild.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(GenomeBuild, FromLabels)
{
    struct Case {
        std::optional<QString> label;
        std::optional<GenomeBuild> build;
    };
    const std::optional<GenomeBuild> none;
    const Case cases[] = {
        {std::nullopt, none},
        {QStringLiteral(""), none},
        {QStringLiteral("hg19"), GenomeBuild::grch37},
        {QStringLiteral("GRCh37 (hg19)"), GenomeBuild::grch37},
        {QStringLiteral("human_g1k_v37.fasta"), GenomeBuild::grch37},
        {QStringLiteral("HG38"), GenomeBuild::grch38},
        {QStringLiteral("GRCh38.p13"), GenomeBuild::grch38},
        {QStringLiteral("T2T-CHM13 v2 build 37"), none}, // another assembly wins over a stray 37
        {QStringLiteral("Build 37"), GenomeBuild::grch37},
        {QStringLiteral("37.1"), GenomeBuild::grch37},
        {QStringLiteral("release 37 and 38"), GenomeBuild::grch38},
        {QStringLiteral("Build 36"), none},
        {QStringLiteral("3738"), none},
        {QStringLiteral("137"), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenomeBuilds::from(c.label), c.build) << c.label.value_or(QStringLiteral("<none>")).toStdString();
    EXPECT_EQ(genomeBuildFromRaw(QStringLiteral("GRCH37")), std::nullopt);
    EXPECT_EQ(genomeBuildFromRaw(QStringLiteral("grch38")), GenomeBuild::grch38);
}

TEST(GenomeBuild, ChainAddressesPointAtTheUcscDownloadServer)
{
    EXPECT_EQ(GenomeBuilds::chainURL(GenomeBuild::grch37).toString(),
              QStringLiteral("https://hgdownload.soe.ucsc.edu/goldenPath/hg19/liftOver/hg19ToHg38.over.chain.gz"));
    EXPECT_EQ(GenomeBuilds::chainURL(GenomeBuild::grch38).toString(),
              QStringLiteral("https://hgdownload.soe.ucsc.edu/goldenPath/hg38/liftOver/hg38ToHg19.over.chain.gz"));
}
