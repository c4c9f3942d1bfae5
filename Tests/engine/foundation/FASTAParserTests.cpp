#include "engine/foundation/FASTAParser.h"
#include "engine/foundation/FileStreamingError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

FastaContent readFasta(const std::filesystem::path& file)
{
    return std::get<FastaContent>(FASTAParser().read(file, noProgress, [] { return false; }).value);
}

std::string bases(std::size_t count, char base = 'A')
{
    return std::string(count, base);
}

} // namespace

TEST(FASTAParser, CountsPreviewAndNames)
{
    test::TempDir dir;
    const auto file = dir / "seqs.fa";
    test::writeFile(file, "ignored before any header\n"
                          ">gi|123|ref first\n"
                          "acgtn\n"
                          "  \n"
                          "ACG TNN-R\r\n"
                          ">a,b\n"
                          ">\tblank name\n"
                          "GGCC\n"
                          ">gi|123|ref first\n");
    const FastaContent fasta = readFasta(file);
    ASSERT_EQ(fasta.sequences.size(), 4u);
    const FASTASequenceRecord& first = fasta.sequences[0];
    EXPECT_EQ(first.id, QStringLiteral("1_gi"));
    EXPECT_EQ(first.header, QStringLiteral("gi|123|ref first"));
    EXPECT_EQ(first.name, QStringLiteral("gi"));
    EXPECT_EQ(first.length, 13); // 5 + 8: the blank inside the line is no base
    EXPECT_EQ(first.unknownCount, 5); // n, N, N, the gap and R
    EXPECT_DOUBLE_EQ(first.gcRatio, 4.0 / 13.0);
    EXPECT_EQ(first.sequencePreview, QStringLiteral("ACGTNACG TNN-R"));
    EXPECT_EQ(first.totalLines, 2);

    EXPECT_EQ(fasta.sequences[1].name, QStringLiteral("a"));
    EXPECT_EQ(fasta.sequences[1].length, 0);
    EXPECT_EQ(fasta.sequences[1].gcRatio, 0.0);
    EXPECT_EQ(fasta.sequences[1].totalLines, 0);
    EXPECT_EQ(fasta.sequences[2].name, QString());
    EXPECT_EQ(fasta.sequences[2].id, QStringLiteral("3_"));
    EXPECT_EQ(fasta.sequences[3].id, QStringLiteral("4_gi")); // same name, own id

    const DatasetSummary& summary = fasta.summary;
    EXPECT_EQ(summary.kind, DNAFileKind::sequence);
    EXPECT_EQ(summary.totalRecords, 4);
    EXPECT_EQ(summary.noCallCount, 5);
    EXPECT_DOUBLE_EQ(summary.noCallRate, 5.0 / 17.0);
    ASSERT_EQ(summary.chromosomeCounts.size(), 4u);
    EXPECT_EQ(summary.chromosomeCounts[0], (std::pair{QStringLiteral("gi"), std::int64_t(13)}));
    EXPECT_EQ(summary.chromosomeCounts[3], (std::pair{QStringLiteral("gi"), std::int64_t(0)}));
    const std::vector<std::pair<QString, QString>> attributes = {
        {QStringLiteral("Sequences"), QStringLiteral("4")},
        {QStringLiteral("Total Length"), QStringLiteral("17 bp")},
        {QStringLiteral("GC Content"), QStringLiteral("47.06 %")}, // 8 of 17
        {QStringLiteral("Ambiguous Bases (N)"), QStringLiteral("5")},
        {QStringLiteral("First Sequence Header"), QStringLiteral("gi|123|ref first")},
    };
    EXPECT_EQ(summary.headerAttributes, attributes);
    EXPECT_EQ(summary.warnings, std::vector<QString>{QStringLiteral("warning.noReferenceDiff")});
    EXPECT_EQ(fasta.url, file);
}

TEST(FASTAParser, MitochondrialByHeaderOrLength)
{
    test::TempDir dir;
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"rcrs", ">chrM rCRS\nACGT\n", true},
        {"mito", ">NC_012920.1 Homo sapiens mitochondrion, complete genome\nACGT\n", true},
        {"hvr", ">sample HVR1 region\nACGT\n", true},
        {"amtx", ">amtx\nACGT\n", false},
        {"mtdna", ">mtDNA genome\nACGT\n", true},
        {"name", ">MT\nACGT\n", true},
        {"second", ">x\nACGT\n>chrm\nAC\n", true},
        {"16569", ">sample1\n" + bases(16569) + "\n", true},
        {"split", ">sample1\n" + bases(8000) + "\n>sample2\n" + bases(8569) + "\n", false},
        {"15999", ">s\n" + bases(15999) + "\n", false},
        {"16000", ">s\n" + bases(16000) + "\n", true},
        {"17000", ">s\n" + bases(17000) + "\n", true},
        {"17001", ">s\n" + bases(17001) + "\n", false},
    };
    for (const auto& [name, text, mitochondrial] : cases) {
        const auto file = dir / (name + ".fasta");
        test::writeFile(file, text);
        const DatasetSummary summary = readFasta(file).summary;
        EXPECT_EQ(summary.kind, mitochondrial ? DNAFileKind::mitochondrial : DNAFileKind::sequence) << name;
        EXPECT_EQ(summary.haplogroupHint.has_value(), mitochondrial) << name;
        // The chromosome distribution of an mtDNA file is the one chromosome, never the sample's name.
        if (mitochondrial) {
            EXPECT_EQ(summary.chromosomeCounts,
                      (decltype(summary.chromosomeCounts){{QStringLiteral("MT"), summary.totalRecords}}))
                << name;
        }
    }
}

TEST(FASTAParser, WeightedGCLongPreviewAndEmptyFiles)
{
    test::TempDir dir;
    const auto gc = dir / "gc.fa";
    test::writeFile(gc, ">a\n" + bases(50, 'G') + bases(50, 'A') + "\n>b\n" + bases(90, 'C') + bases(210, 'T') + "\n");
    EXPECT_EQ(readFasta(gc).summary.headerAttributes[2].second, QStringLiteral("35.00 %"));

    const auto longFile = dir / "long.fa";
    std::string text = ">long\n";
    for (int i = 0; i < 2500; ++i)
        text += bases(100, "acgt"[i % 4]) + "\n";
    text += ">next\nTTT\n";
    test::writeFile(longFile, text);
    const FastaContent fasta = readFasta(longFile);
    EXPECT_EQ(fasta.sequences[0].length, 250'000);
    EXPECT_EQ(fasta.sequences[0].sequencePreview.size(), 100'000);
    EXPECT_TRUE(fasta.sequences[0].sequencePreview.startsWith(QStringLiteral("AAAA")));
    EXPECT_EQ(fasta.sequences[1].sequencePreview, QStringLiteral("TTT"));

    // A preview stops at whole characters: the 100,000th character may take several bytes.
    const auto wide = dir / "wide.fa";
    test::writeFile(wide, ">w\n" + bases(99'999) + "\xC3\xA9\xC3\xA9\n");
    const FastaContent wideFasta = readFasta(wide);
    EXPECT_EQ(wideFasta.sequences[0].sequencePreview.size(), 100'000);
    EXPECT_TRUE(wideFasta.sequences[0].sequencePreview.endsWith(QStringLiteral("A\u00E9")));
    EXPECT_EQ(wideFasta.sequences[0].length, 100'001);

    const auto empty = dir / "empty.fa";
    test::writeFile(empty, "no header here\n");
    const DatasetSummary summary = readFasta(empty).summary;
    const std::vector<std::pair<QString, QString>> attributes = {
        {QStringLiteral("Sequences"), QStringLiteral("0")},
        {QStringLiteral("Total Length"), QStringLiteral("0 bp")},
        {QStringLiteral("GC Content"), QStringLiteral("0.00 %")},
        {QStringLiteral("Ambiguous Bases (N)"), QStringLiteral("0")},
    };
    EXPECT_EQ(summary.headerAttributes, attributes);
    EXPECT_EQ(summary.kind, DNAFileKind::sequence);
    EXPECT_EQ(summary.warnings, std::vector<QString>{QStringLiteral("warning.noReferenceDiff")});
}

TEST(FASTAParser, AFileKeepingMoreThanTheBoundIsRefused)
{
    test::TempDir dir;
    const auto file = dir / "tiny.fa";
    std::string text;
    for (int i = 0; i < 10'000; ++i)
        text += ">\nA\n";
    test::writeFile(file, text);
    // Some 200 bytes a record are kept: 10,000 fit in 4 MiB, not in 1 MiB.
    EXPECT_EQ(std::get<FastaContent>(FASTAParser(4 << 20).read(file, noProgress, {}).value).sequences.size(), 10'000u);
    try {
        FASTAParser(1 << 20).read(file, noProgress, {});
        ADD_FAILURE() << "a file past the bound was read";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.detail(), QStringLiteral("zu viele Datensätze für eine Datei (mehr als 1 MiB im Speicher)"));
    }
}
