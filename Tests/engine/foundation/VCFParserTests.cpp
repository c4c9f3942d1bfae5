#include "engine/foundation/VCFParser.h"
#include "support/TestSupport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

LoadedContent readVcf(const std::filesystem::path& file)
{
    return VCFParser().read(file, noProgress, [] { return false; });
}

const VariantList& records(const LoadedContent& content)
{
    return *std::get<VariantsContent>(content.value).records;
}

const std::string header = "##fileformat=VCFv4.2\n"
                           "##fileDate=20240101\n"
                           "##source=TestCaller 1.0\n"
                           "##reference=GRCh38\n"
                           "##contig=<ID=chr1,length=248956422>\n"
                           "##contig=<ID=chrY,length=57227415>\n"
                           "##FILTER=<ID=LowQual,Description=\"Low quality\">\n"
                           "##FORMAT=<ID=GT,Number=1,Type=String,Description=\"Genotype\">\n"
                           "##FORMAT=<ID=DP,Number=1,Type=Integer,Description=\"Depth\">\n"
                           "##INFO=<ID=DP,Number=1,Type=Integer,Description=\"Depth\">\n"
                           "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tkid\tmother\n";

// Multi-allelic sites, missing and partial calls, filtered sites, phased and haploid calls.
const std::string body = "chr1\t10177\t.\tA\tC\t50\tPASS\tDP=12\tGT:DP\t0/1:12\t1/1:3\n"
                         "chr1\t10352\trs555\tT\tTA,G\t.\tLowQual\tDP=4\tGT:DP\t1/2:4\t0/0:9\n"
                         "chr1\t10400\t.\tC\tT\t12.5\tPASS\t.\tGT\t./.\t0/1\n"
                         "chr1\t10500\t.\tG\tA,C,T\t99\tPASS\tDP=30\tDP:GT\t30:0|3\t./.\n"
                         "chr1\t10600\t.\tG\tA\t99\tPASS\tDP=30\tGT:DP\t1|0:30\t0/0:1\n"
                         "chr1\t10700\t.\tG\tA\t99\tq10;s50\tDP=30\tGT:DP\t0/.:30\t0/0:1\n"
                         "chrY\t2781480\trsY1\tG\tA\t99\tPASS\tDP=30\tGT:DP\t1:30\t.:0\n"
                         "chrY\t2781500\trsY2\tC\t.\t99\tPASS\tDP=30\tGT:DP\t0:30\t.:0\n";

} // namespace

TEST(VCFParser, GenotypesAgreeWithBcftools)
{
    SORVID_REQUIRE_TOOL("bcftools");
    test::TempDir dir;
    const auto file = dir / "calls.vcf";
    test::writeFile(file, header + body);

    const auto query =
        test::runTool(QStringLiteral("bcftools"),
                      {QStringLiteral("query"), QStringLiteral("-s"), QStringLiteral("kid"), QStringLiteral("-f"),
                       QStringLiteral("%CHROM\\t%POS\\t[%GT]\\t[%TGT]\\n"), QString::fromStdString(file.string())});
    ASSERT_EQ(query.exitCode, 0) << query.err.toStdString();
    const QStringList lines = QString::fromUtf8(query.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    const LoadedContent content = readVcf(file);
    const VariantList& list = records(content);
    ASSERT_EQ(qsizetype(list.size()), lines.size());
    std::int64_t judgedNoCalls = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QStringList judged = lines[qsizetype(i)].split(QLatin1Char('\t'));
        ASSERT_EQ(judged.size(), 4);
        SCOPED_TRACE(lines[qsizetype(i)].toStdString());
        EXPECT_EQ(QString::fromStdString(std::string(list.chromosome(i))), judged[0]);
        EXPECT_EQ(QString::number(list.position(i)), judged[1]);
        // The genotype reads "GT (alleles)"; the alleles are bcftools' translated genotype, with "?" for ".".
        const QString genotype = QString::fromStdString(std::string(list.genotype(i)));
        const qsizetype open = genotype.indexOf(QStringLiteral(" ("));
        ASSERT_GT(open, 0);
        EXPECT_EQ(genotype.left(open), judged[2]);
        QString alleles = genotype.mid(open + 2);
        alleles.chop(1);
        alleles.remove(QStringLiteral(" [phased]"));
        alleles.replace(QLatin1Char('?'), QLatin1Char('.'));
        EXPECT_EQ(alleles, judged[3]);
        EXPECT_EQ(list.isNoCall(i), judged[2].contains(QLatin1Char('.')));
        judgedNoCalls += judged[2].contains(QLatin1Char('.'));
    }
    EXPECT_EQ(content.summary().noCallCount, judgedNoCalls);
    EXPECT_EQ(list.genotype(3), "0|3 (G|T [phased])");
    EXPECT_EQ(list.genotype(1), "1/2 (TA/G)");

    // Per-chromosome counts agree with bcftools' own count of records.
    const auto counts =
        test::runTool(QStringLiteral("bcftools"), {QStringLiteral("query"), QStringLiteral("-f"),
                                                   QStringLiteral("%CHROM\\n"), QString::fromStdString(file.string())});
    ASSERT_EQ(counts.exitCode, 0);
    const QStringList chroms = QString::fromUtf8(counts.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const auto& [chrom, count] : content.summary().chromosomeCounts)
        EXPECT_EQ(count, chroms.count(chrom)) << chrom.toStdString();
}

TEST(VCFParser, RecordFieldsAndSummary)
{
    test::TempDir dir;
    const auto file = dir / "calls.vcf";
    test::writeFile(file, header + body);
    const LoadedContent content = readVcf(file);
    const VariantList& list = records(content);
    ASSERT_EQ(list.size(), 8u);
    const GenomicVariantRecord first = list[0];
    EXPECT_EQ(first.name, "chr1:10177");
    EXPECT_EQ(first.reference, "A");
    EXPECT_EQ(first.quality, 50.0);
    EXPECT_EQ(first.filter, "PASS");
    EXPECT_TRUE(first.extraFields.empty());
    EXPECT_EQ(FileStreamingReader::readLine(file, first.location),
              QStringLiteral("chr1\t10177\t.\tA\tC\t50\tPASS\tDP=12\tGT:DP\t0/1:12\t1/1:3"));
    const GenomicVariantRecord second = list[1];
    EXPECT_EQ(second.name, "rs555");
    EXPECT_EQ(second.alternative, "TA,G");
    EXPECT_EQ(second.quality, std::nullopt);
    EXPECT_EQ(list[5].filter, "q10;s50");
    EXPECT_EQ(list[5].genotype, "0/. (G/?)");
    EXPECT_TRUE(list[5].isNoCall);
    EXPECT_EQ(list[7].genotype, "0 (C)");

    const DatasetSummary& summary = content.summary();
    EXPECT_EQ(summary.kind, DNAFileKind::sequence);
    EXPECT_EQ(summary.formatName, QStringLiteral("VCFv4.2"));
    EXPECT_EQ(summary.detectedReference, QStringLiteral("GRCh38"));
    EXPECT_EQ(summary.haplogroupHint, std::nullopt);
    const std::vector<std::pair<QString, QString>> attributes = {
        {QStringLiteral("VCF Format"), QStringLiteral("VCFv4.2")},
        {QStringLiteral("Reference"), QStringLiteral("GRCh38")},
        {QStringLiteral("File Date"), QStringLiteral("20240101")},
        {QStringLiteral("Source Pipeline"), QStringLiteral("TestCaller 1.0")},
        {QStringLiteral("Samples (2)"), QStringLiteral("kid, mother")},
        {QStringLiteral("Contigs"), QStringLiteral("2 defined")},
    };
    EXPECT_EQ(summary.headerAttributes, attributes);
    EXPECT_EQ(summary.noCallCount, 2);
    EXPECT_EQ(summary.warnings, std::vector<QString>{}); // 2 of 8 is 25 %, not above it
}

TEST(VCFParser, MalformedAndIgnoredLines)
{
    test::TempDir dir;
    const auto file = dir / "odd.vcf";
    test::writeFile(file, "##fileformat=VCFv4.1\n"
                          "1\t5\t.\tA\tG\t.\t.\t.\n" // before #CHROM: ignored, not counted
                          "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n"
                          "1\t5\t.\tA\tG\t.\t.\n" // 7 columns
                          "1\t-5\t.\tA\tG\t.\t.\t.\n"
                          "1\t12a\t.\tA\tG\t.\t.\t.\n"
                          "1\t\t.\tA\tG\t.\t.\t.\n"
                          "1\t99999999999999999999\t.\tA\tG\t.\t.\t.\n" // beyond 64 bits
                          "1\t7\t.\t.\tG\t.\t.\t.\n"
                          ".\t7\t.\tA\tG\t.\t.\t.\n"
                          "1\t7\t.\tA\t\t.\t.\t.\n"
                          "1\t0\t\tA\tG\t.\t.\t.\n" // POS 0, empty ID
                          "2\t+12\tx\tA\t.\t.\tLowQual\t.\n" // POS +12, ALT "."
                          "X\t3\ty\tA\tG\t7\t.\t.\tGT:DP\t\t0/1\n"); // empty first sample: GT is the empty text
    const LoadedContent content = readVcf(file);
    const VariantList& list = records(content);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.position(0), 0);
    EXPECT_EQ(list.name(0), "");
    EXPECT_EQ(list.genotype(0), "A->G");
    EXPECT_EQ(list.position(1), 12);
    EXPECT_EQ(list[1].alternative, ".");
    EXPECT_EQ(list.genotype(2), " ()");
    EXPECT_FALSE(list.isNoCall(2));
    const auto& attributes = content.summary().headerAttributes;
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[1], (std::pair{QStringLiteral("Skipped malformed lines"), QStringLiteral("8")}));
    EXPECT_EQ(attributes[2], (std::pair{QStringLiteral("FILTER"),
                                        QStringLiteral("no PASS values \u2013 non-standard FILTER column")}));
    std::vector<QString> order;
    for (const auto& [chrom, count] : content.summary().chromosomeCounts)
        order.push_back(chrom);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("X")}));
}

TEST(VCFParser, KindNoCallWarningAndChromosomeOrder)
{
    test::TempDir dir;
    const auto write = [&](const std::string& name, const std::vector<std::pair<std::string, std::string>>& sites) {
        std::string text = "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts\n";
        int position = 1;
        for (const auto& [chrom, gt] : sites)
            text += chrom + "\t" + std::to_string(position++) + "\t.\tA\tG\t.\tPASS\t.\tGT\t" + gt + "\n";
        test::writeFile(dir / name, text);
        return readVcf(dir / name).summary();
    };
    const auto repeat = [](const std::string& chrom, int n, const std::string& gt = "0/1") {
        return std::vector<std::pair<std::string, std::string>>(std::size_t(n), {chrom, gt});
    };
    const auto join = [](auto a, const auto& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    const DatasetSummary y = write("y.vcf", join(repeat("chrY", 9), repeat("chr1", 1)));
    EXPECT_EQ(y.kind, DNAFileKind::yDNA);
    EXPECT_EQ(y.haplogroupHint, QStringLiteral("Y-DNA Variant Set"));
    EXPECT_EQ(write("y80.vcf", join(repeat("Y", 8), repeat("chrM", 2))).kind, DNAFileKind::sequence);
    EXPECT_EQ(write("ylower.vcf", repeat("chry", 5)).kind, DNAFileKind::sequence);
    EXPECT_EQ(write("yalt.vcf", repeat("chrY_KI270740v1_random", 5)).kind, DNAFileKind::yDNA);
    EXPECT_EQ(write("mt.vcf", join(repeat("MT", 9), repeat("1", 1))).kind, DNAFileKind::mitochondrial);

    const std::vector<std::pair<std::string, DNAFileKind>> emptyNames = {{"Sample_chrY.vcf", DNAFileKind::yDNA},
                                                                         {"sample.vcf", DNAFileKind::sequence},
                                                                         {"Chrystal.vcf", DNAFileKind::sequence}};
    for (const auto& [name, kind] : emptyNames) {
        const DatasetSummary empty = write(name, {});
        EXPECT_EQ(empty.kind, kind) << name;
        EXPECT_EQ(empty.warnings, std::vector<QString>{QStringLiteral("warning.emptyData")});
    }

    const DatasetSummary quarter = write("q.vcf", join(repeat("1", 75), repeat("1", 25, "./.")));
    EXPECT_EQ(quarter.warnings, std::vector<QString>{});
    const DatasetSummary more = write("m.vcf", join(repeat("1", 74), repeat("1", 26, "./.")));
    EXPECT_EQ(more.warnings, std::vector<QString>{QStringLiteral("warning.highNoCallRate")});
    EXPECT_DOUBLE_EQ(more.noCallRate, 0.26);

    const DatasetSummary mixed =
        write("o.vcf", {{"2", "0/1"}, {"10", "0/1"}, {"X", "0/1"}, {"1", "0/1"}, {"chrM", "0/1"}});
    std::vector<QString> order;
    for (const auto& [chrom, count] : mixed.chromosomeCounts)
        order.push_back(chrom);
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10"),
                                           QStringLiteral("X"), QStringLiteral("chrM")}));
}

TEST(VCFParser, DecodeGenotype)
{
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
        {"0/1", "A", "G,T", "A/G"},
        {"1|2", "A", "G,T", "G|T [phased]"},
        {"./.", "A", "G,T", "?/?"},
        {"2", "A", "G,T", "T"},
        {"0/3", "A", "G,T", "A/ALT#3"},
        {"-1/0", "A", "G", "ALT#-1/A"},
        {"1/x", "A", "G", "G/x"},
        {"1/", "A", "G", "G/"},
        {"1|1", "A", ",,G,", "G|G [phased]"},
    };
    std::string out;
    for (const auto& [gt, ref, alt, expected] : cases) {
        VCFParser::decodeGenotype(gt, ref, alt, out);
        EXPECT_EQ(out, expected) << gt << " " << alt;
    }
}

TEST(VCFParser, DetailsOfOneLine)
{
    const auto details = VCFParser::details(
        QStringLiteral("1\t5\t.\tA\tG\t.\t.\tDP=12;DB;AF=0.5;A=b=c;;X=\tGT:AD:DP\t0/1:3,4\t1/1:0,9:9"));
    const std::vector<std::pair<QString, QString>> info = {
        {QStringLiteral("DP"), QStringLiteral("12")},    {QStringLiteral("DB"), QStringLiteral("\u2713")},
        {QStringLiteral("AF"), QStringLiteral("0.5")},   {QStringLiteral("A"), QStringLiteral("b=c")},
        {QStringLiteral("X"), QStringLiteral("\u2713")},
    };
    EXPECT_EQ(details.info, info);
    const std::vector<std::pair<QString, QString>> format = {{QStringLiteral("GT"), QStringLiteral("0/1")},
                                                             {QStringLiteral("AD"), QStringLiteral("3,4")}};
    EXPECT_EQ(details.format, format);

    const auto nine = VCFParser::details(QStringLiteral("1\t5\t.\tA\tG\t.\t.\tDP=1\tGT"));
    EXPECT_EQ(nine.info.size(), 1u);
    EXPECT_TRUE(nine.format.empty());
    const auto short_ = VCFParser::details(QStringLiteral("1\t5\t.\tA\tG\t.\t."));
    EXPECT_TRUE(short_.info.empty());
    EXPECT_TRUE(short_.format.empty());
}

TEST(VCFParser, AllelesLongerThanAShortLengthKeepTheirText)
{
    test::TempDir dir;
    const auto file = dir / "deletion.vcf";
    const std::string longRef = "A" + std::string(70'000, 'C');
    const std::string longAlt = std::string(66'000, 'G');
    test::writeFile(file, "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts\n"
                          "1\t100\tdel\t"
                              + longRef
                              + "\tA\t.\tPASS\t.\tGT\t0/1\n"
                                "1\t200\tins\tA\t"
                              + longAlt
                              + "\t.\tLowQual\t.\tGT\t1/1\n"
                                "1\t300\tsnv\tC\tT\t9\t.\t.\tGT\t0/0\n");
    const LoadedContent content = readVcf(file);
    const VariantList& list = records(content);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].reference, longRef);
    EXPECT_EQ(list[0].alternative, "A");
    EXPECT_EQ(list.genotype(0), "0/1 (" + longRef + "/A)");
    EXPECT_EQ(list[0].filter, "PASS");
    EXPECT_EQ(list[1].alternative, longAlt);
    EXPECT_EQ(list[1].filter, "LowQual");
    EXPECT_EQ(list.name(1), "ins");
    const GenomicVariantRecord last = list[2];
    EXPECT_EQ(last.name, "snv");
    EXPECT_EQ(last.genotype, "0/0 (C/C)");
    EXPECT_EQ(last.quality, 9.0);
    EXPECT_EQ(last.filter, std::nullopt);
}

// A call that would spell REF once per piece of a made-up GT (4.9 GB from 150 KB) or look up each of
// 100,000 pieces among 100,001 ALT alleles (68 s) is a damaged line: bounded by the pieces of the call,
// the length of an allele and the spelled text against the line's own length, before anything is written.
TEST(VCFParser, CallsPastTheBoundsAreDamagedLines)
{
    const auto repeated = [](const std::string& piece, std::size_t count, char separator) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? std::string(1, separator) : std::string()) + piece;
        return text;
    };
    const std::string tetraploid = repeated("0", 4, '/');
    const std::string longRef(100'000, 'A');
    test::TempDir dir;
    const auto file = dir / "hostile.vcf";
    test::writeFile(file, "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts\n"
                          "1\t1\tbigRef\t"
                              + longRef + "\tG\t.\tPASS\t.\tGT\t" + repeated("0", 25'000, '/')
                              + "\n"
                                "1\t2\tmanyAlt\tA\t"
                              + repeated("G", 100'001, ',') + "\t.\tPASS\t.\tGT\t" + repeated("1", 100'000, '/')
                              + "\n"
                                "1\t3\tploidy65\tA\tG\t.\tPASS\t.\tGT\t"
                              + repeated("1", 65, '/') + "\n" + "1\t4\thugeAllele\t" + std::string((1 << 20) + 1, 'C')
                              + "\tG\t.\tPASS\t.\n"
                                "1\t5\tploidy64\tA\tG\t.\tPASS\t.\tGT\t"
                              + repeated("1", 64, '|')
                              + "\n"
                                "1\t6\tlongTetraploid\t"
                              + longRef + "\tG\t.\tPASS\t.\tGT\t" + tetraploid + "\n");
    const LoadedContent content = readVcf(file);
    const VariantList& list = records(content);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.name(0), "ploidy64");
    EXPECT_EQ(list.genotype(0), repeated("1", 64, '|') + " (" + repeated("G", 64, '|') + " [phased])");
    EXPECT_EQ(list.name(1), "longTetraploid");
    EXPECT_EQ(list.genotype(1), tetraploid + " (" + repeated(longRef, 4, '/') + ")");
    EXPECT_EQ(content.summary().headerAttributes.back(),
              (std::pair{QStringLiteral("Skipped malformed lines"), QStringLiteral("4")}));

    // The spelling alone: its length is added up first, and a limit it passes writes nothing.
    std::string out = "old";
    EXPECT_FALSE(VCFParser::decodeGenotype("0/0/0", longRef, "G", out, 3 * longRef.size()));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(VCFParser::decodeGenotype("0/0/0", longRef, "G", out, 3 * longRef.size() + 2));
    EXPECT_EQ(out.size(), 3 * longRef.size() + 2);
}
