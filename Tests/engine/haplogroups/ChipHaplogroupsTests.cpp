#include "MtFixtures.h"
#include "YBrowseFixtures.h"
#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/ChipHaplogroups.h"
#include "engine/haplogroups/PhyloTreeMT.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

/// The markers as text: "Y 100A 200G | MT 73G".
std::string render(const ChipUniparentalMarkers& markers)
{
    std::string out = "Y";
    for (const auto& [position, base] : markers.y)
        out += ' ' + std::to_string(position) + char(base);
    out += " | MT";
    for (const auto& [position, base] : markers.mt)
        out += ' ' + std::to_string(position) + char(base);
    return out;
}

std::string readText(const char* text)
{
    test::TempDir dir;
    test::writeFile(dir / "chip.txt", text);
    return render(ChipHaplogroups::readMarkers(dir / "chip.txt"));
}

} // namespace

TEST(ChipHaplogroups, ReadsTheUniparentalCallsOfEachHeaderLayout)
{
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"header in a comment, tabs",
         "# raw data\n# rsid\tchromosome\tposition\tgenotype\n"
         "rs1\t1\t500\tAG\nrs2\tY\t100\tA\nrs3\tMT\t73\tG\n#Y\t999\tT\nrs4\tX\t7\tC\n",
         "Y 100A | MT 73G"},
        {"quoted upper-case columns, commas",
         "\"RSID\",\"CHROMOSOME\",\"POSITION\",\"RESULT\"\n\"rs1\",\"Y\",\"100\",\"TT\"\n\"rs2\",\"MT\",\"16519\","
         "\"CC\"\n",
         "Y 100T | MT 16519C"},
        {"allele columns, numeric chromosomes",
         "rsid\tchromosome\tposition\tallele1\tallele2\n"
         "rs1\t24\t100\tG\tG\nrs2\t26\t73\tA\tA\nrs3\t25\t5\tC\tC\nrs4\t23\t6\tT\tT\nrs5\t24\t200\t0\t0\n",
         "Y 100G | MT 73A"},
        {"allele1 without allele2 gives no call", "rsid\tchromosome\tposition\tallele1\nrs1\tY\t100\tA\n", "Y | MT"},
        {"a chr column is no chromosome column", "rsid,chr,position,result\nrs1,Y,100,A\n", "Y | MT"},
        {"no header at all", "rs1\tY\t100\tA\n", "Y | MT"},
        {"semicolons", "RSID;CHROMOSOME;POSITION;RESULT\nrs1;Y;100;A\nrs2;MT;73;G\n", "Y 100A | MT 73G"},
        {"an empty header cell keeps its place", "RSID,,CHROMOSOME,POSITION,RESULT\nrs1,note,Y,100,A\nrs2,,MT,73,G\n",
         "Y 100A | MT 73G"},
        {"lines before the header are skipped", "exported today\nrs0,Y,50,A\nrsid,chromosome,pos,result\nrs1,Y,100,C\n",
         "Y 100C | MT"},
        {"chromosome names",
         "rsid,chromosome,position,result\nrs1,chrY,1,A\nrs2,ChrM,2,C\nrs3,chrMT,3,G\nrs4,XY,4,T\nrs5, \"y\" ,5,T\n",
         "Y 1A 5T | MT 2C 3G"},
        {"positions",
         "rsid,chromosome,position,result\nrs1,MT,16569,A\nrs2,MT,16570,A\nrs3,MT,0,A\nrs4,Y,0,A\n"
         "rs5,Y,12a,A\nrs6,Y,-4,A\nrs7,Y, \"77\" ,A\n",
         "Y 77A | MT 16569A"},
        {"calls",
         "rsid,chromosome,position,result\nrs1,Y,1,AG\nrs2,Y,2,--\nrs3,Y,3,A\nrs4,Y,4,gg\nrs5,Y,5,DD\nrs6,Y,6,I\n"
         "rs7,Y,7,AAA\nrs8,Y,8,\nrs9,Y,9\n",
         "Y 3A 4G | MT"},
        {"the later line wins", "rsid,chromosome,position,result\nrs1,Y,100,A\nrs2,Y,100,G\n", "Y 100G | MT"},
        {"carriage returns", "rsid,chromosome,position,result\r\nrs1,Y,100,A\r\n", "Y 100A | MT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readText(c.text), c.expected) << c.what;
}

TEST(ChipHaplogroups, ReportsAMissingFileAndReadsAnEmptyOneAsNoCalls)
{
    test::TempDir dir;
    try {
        ChipHaplogroups::readMarkers(dir / "missing.txt");
        ADD_FAILURE() << "a missing file was read";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.kind(), FileStreamingError::Kind::cannotOpenFile);
    }
    EXPECT_EQ(readText(""), "Y | MT");
}

TEST(ChipHaplogroups, NamesTheChromosomeAndTheBaseOfACall)
{
    const std::pair<const char*, std::optional<char>> chromosomes[] = {
        {"Y", 'Y'},  {"24", 'Y'},   {"chrY", 'Y'},   {"\" y \"", 'Y'}, {"MT", 'M'}, {"M", 'M'},
        {"26", 'M'}, {"chrM", 'M'}, {"CHRMT", 'M'},  {"X", {}},        {"XY", {}},  {"23", {}},
        {"25", {}},  {"1", {}},     {"chrchrY", {}}, {"", {}},         {"YY", {}},
    };
    for (const auto& [text, kind] : chromosomes)
        EXPECT_EQ(ChipHaplogroups::chromosomeKind(text), kind) << text;

    const std::pair<const char*, std::optional<std::uint8_t>> calls[] = {
        {"A", 'A'}, {"AA", 'A'}, {"gg", 'G'}, {"t", 'T'}, {"cC", 'C'}, {"AG", {}}, {"--", {}},
        {"00", {}}, {"", {}},    {"I", {}},   {"D", {}},  {"DD", {}},  {"N", {}},  {"AAA", {}},
    };
    for (const auto& [text, base] : calls)
        EXPECT_EQ(ChipHaplogroups::hemizygousBase(text), base) << text;
}

TEST(ChipHaplogroups, ReadsMtCallsAgainstTheRCRSOnEitherStrand)
{
    SORVID_REQUIRE_MT_DATA();
    const std::string& rcrs = PhyloTreeMT::shared().rcrs;
    const auto firstWith = [&](char base) { return std::int32_t(rcrs.find(base)) + 1; };

    // Per reference base, what the calls G, A, T and C report: a base, or '-' for nothing.
    const std::pair<char, const char*> rules[] = {{'A', "G--G"}, {'G', "-AA-"}, {'C', "-TT-"}, {'T', "C--C"}};
    const char calls[] = {'G', 'A', 'T', 'C'};
    for (const auto& [reference, reported] : rules) {
        const std::int32_t position = firstWith(reference);
        for (std::size_t i = 0; i < 4; ++i) {
            const MtSampleProfile profile = ChipHaplogroups::mtProfile({{position, std::uint8_t(calls[i])}});
            std::vector<std::string> expected;
            if (reported[i] != '-')
                expected.push_back(std::to_string(position) + reported[i]);
            EXPECT_EQ(profile.mutations, expected) << "reference " << reference << ", call " << calls[i];
            EXPECT_EQ(profile.covered.positions, std::vector<std::int32_t>{position});
        }
    }

    // Ascending order, the N of the rCRS taken as called, and positions outside the rCRS not covered but
    // counted among the calls.
    const std::int32_t c = firstWith('C');
    const MtSampleProfile profile =
        ChipHaplogroups::mtProfile({{0, 'A'}, {3107, 'C'}, {c, 'T'}, {16569, std::uint8_t(rcrs.back())}, {16570, 'A'}});
    const std::vector<std::string> mutations{std::to_string(c) + "T", "3107C"};
    EXPECT_EQ(profile.mutations, mutations);
    EXPECT_EQ(profile.covered.positions, (std::vector<std::int32_t>{c, 3107, 16569}));
    EXPECT_EQ(profile.sequenceLength, 5);
    EXPECT_EQ(profile.unknownBases, 0);
    EXPECT_EQ(ChipHaplogroups::mtProfile({}), MtSampleProfile{});
}

TEST(ChipHaplogroups, NamesTheYSNPsCalledDerived)
{
    const QByteArray text = test::ybrowseHeader + test::ybrowseLine(100, "M1,P2", 'C', 'T')
                          + test::ybrowseLine(200, "M3", 'A', 'G') + test::ybrowseLine(300, "M4", 'G', 'A');
    const YSNPPositionTable table = YSNPPositionTable::parse(std::string_view(text.constData(), text.size()));

    ChipUniparentalMarkers markers;
    markers.y = {{100, 'T'}, {200, 'A'}, {300, 'C'}, {400, 'G'}};
    markers.mt = {{100, 'T'}};
    EXPECT_EQ(ChipHaplogroups::yDerived(markers, table), (QSet<QString>{QStringLiteral("M1"), QStringLiteral("P2")}));
    markers.y[200] = 'G';
    EXPECT_EQ(ChipHaplogroups::yDerived(markers, table),
              (QSet<QString>{QStringLiteral("M1"), QStringLiteral("P2"), QStringLiteral("M3")}));
    EXPECT_TRUE(ChipHaplogroups::yDerived(markers, YSNPPositionTable()).isEmpty());
    EXPECT_TRUE(ChipHaplogroups::yDerived(ChipUniparentalMarkers{}, table).isEmpty());
}

TEST(ChipHaplogroups, AFileOfMoreDistinctYCallsThanTheBoundIsRefused)
{
    test::TempDir dir;
    // Four Y calls at three positions: a repeated position is one call.
    test::writeFile(dir / "chip.txt", "rsid\tchromosome\tposition\tgenotype\n"
                                      "r1\tY\t100\tA\nr2\tY\t200\tC\nr3\tY\t100\tG\nr4\tMT\t73\tG\nr5\tY\t300\tT\n");
    EXPECT_EQ(render(ChipHaplogroups::readMarkers(dir / "chip.txt", 3)), "Y 100G 200C 300T | MT 73G");
    try {
        ChipHaplogroups::readMarkers(dir / "chip.txt", 2);
        ADD_FAILURE() << "a file past the bound was read";
    } catch (const FileStreamingError& error) {
        EXPECT_EQ(error.detail(), QStringLiteral("mehr als 2 Datensätze in einer Datei"));
    }
}
