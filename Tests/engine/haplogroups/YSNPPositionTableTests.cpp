#include "YBrowseFixtures.h"
#include "engine/haplogroups/YSNPPositionTable.h"

#include <gtest/gtest.h>

using namespace sorvid;

namespace {

/// The table as text: "position derived names" per entry, entries joined by " | ".
std::string render(const YSNPPositionTable& table)
{
    std::string out;
    for (const YSNPPositionTable::Entry& entry : table.entries()) {
        if (!out.empty())
            out += " | ";
        out += std::to_string(entry.position) + ' ' + char(entry.derived) + ' '
             + table.names(entry).join(QLatin1Char(',')).toStdString();
    }
    return out;
}

} // namespace

TEST(YSNPPositionTable, ReadsOneLineByTheRulesOfTheList)
{
    struct Case {
        const char* what;
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"ancestral REF", "chrY\t100\tM1\tA\tG\t.\t.\tNS=1;AA=A", "100 G M1"},
        {"ancestral ALT, lower case", "chrY\t100\tM1\tA\tG\t.\t.\tAA=g", "100 A M1"},
        {"AA not first, empty items", "chrY\t100\tM1\tc\tt\t.\t.\t;;NS=1;;AA=C;AAX=T", "100 T M1"},
        {"REF equals ALT", "chrY\t100\tM1\tA\tA\t.\t.\tAA=A", ""},
        {"no AA item", "chrY\t100\tM1\tA\tG\t.\t.\tNS=1;XAA=A", ""},
        {"ancestral neither REF nor ALT", "chrY\t100\tM1\tA\tG\t.\t.\tAA=T", ""},
        {"ancestral of two letters", "chrY\t100\tM1\tA\tG\t.\t.\tAA=AG", ""},
        {"REF longer than one letter", "chrY\t100\tM1\tAT\tG\t.\t.\tAA=G", ""},
        {"ALT not a base", "chrY\t100\tM1\tA\tN\t.\t.\tAA=A", ""},
        {"two names, trimmed and upper-cased", "chrY\t100\tm1, p2 \tA\tG\t.\t.\tAA=A", "100 G M1,P2"},
        {"empty and dot names dropped", "chrY\t100\t,M1,, . ,\tA\tG\t.\t.\tAA=A", "100 G M1"},
        {"ID of a dot", "chrY\t100\t.\tA\tG\t.\t.\tAA=A", ""},
        {"POS not a number", "chrY\t1e5\tM1\tA\tG\t.\t.\tAA=A", ""},
        {"seven fields", "chrY\t100\tM1\tA\tG\t.\t.", ""},
        {"comment", "#chrY\t100\tM1\tA\tG\t.\t.\tAA=A", ""},
        {"further fields after INFO", "chrY\t100\tM1\tA\tG\t.\t.\tAA=A\tGT\t1\textra", "100 G M1"},
        {"carriage return", "chrY\t100\tM1\tA\tG\t.\t.\tAA=A\r", "100 G M1"},
        {"non-ASCII name", "chrY\t100\tm\xc3\xa4\tA\tG\t.\t.\tAA=A", "100 G M\xc3\x84"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render(YSNPPositionTable::parse(c.line)), c.expected) << c.what;
}

TEST(YSNPPositionTable, MergesLinesOfOnePositionAndDropsDisagreement)
{
    const QByteArray text = test::ybrowseHeader
                          // Agreeing lines share one entry, names in file order, repeats kept.
                          + test::ybrowseLine(300, "A1", 'C', 'T')
                          + test::ybrowseLine(300, "A2,A1", 'C', 'T')
                          // Disagreeing lines remove the entry; a later line starts a new one.
                          + test::ybrowseLine(200, "B1", 'A', 'G') + test::ybrowseLine(200, "B2", 'A', 'C')
                          + test::ybrowseLine(200, "B3", 'A', 'C')
                          // Disagreement alone leaves nothing.
                          + test::ybrowseLine(100, "C1", 'G', 'A') + test::ybrowseLine(100, "C2", 'G', 'T') + "\n\n"
                          + test::ybrowseLine(50, "D1", 'T', 'C');
    const YSNPPositionTable table = YSNPPositionTable::parse(std::string_view(text.constData(), text.size()));
    EXPECT_EQ(render(table), "50 C D1 | 200 C B3 | 300 T A1,A2,A1");

    ASSERT_NE(table.find(300), nullptr);
    EXPECT_EQ(table.find(300)->derived, 'T');
    EXPECT_EQ(table.find(100), nullptr);
    EXPECT_EQ(table.find(301), nullptr);
    EXPECT_TRUE(YSNPPositionTable::parse("").empty());
}
