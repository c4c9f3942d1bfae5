#include "engine/foundation/FileStreamingError.h"
#include "engine/haplogroups/YSTR.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

YSTRProfile profile(std::initializer_list<std::pair<const char*, const char*>> markers, std::int64_t id = 0)
{
    YSTRProfile p;
    p.id = id;
    for (const auto& [marker, value] : markers)
        p.markers.push_back({QString::fromLatin1(marker), QString::fromLatin1(value)});
    return p;
}

QString markerList(const YSTRProfile& p)
{
    QStringList parts;
    for (const YSTRMarker& m : p.markers)
        parts.append(m.marker + QLatin1Char('=') + m.value);
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(YSTRParser, RowPerKitTables)
{
    test::TempDir dir;
    test::writeFile(dir / "kits.csv", "Kit Number,Name,Full Name,Kit #,Haplogroup,DYS393,dys 390,DYS19,DYS391,DYS385\n"
                                      "123,Paul,P. Smith,999,R-M269,13,24,14,-,11-14\n"
                                      "456,Jan,,,,0,-,,,\n"
                                      "789,,,,,13,null,15\n");
    const auto profiles = YSTRParser::parse(dir / "kits.csv");
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].id, 0);
    EXPECT_EQ(profiles[0].kit, QStringLiteral("123"));
    EXPECT_EQ(profiles[0].name, QStringLiteral("Paul"));
    EXPECT_EQ(profiles[0].haplogroup, QStringLiteral("R-M269"));
    EXPECT_EQ(markerList(profiles[0]), QStringLiteral("DYS393=13 DYS 390=24 DYS19=14 DYS385=11-14"));
    // The second row has no values and yields no profile; the third keeps its own row index, loses the
    // cells beyond its end and keeps non-numeric text.
    EXPECT_EQ(profiles[1].id, 2);
    EXPECT_EQ(profiles[1].name, std::nullopt);
    EXPECT_EQ(profiles[1].haplogroup, std::nullopt);
    EXPECT_EQ(markerList(profiles[1]), QStringLiteral("DYS393=13 DYS 390=null DYS19=15"));
}

TEST(YSTRParser, TransposedTablesAndFilesWithoutValues)
{
    test::TempDir dir;
    test::writeFile(dir / "list.csv", "DYS393,13\ndys 390,24,extra\nMarker,Value\nDYS19,-\nDYS391\n");
    const auto profiles = YSTRParser::parse(dir / "list.csv");
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].id, 0);
    EXPECT_FALSE(profiles[0].kit);
    EXPECT_EQ(markerList(profiles[0]), QStringLiteral("DYS393=13 DYS 390=24 DYS19=-"));

    // Four marker columns read as transposed: the rows start with kit numbers, so nothing is found.
    test::writeFile(dir / "four.csv", "Kit,DYS393,DYS390,DYS19,DYS391\n1,13,24,14,10\n");
    test::writeFile(dir / "comments.csv", "# only\n# comments\n");
    test::writeFile(dir / "empty.csv", "");
    for (const char* name : {"four.csv", "comments.csv", "empty.csv"})
        EXPECT_TRUE(YSTRParser::parse(dir / name).empty()) << name;
    EXPECT_THROW(YSTRParser::parse(dir / "missing.csv"), Error);
}

TEST(YSTRParser, TabAndSemicolonTablesReadLikeCommaTables)
{
    test::TempDir dir;
    test::writeFile(dir / "kits.tsv", "Kit\tName\tDYS393\tDYS390\tDYS19\tDYS391\tDYS385\n"
                                      "B1\tAnn Lee\t13\t24\t14\t11\t11-14\n");
    test::writeFile(dir / "kits.csv", "\"Kit\";\"Name\";\"DYS393\";\"DYS390\";\"DYS19\";\"DYS391\";\"DYS385\"\n"
                                      "\"B1\";\"Ann Lee\";13;24;14;11;11-14\n");
    test::writeFile(dir / "list.txt", "Marker\tValue\nDYS393\t13\nDYS390\t24\n");
    for (const char* name : {"kits.tsv", "kits.csv"}) {
        const auto profiles = YSTRParser::parse(dir / name);
        ASSERT_EQ(profiles.size(), 1u) << name;
        EXPECT_EQ(profiles[0].kit, QStringLiteral("B1")) << name;
        EXPECT_EQ(profiles[0].name, QStringLiteral("Ann Lee")) << name;
        EXPECT_EQ(markerList(profiles[0]), QStringLiteral("DYS393=13 DYS390=24 DYS19=14 DYS391=11 DYS385=11-14"))
            << name;
    }
    const auto transposed = YSTRParser::parse(dir / "list.txt");
    ASSERT_EQ(transposed.size(), 1u);
    EXPECT_EQ(markerList(transposed[0]), QStringLiteral("DYS393=13 DYS390=24"));
}

TEST(YSTRProfile, PanelNameByMarkerCount)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Y-0"},   {12, "Y-12"}, {24, "Y-24"},  {25, "Y-25"},   {36, "Y-25"},   {37, "Y-37"},
        {66, "Y-37"}, {67, "Y-67"}, {110, "Y-67"}, {111, "Y-111"}, {299, "Y-111"}, {389, "Big Y-700 (389 STR)"}};
    for (const auto& [count, panel] : cases) {
        YSTRProfile p;
        p.markers.resize(std::size_t(count));
        EXPECT_EQ(p.panelName(), QString::fromLatin1(panel)) << count;
    }
}

TEST(YSTRComparer, ReadsRepeatCountsOutOfValueTexts)
{
    using V = std::vector<std::int64_t>;
    const std::pair<const char*, V> cases[] = {
        {"11-14", {11000, 14000}},
        {"15-15-16-17", {15000, 15000, 16000, 17000}},
        {"13.2", {13200}},
        {"12/13", {12000, 13000}},
        {"12 13", {12000, 13000}},
        {"14a", {14000}},
        {"-", {}},
        {"null", {}},
        {"", {}},
        {"0", {0}},
        {"-12", {12000}},
        {"1.2.3", {}},
        {"99999999999999999999", {}},
        {"12-9999999", {}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(YSTRComparer::numbers(QString::fromLatin1(text)), expected) << text;
    EXPECT_TRUE(YSTRComparer::numbers(QString::fromUtf8("\xD9\xA1\xD9\xA2")).empty()); // Arabic-Indic digits
}

TEST(YSTRComparer, DistancesMarkerByMarker)
{
    struct Case {
        const char* what;
        YSTRProfile a;
        YSTRProfile b;
        std::int64_t compared;
        std::int64_t distance;
    };
    const Case cases[] = {
        {"DYS389II without its DYS389I part", profile({{"DYS389I", "13"}, {"DYS389II", "29"}}),
         profile({{"DYS389I", "14"}, {"DYS389II", "30"}}), 2, 1},
        {"DYS389B likewise", profile({{"DYS389I", "13"}, {"DYS389B", "29"}}),
         profile({{"DYS389I", "14"}, {"DYS389B", "30"}}), 2, 1},
        {"DYS389II in full when one side lacks DYS389I", profile({{"DYS389I", "13"}, {"DYS389II", "29"}}),
         profile({{"DYS389II", "30"}}), 1, 1},
        // A DYS389I of 0 is missing, not zero repeats: nothing is subtracted on either side.
        {"DYS389I of 0 is missing", profile({{"DYS389I", "0"}, {"DYS389II", "29"}}),
         profile({{"DYS389I", "13"}, {"DYS389II", "29"}}), 1, 0},
        {"copies paired by rank", profile({{"DYS385", "11-14"}}), profile({{"DYS385", "14-11"}}), 1, 0},
        {"one copy off", profile({{"DYS385", "11-14"}}), profile({{"DYS385", "11-15"}}), 1, 1},
        {"extra copy", profile({{"DYS385", "15-16-17"}}), profile({{"DYS385", "15-16"}}), 1, 1},
        {"step-wise multi-copy", profile({{"DYS385", "11-14"}}), profile({{"DYS385", "13-17"}}), 1, 5},
        {"infinite alleles: one a copy", profile({{"DYS464", "15-15-16-17"}}), profile({{"DYS464", "15-16-16-20"}}), 1,
         2},
        {"CDY", profile({{"CDY", "35-38"}}), profile({{"CDY", "35-37"}}), 1, 1},
        {"YCAII", profile({{"YCAII", "19-23"}}), profile({{"YCAII", "19-21"}}), 1, 1},
        {"DYF395S1B", profile({{"DYF395S1B", "15"}}), profile({{"DYF395S1B", "18"}}), 1, 1},
        {"zero or a zero copy is skipped", profile({{"DYS19", "0"}, {"DYS385", "12-0"}}),
         profile({{"DYS19", "14"}, {"DYS385", "12-13"}}), 0, 0},
        {"unreadable values are skipped", profile({{"DYS19", "null"}, {"DYS390", "-"}, {"DYS391", ""}}),
         profile({{"DYS19", "14"}, {"DYS390", "24"}, {"DYS391", "n/a"}}), 0, 0},
        {"partial repeats", profile({{"DYS19", "13"}, {"DYS390", "12"}, {"DYS391", "14.2"}}),
         profile({{"DYS19", "13.2"}, {"DYS390", "13.2"}, {"DYS391", "13.2"}}), 3, 1 + 2 + 1},
        // Equal fractions cancel: one whole repeat apart is one step.
        {"16.1 against 15.1", profile({{"DYS458", "16.1"}}), profile({{"DYS458", "15.1"}}), 1, 1},
        {"a repeated marker compares twice", profile({{"DYS19", "14"}, {"DYS19", "15"}}), profile({{"DYS19", "14"}}), 2,
         1},
        {"names match exactly", profile({{"DYS 19", "14"}}), profile({{"DYS19", "15"}}), 0, 0},
        {"markers only B has do not count", profile({{"DYS19", "14"}}), profile({{"DYS19", "14"}, {"DYS390", "24"}}), 1,
         0},
    };
    for (const Case& c : cases) {
        const YSTRComparisonEntry entry = YSTRComparer::compare(c.a, c.b);
        EXPECT_EQ(entry.compared, c.compared) << c.what;
        EXPECT_EQ(entry.distance, c.distance) << c.what;
        std::int64_t sum = 0;
        for (const YSTRDifference& d : entry.differences) {
            EXPECT_GE(d.steps, 1) << c.what;
            sum += d.steps;
        }
        EXPECT_EQ(sum, entry.distance) << c.what;
    }
    // Differences keep the value texts as the profiles hold them, not the reduced DYS389 numbers.
    const auto entry = YSTRComparer::compare(profile({{"DYS389I", "13"}, {"DYS389II", "29"}}),
                                             profile({{"DYS389I", "14"}, {"DYS389II", "31"}}));
    ASSERT_EQ(entry.differences.size(), 2u);
    EXPECT_EQ(entry.differences[1],
              (YSTRDifference{QStringLiteral("DYS389II"), QStringLiteral("29"), QStringLiteral("31"), 1}));
}

TEST(YSTRComparer, RelationshipKeyAtTheBandEdges)
{
    const std::tuple<std::int64_t, std::int64_t, const char*> cases[] = {
        {11, 0, "ystr.insufficient"}, {12, 1, "ystr.related"},    {12, 2, "ystr.notRelated"},
        {30, 4, "ystr.related"},      {30, 5, "ystr.notRelated"}, {60, 7, "ystr.related"},
        {60, 8, "ystr.notRelated"},   {100, 10, "ystr.related"},  {100, 11, "ystr.notRelated"},
        {0, 0, "ystr.insufficient"},
    };
    for (const auto& [compared, distance, key] : cases) {
        YSTRComparisonEntry entry{{}, compared, distance, {}};
        EXPECT_EQ(entry.relationshipKey(), QString::fromLatin1(key)) << compared << " " << distance;
    }
}

TEST(YSTRComparer, ComparesTheFirstProfileOfFileAWithEveryProfileOfFileB)
{
    test::TempDir dir;
    const char* header = "Kit,DYS393,DYS390,DYS19,DYS391,DYS385\n";
    test::writeFile(dir / "a.csv", std::string(header) + "A1,13,24,14,10,11-14\nA2,1,1,1,1,1\n");
    test::writeFile(dir / "b.csv", std::string(header)
                                       + "B0,13,24,14,12,11-14\n"
                                         "B1,13,24,14,10,-\n"
                                         "B2,13,24,14,10,11-14\n");
    const YSTRComparison result = YSTRComparer::compare(dir / "a.csv", dir / "b.csv");
    EXPECT_EQ(result.base.kit, QStringLiteral("A1"));
    QStringList order;
    for (const YSTRComparisonEntry& e : result.entries)
        order.append(QStringLiteral("%1:%2/%3").arg(*e.profile.kit).arg(e.distance).arg(e.compared));
    // By distance, then more markers compared first.
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("B2:0/5 B1:0/4 B0:2/5"));

    test::writeFile(dir / "none.csv", "just,text\n");
    const auto detail = [&](const char* a, const char* b) {
        try {
            YSTRComparer::compare(dir / a, dir / b);
        } catch (const FileStreamingError& error) {
            return error.detail();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_EQ(detail("none.csv", "none.csv"), QStringLiteral("Keine Y-STR-Werte in Datei 1."));
    EXPECT_EQ(detail("a.csv", "none.csv"), QStringLiteral("Keine Y-STR-Werte in Datei 2."));
    EXPECT_THROW(YSTRComparer::compare(dir / "missing.csv", dir / "none.csv"), Error);
}
