#include "PopulationFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/population/AlleleFrequencyTable.h"
#include "platform/tasks/Error.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sorvid;
using test::siteLine;
using test::tableOf;

namespace {

QString decodeFailure(const QByteArray& bytes)
{
    try {
        AlleleFrequencyTable table(bytes);
    } catch (const Error& error) {
        return error.description();
    }
    return {};
}

std::string withAlt(std::string line, const std::string& alt)
{
    const std::size_t at = line.find("\tG\t");
    return line.replace(at + 1, 1, alt);
}

QByteArray emptyTable()
{
    return QByteArray("SNAF1000G1") + QByteArray(23 * 4, '\0');
}

} // namespace

TEST(AlleleFrequencyTable, DecodesOnlyWholeFilesOfItsFormat)
{
    const AlleleFrequencyTable empty(emptyTable());
    EXPECT_EQ(empty.siteCount(), 0);
    EXPECT_FALSE(empty.site(1, 1000));
    EXPECT_FALSE(empty.site(23, 1));

    const QByteArray built = AlleleFrequencyTable::Builder().encoded();
    EXPECT_EQ(built, emptyTable());
    EXPECT_EQ(AlleleFrequencyTable(emptyTable() + "trailing bytes").siteCount(), 0);

    const QString wrong = QStringLiteral("Ungültiges Dateiformat: Allele frequencies: wrong format.");
    const QString truncated = QStringLiteral("Ungültiges Dateiformat: Allele frequencies: truncated.");
    QByteArray otherMagic = emptyTable();
    otherMagic[4] = 'X';
    EXPECT_EQ(decodeFailure("SNAF1000G"), wrong);
    EXPECT_EQ(decodeFailure(otherMagic), wrong);
    EXPECT_EQ(decodeFailure(emptyTable().chopped(1)), truncated);

    // One site on chromosome X; the block one byte short of its 11 bytes.
    AlleleFrequencyTable::Builder builder;
    builder.add(siteLine("X", 5000, 'C', 'T', {0.3, 0.3, 0.3, 0.3, 0.3, 0.3}));
    const QByteArray one = builder.encoded();
    ASSERT_EQ(one.size(), 10 + 23 * 4 + 11);
    EXPECT_EQ(decodeFailure(one.chopped(1)), truncated);
    // A count so large that 11 bytes a site would wrap a 32-bit sum.
    QByteArray huge = emptyTable();
    const unsigned char count[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(huge.data() + 10, count, 4);
    EXPECT_EQ(decodeFailure(huge), truncated);
}

TEST(AlleleFrequencyTable, KeepsUsableInformativeSitesInOrder)
{
    const test::SixFrequencies typical = {0.25, 0.4, 0.2, 0.05, 0.3, 0.1};
    const std::vector<std::string> lines = {
        "##INFO=<ID=AF,Number=A,Type=Float>",
        "#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO",
        "",
        siteLine("1", 100, 'A', 'G', typical),
        siteLine("1", 100, 'C', 'T', typical), // the same position again: the first stands
        siteLine("1", 90, 'C', 'T', typical), // behind the last kept one
        siteLine("1", 200, 'a', 'c', typical), // lower-case bases
        siteLine("1", 300, 'A', 'N', typical),
        withAlt(siteLine("1", 350, 'A', 'G', typical), "C,T"), // two ALT alleles
        withAlt(siteLine("1", 400, 'A', 'G', typical), "GT"), // an insertion
        siteLine("1", 500, 'A', 'C', {0.5, 0.009, 0.995, 0.0, 1.0, 0.001}), // no population informative
        siteLine("1", 600, 'A', 'C', {0.5, 0.0, 0.0, 0.0, 0.0, 0.01}), // only SAS informative
        siteLine("chrX", 700, 'G', 'A', typical),
        siteLine("Y", 800, 'G', 'A', typical),
        siteLine("MT", 900, 'G', 'A', typical),
        siteLine("GL000192.1", 950, 'G', 'A', typical),
        siteLine("2", 4294967295, 'G', 'A', typical), // the largest position a table holds
        siteLine("2", 4294967296, 'G', 'A', typical), // 2^32 does not fit
        siteLine("3", 0, 'G', 'A', typical),
        "3\t1000\trs1\tA\tG\t100\tPASS\tAF=0.5;AFR_AF=0.5;AMR_AF=0.5;EAS_AF=0.5;EUR_AF=0.5", // no SAS_AF
        "3\t1100\trs1\tA\tG\t100\tPASS\tAF=0.5;AFR_AF=nan;AMR_AF=0.5;EAS_AF=0.5;EUR_AF=0.5;SAS_AF=0.5",
        "3\t1200\trs1\tA\tG\t100\tPASS\tAF=0.5;AFR_AF=inf;AMR_AF=0.5;EAS_AF=0.5;EUR_AF=0.5;SAS_AF=0.5",
        "3\t1300\trs1\tA\tG\t100\tPASS\tAF=0.5;AFR_AF=1e999;AMR_AF=0.5;EAS_AF=0.5;EUR_AF=0.5;SAS_AF=0.5",
        "3\t1400\trs1\tA\tG\t100\tPASS\tXAF=0.1;AF=0.5;AFR_AF=0.5;AMR_AF=0.5;EAS_AF=0.5;EUR_AF=0.5;SAS_AF=0.5;AF=0.9",
        "3\t1500\trs1\tA\tG\t100\tPASS", // seven fields
    };
    AlleleFrequencyTable::Builder builder;
    for (const std::string& line : lines)
        builder.add(line);
    EXPECT_EQ(builder.kept(), 6);
    const AlleleFrequencyTable table(builder.encoded());

    const auto first = table.site(1, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ref, 'A');
    EXPECT_EQ(first->alt, 'G');
    EXPECT_EQ(first->frequencies, (std::array<double, 6>{0.252, 0.4, 0.2, 0.052, 0.3, 0.1}));
    for (const std::int64_t dropped : {90, 300, 350, 400, 500})
        EXPECT_FALSE(table.site(1, dropped)) << dropped;
    EXPECT_EQ(table.site(1, 200)->alt, 'C');
    EXPECT_EQ(table.site(1, 600)->frequencies[5], 0.012);
    EXPECT_EQ(table.site(23, 700)->ref, 'G');
    EXPECT_EQ(table.site(2, 4294967295)->alt, 'A');
    // The first entry of a key counts, and a key must match whole ("XAF" is not "AF").
    EXPECT_EQ(table.site(3, 1400)->frequencies[0], 0.5);
    for (const std::int64_t dropped : {1000, 1100, 1200, 1300, 1500})
        EXPECT_FALSE(table.site(3, dropped)) << dropped;
    EXPECT_EQ(table.siteCount(), 6);

    // Out-of-range arguments read nothing.
    EXPECT_FALSE(table.site(0, 100));
    EXPECT_FALSE(table.site(24, 100));
    EXPECT_FALSE(table.site(1, 0));
    EXPECT_FALSE(table.site(2, 4294967296 + 4294967295));
}

TEST(AlleleFrequencyTable, QuantisesFrequenciesToTwoHundredFiftieths)
{
    struct Case {
        double frequency;
        std::uint8_t stored;
    };
    const Case cases[] = {{0.002, 1}, {0.001, 0}, {-0.3, 0}, {0.998, 250}, {1.7, 250}, {0.5, 125}, {0.0059, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(AlleleFrequencyTable::Builder::quantize(c.frequency), c.stored) << c.frequency;

    // Read back as q / 250.
    const auto table = tableOf({siteLine("5", 10, 'T', 'C', {0.002, 0.998, 0.5, 0.001, 0.75, 0.02})});
    EXPECT_EQ(table.site(5, 10)->frequencies, (std::array<double, 6>{0.004, 1.0, 0.5, 0.0, 0.752, 0.02}));
}

TEST(AlleleFrequencyTable, FindsEverySiteOfALargeTable)
{
    AlleleFrequencyTable::Builder builder;
    for (std::int64_t i = 0; i < 5000; ++i)
        builder.add(siteLine(std::to_string(1 + i % 3), 17 + i * 11, 'G', 'T', {0.2, 0.3, 0.1, 0.1, 0.4, 0.2}));
    const AlleleFrequencyTable table(builder.encoded());
    int found = 0;
    for (std::int64_t i = 0; i < 5000; ++i) {
        found += table.site(int(1 + i % 3), 17 + i * 11).has_value();
        EXPECT_FALSE(table.site(int(1 + i % 3), 18 + i * 11));
    }
    EXPECT_EQ(found, 5000);
    EXPECT_FALSE(table.site(1, 16));
    EXPECT_FALSE(table.site(4, 17));
}
