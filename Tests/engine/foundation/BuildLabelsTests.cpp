#include "engine/foundation/BuildLabels.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using ProvenanceDetector::grch37Label;
using ProvenanceDetector::grch38Label;
using ProvenanceDetector::t2tLabel;

TEST(BuildLabels, NormalizesFreeLabels)
{
    struct Case {
        const char* label;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"hg38", grch38Label},
        {"GRCh38.p13", grch38Label},
        {"Homo_sapiens_b38.fa", grch38Label},
        {"hs38DH", grch38Label},
        {"ucsc_hg_38", grch38Label},
        {"GRCh37", grch37Label},
        {"file:///refs/hs37d5.fa", grch37Label},
        {"Homo_sapiens_assembly19.fasta", grch37Label},
        {"human_g1k_v37.fasta", grch37Label},
        {"b37_decoy", grch37Label},
        {"CHM13v2", t2tLabel},
        {"T2T-CHM13v2.0", t2tLabel},
        // Both builds named: GRCh38 wins; GRCh37 comes before T2T.
        {"hg19 lifted over to hg38", grch38Label},
        {"GRCh37 and T2T", grch37Label},
        {"GRCh36", std::nullopt},
        {"hg18", std::nullopt},
        {"", std::nullopt},
        // Marks inside checksums and longer words or numbers are no marks.
        {"md5:3fb37e9a0c", std::nullopt},
        {"sha=0b38c1", std::nullopt},
        {"b37f0c21", std::nullopt},
        {"web37", std::nullopt},
        {"b370", std::nullopt},
        {"hg190", std::nullopt},
        {"grch380", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProvenanceDetector::normalizeBuild(QString::fromLatin1(c.label)), c.expected) << c.label;
}

TEST(BuildLabels, BuildFromTheLengthOfChromosomeOne)
{
    using Refs = std::vector<BAMReferenceSequence>;
    const QString chr1 = QStringLiteral("chr1");
    EXPECT_EQ(ProvenanceDetector::referenceBuild(Refs{{QStringLiteral("chrM"), 16569}, {chr1, 249'250'621}}),
              grch37Label);
    EXPECT_EQ(ProvenanceDetector::referenceBuild(Refs{{QStringLiteral("1"), 248'956'422}}), grch38Label);
    // Only the exact names count, and the first such reference decides.
    EXPECT_EQ(ProvenanceDetector::referenceBuild(Refs{{QStringLiteral("Chr1"), 248'956'422}}), std::nullopt);
    EXPECT_EQ(ProvenanceDetector::referenceBuild(Refs{{chr1, 1000}, {QStringLiteral("1"), 248'956'422}}), std::nullopt);
    EXPECT_EQ(ProvenanceDetector::referenceBuild(Refs{}), std::nullopt);
}
