#include "engine/foundation/VCFSiteReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

VCFSite site(std::string ref, std::vector<std::string> alt, std::string genotype)
{
    VCFSite s;
    s.ref = std::move(ref);
    s.alt = std::move(alt);
    s.genotype = std::move(genotype);
    return s;
}

const VCFSiteReader::KeepPredicate keepAll = [](std::string_view, std::int64_t) { return true; };
const VCFSiteReader::KeepPredicate keepNone = [](std::string_view, std::int64_t) { return false; };

} // namespace

TEST(VCFSite, GenotypeProperties)
{
    using Alleles = std::vector<std::int64_t>;
    EXPECT_EQ(site("A", {"G"}, "0/1").calledAlleles(), (Alleles{0, 1}));
    EXPECT_EQ(site("A", {"G"}, "1|1").calledAlleles(), (Alleles{1, 1}));
    EXPECT_EQ(site("A", {"G"}, "./1").calledAlleles(), (Alleles{1}));
    EXPECT_EQ(site("A", {"G"}, "./.").calledAlleles(), Alleles{});
    EXPECT_EQ(site("A", {"G"}, "").calledAlleles(), Alleles{});

    const std::vector<std::tuple<std::string, std::size_t, bool>> complete = {
        {"0/1", 1, true}, {"./1", 1, false}, {"0/2", 1, false}, {"1", 1, true},
        {"", 1, false},   {"0/", 1, false},  {"1|2", 2, true},  {"-1/0", 1, false},
    };
    for (const auto& [gt, alts, expected] : complete)
        EXPECT_EQ(site("A", std::vector<std::string>(alts, "G"), gt).isCompleteCall(), expected) << gt;

    EXPECT_TRUE(site("A", {"G", "T"}, "").isSNV());
    EXPECT_FALSE(site("A", {"G", "*"}, "").isSNV());
    EXPECT_FALSE(site("A", {"GA"}, "").isSNV());
    EXPECT_FALSE(site("AT", {"G"}, "").isSNV());
    EXPECT_TRUE(site("A", {"."}, "").isSNV());
    EXPECT_FALSE(site("A", {}, "").isSNV());

    EXPECT_EQ(site("A", {"g", "T"}, "1/2").derivedBases(), (std::set<std::string>{"G", "T"}));
    EXPECT_EQ(site("A", {"g", "T"}, "2/2/5").derivedBases(), (std::set<std::string>{"T"}));
    EXPECT_TRUE(site("A", {"G"}, "0/0").derivedBases().empty());
}

TEST(VCFSiteReader, FieldsKeepAndVisit)
{
    test::TempDir dir;
    const auto file = dir / "sites.vcf";
    test::writeFile(file, "##fileformat=VCFv4.2\n"
                          "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts1\ts2\n"
                          "chrY\t100\t.\tA\tG,T\t45.5\tPASS\tDP=30;MQ=60.00;MQ0=2\tGT:DP:AD\t1/2:30:3,x,,20\t0/0:1:1\n"
                          "chrY\t200\t.\tC\tT\t.\t.\tMQ0=;MQ=abc\tGT:DP\t0:\n"
                          "chrY\t300\t.\tC\tT\t.\t.\t.\tGT\n" // FORMAT without a sample
                          "chrY\t400\t.\tC\tT\t.\tPASS\t.\n"
                          "chrY\t-1\t.\tC\tT\t.\tPASS\t.\n" // negative: skipped
                          "chrY\t\t.\tC\tT\t.\tPASS\t.\n"
                          "chrY\t500\t.\tC\tT\t.\tPASS\n" // 7 columns
                          "chr1\t600\t.\tC\tT\t.\tPASS\t.\tGT:GT\t0/1:1/1\n"); // a repeated key takes its last value
    const auto sites = VCFSiteReader::read(file, {}, noProgress, keepAll);
    ASSERT_EQ(sites.size(), 5u);
    const VCFSite& first = sites.at(100);
    EXPECT_EQ(first.chromosome, "Y");
    EXPECT_EQ(first.alt, (std::vector<std::string>{"G", "T"}));
    EXPECT_EQ(first.genotype, "1/2");
    EXPECT_EQ(first.quality, 45.5);
    EXPECT_EQ(first.filter, "PASS");
    EXPECT_EQ(first.depth, 30);
    EXPECT_EQ(first.alleleDepths, (std::vector<std::int64_t>{3, 20}));
    EXPECT_EQ(first.mappingQuality, 60.0);
    EXPECT_EQ(first.mappingQualityZero, 2);
    const VCFSite& second = sites.at(200);
    EXPECT_EQ(second.depth, std::nullopt);
    EXPECT_EQ(second.mappingQuality, std::nullopt);
    EXPECT_EQ(second.mappingQualityZero, std::nullopt);
    EXPECT_EQ(second.filter, ".");
    EXPECT_EQ(sites.at(300).genotype, "");
    EXPECT_EQ(sites.at(300).depth, std::nullopt);
    EXPECT_TRUE(sites.at(300).alleleDepths.empty());
    EXPECT_EQ(sites.at(600).genotype, "1/1");
    EXPECT_EQ(sites.at(600).chromosome, "1");

    // The filter and keep see column 1 as written; visited sites that are not kept carry no mapping quality.
    std::vector<std::string> seenChroms;
    std::vector<VCFSite> visited;
    const auto none = VCFSiteReader::read(
        file,
        [&](std::string_view chrom) {
            seenChroms.emplace_back(chrom);
            return chrom == "chrY";
        },
        noProgress, keepNone, [&](const VCFSite& s) { visited.push_back(s); });
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(visited.size(), 4u);
    for (const VCFSite& s : visited)
        EXPECT_FALSE(s.mappingQuality || s.mappingQualityZero);
    EXPECT_EQ(seenChroms.back(), "chr1");
}

TEST(VCFSiteReader, BetterSiteWinsAtOnePosition)
{
    test::TempDir dir;
    const auto read = [&](const std::string& name, const std::string& lines) {
        test::writeFile(dir / name, "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\n" + lines);
        return VCFSiteReader::read(dir / name, {}, noProgress, keepAll);
    };
    const auto lowFirst = read("a.vcf", "Y\t1000\ta\tA\tG\t.\tLowQual\t.\nY\t1000\tb\tA\tG\t.\tPASS\t.\n");
    EXPECT_EQ(lowFirst.at(1000).filter, "PASS");
    const auto passFirst = read("b.vcf", "Y\t1000\ta\tA\tG\t.\tPASS\t.\nY\t1000\tb\tA\tG\t.\tLowQual\t.\n");
    EXPECT_EQ(passFirst.at(1000).filter, "PASS");
    const auto tie = read("c.vcf", "Y\t1000\ta\tA\tG\t.\tPASS\tMQ=1\nY\t1000\tb\tA\tG\t.\tPASS\tMQ=2\n");
    EXPECT_EQ(tie.at(1000).mappingQuality, 1.0);
    const auto snv = read("d.vcf", "Y\t1000\ta\tA\tGA\t.\t.\t.\nY\t1000\tb\tA\tG\t.\t.\t.\n");
    EXPECT_EQ(snv.at(1000).alt, std::vector<std::string>{"G"});
}
