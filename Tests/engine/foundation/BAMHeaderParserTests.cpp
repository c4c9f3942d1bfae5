#include "BAMFixtures.h"
#include "engine/content/Localization.h"
#include "engine/foundation/BAMHeaderParser.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/FileStreamingError.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

BamContent readBam(const std::filesystem::path& file)
{
    return std::get<BamContent>(BAMHeaderParser().read(file, noProgress, [] { return false; }).value);
}

std::optional<QString> attribute(const DatasetSummary& summary, const char* key)
{
    for (const auto& [k, v] : summary.headerAttributes)
        if (k == QString::fromUtf8(key))
            return v;
    return std::nullopt;
}

/// A BAM of count reads, spread as asked over chr1, chrY and chrM (the rest on chr1).
std::filesystem::path bamWithShares(const test::TempDir& dir, const std::string& name, int yReads, int mtReads,
                                    int total, const std::string& library = "WGS")
{
    std::string sam = "@HD\tVN:1.6\tSO:coordinate\n@SQ\tSN:chr1\tLN:100000\n@SQ\tSN:chrY\tLN:60000\n"
                      "@SQ\tSN:chrM\tLN:16569\n@RG\tID:a\tLB:"
                    + library + "\tSM:kit7\n@PG\tID:bwa\tVN:0.7.17\n@PG\tID:samtools\n";
    for (int i = 0; i < total; ++i) {
        const char* chrom = i < yReads ? "chrY" : i < yReads + mtReads ? "chrM" : "chr1";
        sam += "r" + std::to_string(i) + "\t0\t" + chrom + "\t" + std::to_string(100 + i)
             + "\t60\t4M\t*\t0\t0\tACGT\tIIII\n";
    }
    return test::makeBAM(dir, name, sam);
}

} // namespace

TEST(BAMHeaderParser, WithoutIndexDescribesTheHeaderOnly)
{
    test::TempDir dir;
    test::writeBytes(dir / "plain.bam",
                     test::bgzf(test::bamHeaderBytes("@RG\tID:x\tLB:BIG Y-700\n", {{"chrY", 57227415}})));
    const BamContent bam = readBam(dir / "plain.bam");
    EXPECT_FALSE(bam.metadata.hasBaiIndex);
    EXPECT_EQ(bam.metadata.unmappedTotal, std::nullopt);
    EXPECT_TRUE(bam.metadata.mappedReads.empty());
    EXPECT_EQ(bam.summary.headerAttributes, (std::vector<std::pair<QString, QString>>{
                                                {QStringLiteral("SAM Version"), QStringLiteral("unknown")},
                                                {QStringLiteral("Sorting Order"), QStringLiteral("unknown")},
                                                {QStringLiteral("Reference Contigs"), QStringLiteral("1")},
                                                {QStringLiteral("Read Groups"), QStringLiteral("1")},
                                                {QStringLiteral("Alignment Programs"), QStringLiteral("0")},
                                                {QStringLiteral("Index (.bai)"), QStringLiteral("—")},
                                                {QStringLiteral("Library (LB)"), QStringLiteral("BIG Y-700")}}));
    EXPECT_EQ(bam.summary.formatName, QStringLiteral("BAM (SAM v1.x)"));
    EXPECT_EQ(bam.summary.totalRecords, 0);
    EXPECT_TRUE(bam.summary.chromosomeCounts.empty());
    EXPECT_EQ(bam.summary.warnings,
              (std::vector<QString>{QStringLiteral("warning.bamHeaderOnly"), QStringLiteral("warning.bamNoIndex")}));
    EXPECT_EQ(bam.summary.kind, DNAFileKind::yDNA); // a Big Y library, in any case
    EXPECT_EQ(bam.summary.haplogroupHint, QStringLiteral("Y-DNA sequencing reads (e.g. Big Y)"));

    test::writeBytes(dir / "wgs.bam", test::bgzf(test::bamHeaderBytes("@RG\tID:x\tLB:wgs\n", {})));
    EXPECT_EQ(readBam(dir / "wgs.bam").summary.kind, DNAFileKind::sequence);
}

TEST(BAMHeaderParser, IndexCountsDecideTheKind)
{
    SORVID_REQUIRE_TOOL("samtools");
    test::TempDir dir;
    const struct {
        int y, mt;
        const char* library;
        DNAFileKind kind;
        const char* share;
    } cases[] = {
        {45, 0, "WGS", DNAFileKind::yDNA, "45.0 %"},
        {40, 0, "WGS", DNAFileKind::sequence, "40.0 %"}, // the threshold itself is not enough
        {40, 0, "Big Y", DNAFileKind::yDNA, "40.0 %"},
        {10, 60, "WGS", DNAFileKind::mitochondrial, "10.0 %"},
        {0, 50, "WGS", DNAFileKind::sequence, "0.0 %"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto bam = bamWithShares(dir, "s" + std::to_string(n++) + ".bam", c.y, c.mt, 100, c.library);
        const BamContent content = readBam(bam);
        EXPECT_EQ(content.summary.kind, c.kind) << c.y << " " << c.mt << " " << c.library;
        EXPECT_EQ(attribute(content.summary, "chrY share"), QString::fromUtf8(c.share));
        EXPECT_EQ(content.summary.totalRecords, 100);
    }

    const BamContent last = readBam(dir / "s3.bam");
    EXPECT_TRUE(last.metadata.hasBaiIndex);
    EXPECT_EQ(last.metadata.mappedReads,
              (std::map<QString, std::int64_t>{
                  {QStringLiteral("chr1"), 30}, {QStringLiteral("chrY"), 10}, {QStringLiteral("chrM"), 60}}));
    EXPECT_EQ(last.summary.chromosomeCounts,
              (std::vector<std::pair<QString, std::int64_t>>{
                  {QStringLiteral("chr1"), 30}, {QStringLiteral("chrY"), 10}, {QStringLiteral("chrM"), 60}}));
    EXPECT_EQ(last.metadata.unmappedTotal, 0);
    EXPECT_EQ(last.summary.warnings, std::vector<QString>{QStringLiteral("warning.bamHeaderOnly")});
    EXPECT_EQ(attribute(last.summary, "Index (.bai)"), QStringLiteral("s3.bam.bai"));
    EXPECT_EQ(attribute(last.summary, "Sample (SM)"), QStringLiteral("kit7"));
    EXPECT_EQ(attribute(last.summary, "Main Program"), QStringLiteral("bwa 0.7.17"));
    EXPECT_EQ(attribute(last.summary, "SAM Version"), QStringLiteral("1.6"));
    EXPECT_EQ(last.summary.formatName, QStringLiteral("BAM (SAM v1.6)"));
    EXPECT_EQ(attribute(last.summary, "Alignment Programs"), QString::number(last.metadata.programLines.size()));
}

TEST(BAMHeaderParser, ForeignDamagedAndShortIndexes)
{
    test::TempDir dir;
    const QByteArray bamBytes = test::bgzf(test::bamHeaderBytes("@HD\tVN:1.6\n", {{"chr1", 1000}, {"chrY", 900}}));
    test::writeBytes(dir / "a.bam", bamBytes);

    test::writeBytes(dir / "a.bai", test::baiWithCounts({{12345, 3}}, std::nullopt)); // one reference: foreign
    BamContent foreign = readBam(dir / "a.bam");
    EXPECT_TRUE(foreign.metadata.hasBaiIndex);
    EXPECT_TRUE(foreign.metadata.mappedReads.empty());
    EXPECT_EQ(foreign.summary.warnings.back(), QStringLiteral("warning.bamNoIndex"));
    EXPECT_EQ(attribute(foreign.summary, "Index (.bai)"), QStringLiteral("a.bai"));

    test::writeBytes(dir / "a.bai", QByteArray("BAI\1\2\0\0\0", 8)); // cut
    EXPECT_EQ(readBam(dir / "a.bam").summary.warnings.back(), QStringLiteral("warning.bamNoIndex"));

    // Counts whose sum leaves the 64-bit range are not believed.
    test::writeBytes(dir / "a.bai", test::baiWithCounts({{1ull << 62, 0}, {1ull << 62 | 1ull << 61, 0}}, 0));
    EXPECT_EQ(readBam(dir / "a.bam").summary.warnings.back(), QStringLiteral("warning.bamNoIndex"));

    // Without the trailing count the unmapped total is the per-reference sum alone.
    test::writeBytes(dir / "a.bai", test::baiWithCounts({{12345, 3}, {5, 4}}, std::nullopt));
    const BamContent usable = readBam(dir / "a.bam");
    EXPECT_EQ(usable.metadata.unmappedTotal, 7);
    const QString language = rawValue(Localization::shared().language());
    EXPECT_EQ(attribute(usable.summary, "Mapped Reads (BAI)"), groupedNumber(12350, language));
    EXPECT_EQ(attribute(usable.summary, "Unmapped Reads (BAI)"), QStringLiteral("7"));
    test::writeBytes(dir / "a.bai", test::baiWithCounts({{12345, 3}, {5, 4}}, 10));
    EXPECT_EQ(readBam(dir / "a.bam").metadata.unmappedTotal, 17);

    // sample.bam.bai wins over sample.bai.
    test::writeBytes(dir / "a.bam.bai", test::baiWithCounts({{1, 0}, {2, 0}}, std::nullopt));
    EXPECT_EQ(readBam(dir / "a.bam").summary.totalRecords, 3);
}

TEST(BAMHeaderParser, HeaderTextFieldsAndBuild)
{
    test::TempDir dir;
    const QByteArray text = "@HD\tVN:1.4\tSO:unsorted\r\n"
                            "  @SQ\tSN:chr1:alt\tLN:249250621\n"
                            "@SQ\tLN:5\n" // no SN: nothing
                            "@SQ\tSN:chr2\tLN:12a\n" // not a number: 0
                            "@SQ\t:SN:chr3\tSN:\tLN:7\n" // a leading colon is skipped; "SN:" alone is ignored
                            "@HD\tSO:queryname\n" // the last @HD replaces both
                            "\xe2\x80\xa8@PG\tID:tool\n";
    test::writeBytes(dir / "sq.bam", test::bgzf(test::bamHeaderBytes(text, {})));
    const BamContent bam = readBam(dir / "sq.bam");
    EXPECT_EQ(bam.metadata.referenceSequences,
              (std::vector<BAMReferenceSequence>{
                  {QStringLiteral("chr1:alt"), 249250621}, {QStringLiteral("chr2"), 0}, {QStringLiteral("chr3"), 7}}));
    EXPECT_EQ(bam.metadata.formatVersion, std::nullopt);
    EXPECT_EQ(bam.metadata.sortingOrder, QStringLiteral("queryname"));
    EXPECT_EQ(attribute(bam.summary, "Main Program"), QStringLiteral("tool "));

    test::writeBytes(dir / "b37.bam", test::bgzf(test::bamHeaderBytes("", {{"1", 249250621}})));
    EXPECT_EQ(readBam(dir / "b37.bam").summary.detectedReference, QStringLiteral("GRCh37 (hg19)"));
    test::writeBytes(dir / "as.bam",
                     test::bgzf(test::bamHeaderBytes("@SQ\tSN:chr1\tLN:5\tAS:GRCh38\n", {{"chr1", 5}})));
    EXPECT_EQ(readBam(dir / "as.bam").summary.detectedReference, QStringLiteral("GRCh38 (hg38)"));
}

TEST(BAMHeaderParser, ProgressCancellationAndTheIndexAsEntry)
{
    test::TempDir dir;
    test::writeBytes(dir / "k.bam", test::bgzf(test::bamHeaderBytes("@HD\tVN:1.6\n", {{"chrM", 16569}})));
    std::vector<double> steps;
    BAMHeaderParser().read(
        dir / "k.bam", [&](double f) { steps.push_back(f); }, [] { return false; });
    EXPECT_EQ(steps, (std::vector<double>{0.1, 0.5, 0.8, 1.0}));

    try {
        BAMHeaderParser().read(dir / "k.bam", noProgress, [] { return true; });
        ADD_FAILURE() << "not cancelled";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.kind(), FileStreamingError::Kind::cancelled);
    }

    test::writeFile(dir / "k.bai", "BAI\1");
    const LoadedContent viaIndex =
        contentReaderFor(dir / "k.bai").read(dir / "k.bai", noProgress, [] { return false; });
    EXPECT_EQ(std::get<BamContent>(viaIndex.value).metadata.referenceSequences.front().name, QStringLiteral("chrM"));
    test::writeFile(dir / "alone.bai", "BAI\1");
    try {
        contentReaderFor(dir / "alone.bai").read(dir / "alone.bai", noProgress, [] { return false; });
        ADD_FAILURE() << "an index alone reads";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.kind(), FileStreamingError::Kind::fileNotFound);
    }
}
