#include "engine/foundation/BAMHeaderParser.h"
#include "engine/foundation/BEDParser.h"
#include "engine/foundation/CSVGenotypeParser.h"
#include "engine/foundation/ContentReaders.h"
#include "engine/foundation/FASTAParser.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/IntervalSet.h"
#include "engine/foundation/VCFParser.h"
#include "engine/foundation/VCFSiteReader.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorvid;

TEST(ContentReaders, ChosenByExtension)
{
    const std::vector<std::pair<std::string, const std::type_info*>> cases = {
        {"kit.csv", &typeid(CSVGenotypeParser)},
        {"kit.TSV", &typeid(CSVGenotypeParser)},
        {"kit.txt", &typeid(CSVGenotypeParser)},
        {"kit.dat", &typeid(CSVGenotypeParser)},
        {"noextension", &typeid(CSVGenotypeParser)},
        {"calls.VCF", &typeid(VCFParser)},
        {"mt.fasta", &typeid(FASTAParser)},
        {"mt.fa", &typeid(FASTAParser)},
        {"mt.fas", &typeid(FASTAParser)},
        {"mt.FNA", &typeid(FASTAParser)},
        {"regions.bed", &typeid(BEDParser)},
        {"reads.BAM", &typeid(BAMHeaderParser)},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(typeid(contentReaderFor(name)), *type) << name;
}

TEST(ContentReaders, ReadingReportsProgressHonoursCancelAndChangesNoByte)
{
    test::TempDir dir;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"kit.txt", "\xEF\xBB\xBF# rsid\tchromosome\tposition\tgenotype\r\nrs1\t1\t100\tAA\r\nrs2\tX\t200\t--\r\n"},
        {"table.csv", "key,value\nalpha,1\n"},
        {"calls.vcf", "##fileformat=VCFv4.2\n#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts\n"
                      "chrY\t10\t.\tA\tG\t50\tPASS\tMQ=60\tGT:DP\t1:12\n"},
        {"mt.fasta", ">chrM rCRS\nGATCACAGGTCTATCACCC\n"},
        {"regions.bed", "chrY\t0\t100\nchrY\t50\t150\n"},
    };
    std::map<std::string, QByteArray> sums;
    std::map<std::string, std::filesystem::file_time_type> times;
    for (const auto& [name, text] : files) {
        const auto path = dir / name;
        test::writeFile(path, text);
        // Read-only files still read: the readers open for reading only.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        sums[name] = QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Sha256);
        times[name] = std::filesystem::last_write_time(path);
    }
    for (const auto& [name, text] : files) {
        const auto path = dir / name;
        std::vector<double> fractions;
        const LoadedContent content = contentReaderFor(path).read(
            path, [&](double f) { fractions.push_back(f); }, [] { return false; });
        EXPECT_GT(content.summary().totalRecords, 0) << name;
        ASSERT_FALSE(fractions.empty()) << name;
        EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end())) << name;
        EXPECT_EQ(fractions.back(), 1.0) << name;
        // A cancelled read gives the cancellation and no content.
        try {
            contentReaderFor(path).read(path, noProgress, [] { return true; });
            ADD_FAILURE() << name << " read despite cancellation";
        } catch (const FileStreamingError& error) {
            EXPECT_EQ(error.kind(), FileStreamingError::Kind::cancelled) << name;
        }
    }
    EXPECT_EQ(IntervalSet::loadBED(dir / "regions.bed").totalLength(), 150);
    EXPECT_EQ(
        VCFSiteReader::read(dir / "calls.vcf", {}, noProgress, [](std::string_view, std::int64_t) { return true; })
            .size(),
        1u);
    for (const auto& [name, text] : files) {
        const auto path = dir / name;
        EXPECT_EQ(QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Sha256), sums[name]) << name;
        EXPECT_EQ(std::filesystem::last_write_time(path), times[name]) << name;
        EXPECT_EQ(std::filesystem::file_size(path), text.size()) << name;
    }
}
