#include "engine/intake/ProvenanceDetector.h"
#include "engine/intake/ProvenanceTestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;

namespace {

FileProvenance fromHeader(const char* text, const std::vector<BAMReferenceSequence>& refs = {},
                          FileProvenance start = FileProvenance::unknown())
{
    ProvenanceDetector::applySAMHeader(q(text), refs, start);
    return start;
}

} // namespace

TEST(ProvenanceSAMHeader, ReadGroupOfABigYBAM)
{
    FileProvenance fromName{.provider = q("MyHeritage"),
                            .product = q("named"),
                            .sampleID = q("from name"),
                            .createdAt = q("2020-01-01"),
                            .confidence = Confidence::medium};
    const FileProvenance p =
        fromHeader("@HD\tVN:1.6\n"
                   "@RG\tID:rg1\tSM:B12345\tLB:unknown-library-Big Y 700\tCN:Lab A\tDT:2023-04-15\tPL:ILLUMINA\n"
                   "@RG\tID:rg2\tSM:other\tLB:Exome\n",
                   {}, fromName);
    // The library replaces provider and product; sample and date only fill gaps; CN finds a provider.
    EXPECT_EQ(p, (FileProvenance{.provider = ftdna,
                                 .product = q("Big Y 700 · BAM"),
                                 .sampleID = q("from name"),
                                 .createdAt = q("2020-01-01"),
                                 .evidence = {evidence("evidence.samSample", q("SM:B12345")),
                                              evidence("evidence.samLibrary", q("LB:unknown-library-Big Y 700")),
                                              evidence("evidence.samCenter", q("CN:Lab A")),
                                              evidence("evidence.samPlatform", q("PL:ILLUMINA"))},
                                 .confidence = Confidence::high}));
}

TEST(ProvenanceSAMHeader, ReadGroupFieldsAndCenter)
{
    // Any letter case of "big y" counts; CN gives a provider and medium only when there is none.
    const FileProvenance lab = fromHeader("@RG\tID:1\tLB:Exome\tCN:Lab A\tSM:Anna\tDT:2022-02-02\n");
    EXPECT_EQ(lab, (FileProvenance{.provider = q("Lab A"),
                                   .sampleID = q("Anna"),
                                   .createdAt = q("2022-02-02"),
                                   .evidence = {evidence("evidence.samSample", q("SM:Anna")),
                                                evidence("evidence.samLibrary", q("LB:Exome")),
                                                evidence("evidence.samCenter", q("CN:Lab A"))},
                                   .confidence = Confidence::medium}));
    EXPECT_EQ(fromHeader("@RG\tID:1\tLB:my BIG y run\n").product, q("my BIG y run · BAM"));

    const FileProvenance named = fromHeader("@RG\tID:1\tCN:Lab A\n", {}, FileProvenance{.provider = q("MyHeritage")});
    EXPECT_EQ(named.provider, q("MyHeritage"));
    EXPECT_EQ(named.confidence, Confidence::none);

    // Empty pieces, a tag without value, a value with colons, a repeated tag, CR LF line ends.
    const FileProvenance fields = fromHeader("@HD\tVN:1.6\r\n@RG\t\tID:1\tSM:\tSM:a:b\tCN:x\tCN:y\t:z\r\n");
    EXPECT_EQ(fields.sampleID, q("a:b"));
    EXPECT_EQ(fields.provider, q("y"));
}

TEST(ProvenanceSAMHeader, ProgramsAndBuild)
{
    const FileProvenance programs =
        fromHeader("@PG\tID:bwa\n@SQ\tSN:chr1\tLN:248956422\n@PG\tID:s\tPN:samtools\tVN:1.9\n"
                   "@PG\tVN:2\n");
    EXPECT_EQ(programs.pipeline, q("bwa → samtools 1.9 → ? 2"));
    EXPECT_EQ(fromHeader("@HD\tVN:1.6\n", {}, FileProvenance{.pipeline = q("kept")}).pipeline, q("kept"));

    const std::vector<BAMReferenceSequence> grch38{{q("chr1"), 248'956'422}};
    const std::vector<BAMReferenceSequence> grch37{{q("1"), 249'250'621}};
    // The first @SQ line's assembly decides, and the lengths are not looked at.
    EXPECT_EQ(fromHeader("@SQ\tSN:chr1\tAS:GRCh37\n", grch38).referenceBuild, q("GRCh37 (hg19)"));
    EXPECT_EQ(fromHeader("@SQ\tSN:chr1\tAS:my_ref\n", grch38).referenceBuild, q("my_ref"));
    EXPECT_EQ(fromHeader("@SQ\tSN:chr1\n@SQ\tSN:chr2\tAS:GRCh37\n", grch38).referenceBuild, q("GRCh38 (hg38)"));
    EXPECT_EQ(fromHeader("", grch37).referenceBuild, q("GRCh37 (hg19)"));
    EXPECT_EQ(fromHeader("", {{q("chr1"), 5}}, FileProvenance{.referenceBuild = q("Build 38")}).referenceBuild,
              q("Build 38"));
}

TEST(ProvenanceSAMHeader, DetectReadsTheHeaderOfABAM)
{
    SORVID_REQUIRE_TOOL("samtools");
    TempDir dir;
    writeFile(dir / "reads.sam", "@HD\tVN:1.6\tSO:coordinate\n"
                                 "@SQ\tSN:chrY\tLN:57227415\n"
                                 "@RG\tID:1\tSM:B12345\tLB:unknown-library-Big Y 700\n"
                                 "@PG\tID:bwa\tPN:bwa\tVN:0.7.17\n");
    const ToolResult made =
        runTool(QStringLiteral("samtools"),
                {QStringLiteral("view"), QStringLiteral("--no-PG"), QStringLiteral("-b"), QStringLiteral("-o"),
                 QString::fromStdString((dir / "37_Anna_Chrom_Autoso_20220101.bam").string()),
                 QString::fromStdString((dir / "reads.sam").string())});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    writeFile(dir / "37_Anna_Chrom_Autoso_20220101.bam.bai", "index bytes are not read");
    for (const char* name : {"37_Anna_Chrom_Autoso_20220101.bam", "37_Anna_Chrom_Autoso_20220101.bam.bai"}) {
        const FileProvenance p = ProvenanceDetector::detect(dir / name, {});
        EXPECT_EQ(p.provider, ftdna) << name;
        EXPECT_EQ(p.product, q("Big Y 700 · BAM")) << name;
        EXPECT_EQ(p.personName, q("Anna")) << name;
        EXPECT_EQ(p.sampleID, q("B12345")) << name;
        EXPECT_EQ(p.pipeline, q("bwa 0.7.17")) << name;
        EXPECT_EQ(p.referenceBuild, q("GRCh37 (hg19)")) << name; // from the name; chr1 is not in the header
    }
}
