#include "../foundation/BAMFixtures.h"
#include "engine/bigy/BigYDatasetChecker.h"
#include "engine/foundation/FileStreamingError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using namespace sorvid::test;

namespace {

std::string vcfLine(const char* chrom, int pos, const char* filter, const char* gt, std::optional<int> dp,
                    const char* ref = "G", const char* alt = "A", const char* info = ".")
{
    std::string format = "GT";
    std::string values = gt;
    if (dp) {
        format += ":DP";
        values += ":" + std::to_string(*dp);
    }
    return std::string(chrom) + "\t" + std::to_string(pos) + "\t.\t" + ref + "\t" + alt + "\t50\t" + filter + "\t"
         + info + "\t" + format + "\t" + values + "\n";
}

/// A man's dataset: named and private lists, a VCF with Y records in three spellings and two other
/// chromosomes, a BED over 1000..3000 (0-based), and a match list.
struct Dataset {
    TempDir dir;
    BigYDatasetFiles files;

    Dataset()
    {
        writeFile(dir / "named.csv", "SNP_Name, Position,On_Haplotree,Ancestral,Derived\n"
                                     "M269,1500,YES,G,A\n"
                                     "L21,1600,no,G,A\n"
                                     "BAD1,\"12,345\",yes,G,A\n"
                                     "BAD2,abc,yes,G,A\n"
                                     ",1700,yes,G,A\n"
                                     "REFDERIVED,2500,Yes,G,A\n");
        writeFile(dir / "private.csv", "Position,Ancestral,Derived\n1800,C,T\n5000,C,T\n2900,C,T\n");
        std::string vcf = "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\tS\n";
        vcf += vcfLine("chrY", 1500, "PASS", "1/1", 30);
        vcf += vcfLine("Y", 1600, "PASS", "1", 5);
        vcf += vcfLine("y", 1800, "PASS", "1", 40, "C", "T", "MQ=20.0");
        vcf += vcfLine("chrY", 1900, "PASS", "1", 9);
        vcf += vcfLine("chrY", 2000, "PASS", "0/1", 20);
        vcf += vcfLine("chrY", 2100, "PASS", "1/2", 20, "G", "A,C");
        vcf += vcfLine("chrY", 2200, "PASS", "0/0", 20);
        vcf += vcfLine("chrY", 2300, "PASS", "./.", 20);
        vcf += vcfLine("chrY", 2400, "PASS", "1", std::nullopt);
        vcf += vcfLine("chrY", 2500, "PASS", "0", 25, "A", "G");
        vcf += vcfLine("chrY", 2900, "LowQual", "0", 25, "C", "T");
        vcf += vcfLine("chrX", 1500, "PASS", "1", 99);
        vcf += vcfLine("24", 1500, "PASS", "1", 99);
        writeFile(dir / "calls.vcf", vcf);
        writeFile(dir / "regions.bed", "chrY\t1000\t3000\nchr1\t0\t500\n");
        writeFile(dir / "matches.csv", "Full_Name,Haplogroup,Non_Matching_Known_SNPs\n"
                                       "A,R-M269,\"L21, 1800\"\nB,R-M269,\nC,,X1\n,,\n");
        files.named = dir / "named.csv";
        files.privateVariants = dir / "private.csv";
        files.vcf = dir / "calls.vcf";
        files.bed = dir / "regions.bed";
        files.matches = dir / "matches.csv";
    }
};

Verdict verdictAt(const std::vector<VariantCheck>& checks, std::int64_t position)
{
    for (const VariantCheck& check : checks)
        if (check.position == position)
            return check.verdict;
    ADD_FAILURE() << "no check at " << position;
    return Verdict::unchecked;
}

} // namespace

TEST(BigYDatasetChecker, CountsYRecordsAndJudgesTheListedVariants)
{
    const Dataset data;
    std::vector<double> progress;
    const BigYReport report = BigYDatasetChecker::run(data.files, [&](double p) { progress.push_back(p); });

    EXPECT_EQ(report.vcfSites, 11);
    EXPECT_EQ(report.vcfPass, 10);
    EXPECT_EQ(report.vcfDerivedPass, 5); // 1500, 1600, 1800, 1900, 2400
    EXPECT_EQ(report.vcfHeterozygousPass, 2);
    EXPECT_EQ(report.medianDepthDerived, 30); // of 5, 9, 30, 40
    EXPECT_EQ(report.regionCount, 2);
    EXPECT_EQ(report.callableBases, 2500);

    EXPECT_EQ(report.namedTotal, 3);
    EXPECT_EQ(report.namedOnTree, 2);
    ASSERT_EQ(report.namedChecks.size(), 3u);
    EXPECT_EQ(report.namedChecks[0].name, QStringLiteral("M269"));
    EXPECT_EQ(report.namedChecks[0].onTree, true);
    EXPECT_EQ(report.namedChecks[1].onTree, false);
    EXPECT_EQ(verdictAt(report.namedChecks, 1500), Verdict::confirmed);
    EXPECT_EQ(verdictAt(report.namedChecks, 1600), Verdict::weak);
    // The listed derived allele is the reference base there, so the call of allele 0 confirms it.
    EXPECT_EQ(verdictAt(report.namedChecks, 2500), Verdict::confirmed);

    ASSERT_EQ(report.privateChecks.size(), 3u);
    EXPECT_FALSE(report.privateChecks[0].name);
    EXPECT_FALSE(report.privateChecks[0].onTree);
    EXPECT_EQ(report.privateChecks[0].verdict, Verdict::confirmed);
    EXPECT_EQ(report.privateChecks[0].caution, ReadCaution::lowMappingQuality);
    EXPECT_EQ(verdictAt(report.privateChecks, 5000), Verdict::outsideRegions);
    EXPECT_EQ(verdictAt(report.privateChecks, 2900), Verdict::weak);

    ASSERT_EQ(report.matches.size(), 3u);
    EXPECT_EQ(report.matches[2].id, 2);
    EXPECT_EQ(report.matches[0].nonMatching, (QStringList{QStringLiteral("L21"), QStringLiteral("1800")}));
    EXPECT_EQ(report.matchCount, 4);
    EXPECT_EQ(report.matchHaplogroups, (std::map<QString, std::int64_t>{{QStringLiteral("R-M269"), 2}}));
    EXPECT_FALSE(report.matchListError);
    EXPECT_FALSE(report.chrYReads);
    EXPECT_FALSE(report.readCountsError);

    ASSERT_TRUE(report.haplogroup);
    EXPECT_TRUE(report.haplogroup->haplogroup.startsWith(QLatin1String("R")))
        << report.haplogroup->haplogroup.toStdString();

    ASSERT_GE(progress.size(), 6u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress[0], 0.1);
    EXPECT_DOUBLE_EQ(progress[1], 0.2);
    EXPECT_DOUBLE_EQ(progress[progress.size() - 4], 0.8);
    EXPECT_DOUBLE_EQ(progress[progress.size() - 3], 0.85);
    EXPECT_DOUBLE_EQ(progress[progress.size() - 2], 0.95);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}

TEST(BigYDatasetChecker, ListsWithoutKnownColumnsAreReadByPosition)
{
    const TempDir dir;
    writeFile(dir / "named.csv", "a,b,c,d,e\nM269,1500,yes,G,A\n");
    writeFile(dir / "nameless.csv", "position,derived\n1500,A\n");
    BigYDatasetFiles files;
    files.named = dir / "named.csv";
    EXPECT_EQ(BigYDatasetChecker::run(files).namedTotal, 1);
    files.named = dir / "nameless.csv";
    EXPECT_EQ(BigYDatasetChecker::run(files).namedTotal, 0);
}

TEST(BigYDatasetChecker, UnreadableListsStopTheCheckButAnUnreadableMatchListIsReported)
{
    Dataset data;
    writeBytes(data.dir / "matches.csv", QByteArray("Full_Name,Haplogroup\n\xff\xfe,R\n"));
    const BigYReport report = BigYDatasetChecker::run(data.files);
    EXPECT_TRUE(report.matchListError);
    EXPECT_TRUE(report.matches.empty());
    EXPECT_EQ(report.matchCount, 0);

    data.files.named = data.dir / "missing.csv";
    EXPECT_THROW(BigYDatasetChecker::run(data.files), Error);
}

TEST(BigYDatasetChecker, CancellingWhileTheVCFIsReadEndsTheRun)
{
    const Dataset data;
    std::stop_source stop;
    stop.request_stop();
    const JobScope scope(stop.get_token());
    try {
        BigYDatasetChecker::run(data.files);
        FAIL() << "the run ended without the cancellation";
    } catch (const Error& error) {
        EXPECT_TRUE(error.isCancellation());
    }
}

TEST(BigYDatasetChecker, ReadCountsComeFromTheBAMsOwnIndex)
{
    const TempDir dir;
    const std::vector<std::pair<QByteArray, std::int32_t>> refs{{"chr1", 1000}, {"chrX", 1000}, {"chrY", 1000}};
    writeBytes(dir / "man.bam", bgzf(bamHeaderBytes("@HD\tVN:1.6\n", refs)));
    writeBytes(dir / "man.bam.bai", baiWithCounts({{100, 0}, {20, 0}, {7, 1}}, 0));
    writeBytes(dir / "brother.bam", bgzf(bamHeaderBytes("@HD\tVN:1.6\n", refs)));
    writeBytes(dir / "brother.bai", baiWithCounts({{1, 0}, {1, 0}, {1, 0}}, 0));
    writeBytes(dir / "short.bai", baiWithCounts({{1, 0}}, 0));

    struct Case {
        const char* what;
        std::optional<std::string> bam;
        std::optional<std::string> bai;
        std::optional<std::int64_t> y;
        std::optional<std::int64_t> total;
        bool failure;
    };
    const Case cases[] = {
        {"BAM alone", "man.bam", std::nullopt, 7, 127, false},
        {"BAM with another BAM's index", "man.bam", "brother.bai", 7, 127, false},
        {"index alone finds its BAM", std::nullopt, "man.bam.bai", 7, 127, false},
        {"index without its BAM", std::nullopt, "orphan.bam.bai", std::nullopt, std::nullopt, true},
        {"references disagree", std::nullopt, "short.bai", std::nullopt, std::nullopt, true},
    };
    writeBytes(dir / "orphan.bam.bai", baiWithCounts({{1, 0}}, 0));
    writeBytes(dir / "short", bgzf(bamHeaderBytes("@HD\tVN:1.6\n", refs)));
    for (const Case& c : cases) {
        BigYDatasetFiles files;
        if (c.bam)
            files.bam = dir / *c.bam;
        if (c.bai)
            files.bai = dir / *c.bai;
        const BigYReport report = BigYDatasetChecker::run(files);
        EXPECT_EQ(report.chrYReads, c.y) << c.what;
        EXPECT_EQ(report.totalMappedReads, c.total) << c.what;
        EXPECT_EQ(report.readCountsError.has_value(), c.failure) << c.what;
    }

    // A BAM that only has another BAM's index gets no counts from it, also when that index's own BAM is
    // not there to tell whose it is.
    std::filesystem::remove(dir / "man.bam.bai");
    writeBytes(dir / "stray.bai", baiWithCounts({{1, 0}, {1, 0}, {1, 0}}, 0));
    for (const char* stray : {"brother.bai", "stray.bai"}) {
        BigYDatasetFiles files;
        files.bam = dir / "man.bam";
        files.bai = dir / stray;
        const BigYReport report = BigYDatasetChecker::run(files);
        EXPECT_FALSE(report.chrYReads) << stray;
        EXPECT_FALSE(report.totalMappedReads) << stray;
        EXPECT_TRUE(report.readCountsError) << stray;
    }
}

TEST(BigYDatasetChecker, MedianOfATallyIsTheUpperMiddleValue)
{
    EXPECT_FALSE(BigYDatasetChecker::medianOfTally({}));
    EXPECT_EQ(BigYDatasetChecker::medianOfTally({{12, 1}}), 12);
    EXPECT_EQ(BigYDatasetChecker::medianOfTally({{5, 1}, {9, 1}, {30, 1}, {40, 1}}), 30);
    EXPECT_EQ(BigYDatasetChecker::medianOfTally({{5, 3}, {9, 1}}), 5);
}
