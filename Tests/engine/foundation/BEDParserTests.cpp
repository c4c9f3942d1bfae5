#include "engine/foundation/BEDParser.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

BedContent readBed(const std::filesystem::path& file)
{
    return std::get<BedContent>(BEDParser().read(file, noProgress, [] { return false; }).value);
}

} // namespace

TEST(BEDParser, FieldsSeparatorsAndRejectedLines)
{
    test::TempDir dir;
    const auto file = dir / "regions.bed";
    test::writeFile(file, "track name=x\n"
                          "  # comment\n"
                          "chr1 100 200\n"
                          "chr1\t100\t200\n"
                          "chr1 \t 100\t \t200 \n"
                          "chr1\t100\n" // too few fields: rejected, but counted
                          "chr1\t200\t100\n" // end before start
                          "chr1\t-5\t10\n" // negative start
                          "chr2\t+5\t5\n" // "+5" reads as 5, length 0
                          "chr3\t1\t9\texonA\t0.5\t+\textra\n"
                          "chr3\t1\t9\tb\thigh\n");
    const BedContent bed = readBed(file);
    ASSERT_EQ(bed.regions.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bed.regions[std::size_t(i)].chromStart, 100);
        EXPECT_EQ(bed.regions[std::size_t(i)].chromEnd, 200);
    }
    EXPECT_EQ(bed.regions[0].id, QStringLiteral("chr1:100-200_1"));
    EXPECT_EQ(bed.regions[3].id, QStringLiteral("chr2:5-5_7"));
    const BEDRegionRecord& exon = bed.regions[4];
    EXPECT_EQ(exon.name, QStringLiteral("exonA"));
    EXPECT_EQ(exon.score, 0.5);
    EXPECT_EQ(exon.strand, QStringLiteral("+"));
    EXPECT_EQ(bed.regions[5].score, std::nullopt);
    EXPECT_EQ(bed.regions[5].strand, std::nullopt);
    EXPECT_EQ(FileStreamingReader::readLine(file, exon.location), QStringLiteral("chr3\t1\t9\texonA\t0.5\t+\textra"));

    const auto& attrs = bed.summary.headerAttributes;
    ASSERT_EQ(attrs.size(), 4u);
    EXPECT_EQ(attrs[0].second, QStringLiteral("6"));
    EXPECT_EQ(attrs[1].second, QStringLiteral("316 bp"));
    EXPECT_EQ(attrs[2].second, QStringLiteral("52 bp"));
    EXPECT_EQ(bed.summary.warnings, std::vector<QString>{QStringLiteral("warning.bedCoordinatesExplanation")});
}

TEST(BEDParser, ChromosomeOrderAndEmptyFiles)
{
    test::TempDir dir;
    const auto file = dir / "order.bed";
    // The key is the number of all the name's numerals; a numeral other than 0-9 leaves the name without one.
    // Ties go by code point, so U+FFFD sorts before a character beyond U+FFFF.
    test::writeFile(file, "chr2\t0\t1\nchr10\t0\t1\nchrX\t0\t1\nchr1\t0\t1\nchrM\t0\t1\n1\t0\t1\n"
                          "GL000192.1\t0\t1\nchrUn_gl000220\t0\t1\nchr1_random\t0\t1\n"
                          "chr1\u00B2\t0\t1\nchr\U0001D7D9\t0\t1\nchr\uFFFD\t0\t1\n");
    std::vector<QString> order;
    for (const auto& [chrom, count] : readBed(file).summary.chromosomeCounts)
        order.push_back(chrom);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("chr1"), QStringLiteral("chr1_random"),
                                           QStringLiteral("chr2"), QStringLiteral("chr10"),
                                           QStringLiteral("chrUn_gl000220"), QStringLiteral("chr1\u00B2"),
                                           QStringLiteral("chrM"), QStringLiteral("chrX"), QStringLiteral("chr\uFFFD"),
                                           QStringLiteral("chr\U0001D7D9"), QStringLiteral("GL000192.1")}));

    // The id is put together as written, also when the name holds what looks like a placeholder.
    const auto percent = dir / "percent.bed";
    test::writeFile(percent, "chr%2\t100\t200\n");
    EXPECT_EQ(readBed(percent).regions.at(0).id, QStringLiteral("chr%2:100-200_1"));

    const auto comments = dir / "comments.bed";
    test::writeFile(comments, "# only\n# comments\n");
    const BedContent empty = readBed(comments);
    EXPECT_TRUE(empty.regions.empty());
    EXPECT_EQ(empty.summary.headerAttributes[1].second, QStringLiteral("0 bp"));
    EXPECT_EQ(empty.summary.headerAttributes[2].second, QStringLiteral("0 bp"));
}
