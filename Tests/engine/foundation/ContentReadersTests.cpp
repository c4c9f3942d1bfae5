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

namespace {

struct LayoutCase {
    const char* name;
    std::vector<std::string> header;
    std::vector<std::string> records;
};

// Chip files in the layouts of the vendors, a VCF and a BED: a header, then whole records.
const std::vector<LayoutCase>& layoutCases()
{
    static const std::vector<LayoutCase> cases = {
        {"23andme.txt",
         {"# rsid\tchromosome\tposition\tgenotype"},
         {"rs1\t1\t100\tAG", "rs2\t2\t200\tCC", "rs3\t3\t300\tTT"}},
        {"ancestry.txt",
         {"rsid\tchromosome\tposition\tallele1\tallele2"},
         {"rs1\t1\t100\tA\tG", "rs2\t2\t200\tC\tC", "rs3\t3\t300\tT\tT"}},
        {"myheritage.csv",
         {"RSID,CHROMOSOME,POSITION,RESULT"},
         {"\"rs1\",\"1\",\"100\",\"AG\"", "\"rs2\",\"2\",\"200\",\"CC\"", "\"rs3\",\"3\",\"300\",\"TT\""}},
        {"ftdna.csv",
         {"\"RSID\",\"CHROMOSOME\",\"POSITION\",\"RESULT\""},
         {"\"rs1\",\"1\",\"100\",\"AG\"", "\"rs2\",\"2\",\"200\",\"CC\"", "\"rs3\",\"3\",\"300\",\"TT\""}},
        {"calls.vcf",
         {"##fileformat=VCFv4.2", "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\ts"},
         {"1\t100\trs1\tA\tG\t50\tPASS\t.\tGT\t0/1", "2\t200\trs2\tC\tT\t50\tPASS\t.\tGT\t1/1",
          "3\t300\trs3\tG\tA\t50\tPASS\t.\tGT\t0/0"}},
        {"regions.bed", {"track name=callable"}, {"chr1\t100\t200", "chr2\t300\t400", "chr3\t500\t600"}},
    };
    return cases;
}

bool warnsCutOff(const DatasetSummary& summary)
{
    return std::find(summary.warnings.begin(), summary.warnings.end(), fileCutOffWarning()) != summary.warnings.end();
}

} // namespace

// Cut short in the middle of its last record, or inside its last field, a text file loses that record with a
// warning, rather than gaining a record of chromosome "Unknown" or a call cut in half, or losing it without a
// word; a file whose last record is whole reads whole, with or without a final line break, and with any kind
// of line end.
TEST(ContentReaders, AFileCutInMidRecordWarnsAndDropsTheCutRecord)
{
    test::TempDir dir;
    for (const LayoutCase& layout : layoutCases()) {
        for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(layout.name) + " with line end of " + std::to_string(lineEnd.size()) + " bytes");
            std::string whole;
            for (const std::string& line : layout.header)
                whole += line + lineEnd;
            for (const std::string& record : layout.records)
                whole += record + lineEnd;
            const auto file = dir / layout.name;
            struct Shape {
                std::string bytes;
                std::int64_t records;
                bool cutOff;
            };
            const std::string lastRecord = layout.records.back();
            const Shape shapes[] = {
                {whole, 3, false},
                {whole.substr(0, whole.size() - lineEnd.size()), 3, false},
                {whole.substr(0,
                              whole.size() - lineEnd.size() - lastRecord.size() + lastRecord.find_first_of("\t,") + 2),
                 2, true},
                // Every field there, but the last one lost its last byte.
                {whole.substr(0, whole.size() - lineEnd.size() - 1), 2, true},
            };
            for (const Shape& shape : shapes) {
                test::writeFile(file, shape.bytes);
                const LoadedContent content = contentReaderFor(file).read(file, noProgress, [] { return false; });
                const DatasetSummary& summary = content.summary();
                EXPECT_EQ(summary.totalRecords, shape.records);
                EXPECT_EQ(warnsCutOff(summary), shape.cutOff);
                EXPECT_EQ(seemsCutOff(file), shape.cutOff);
                for (const auto& [chrom, count] : summary.chromosomeCounts)
                    EXPECT_NE(chrom, QStringLiteral("Unknown"));
            }
        }
    }
}
