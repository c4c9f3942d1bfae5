#include "engine/foundation/SimpleCSV.h"
#include "platform/tasks/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvid;
using BigYDatasetChecker::simpleCSVText;

TEST(SimpleCSV, SplitsAtUnquotedCommasAndTrimsBlanks)
{
    const SimpleTable table = simpleCSVText(QString::fromUtf8("# comment\na,b\n"
                                                              " 1 ,\t2\xC2\xA0\r\n"
                                                              "\"x, y\",c\n"
                                                              "\"say \"\"hi\"\"\",\"open, rest\n"
                                                              "end,\n"
                                                              "   \n"
                                                              "\n"
                                                              " # kept\n"
                                                              "tab\tseparated\xE2\x80\xA8last"));
    EXPECT_EQ(table.header, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    const std::vector<QStringList> expected{
        {QStringLiteral("1"), QStringLiteral("2")},
        {QStringLiteral("x, y"), QStringLiteral("c")},
        {QStringLiteral("say hi"), QStringLiteral("open, rest")},
        {QStringLiteral("end"), QString()},
        {QString()},
        {QStringLiteral("# kept")},
        {QStringLiteral("tab\tseparated")},
        {QStringLiteral("last")},
    };
    EXPECT_EQ(table.rows, expected);
}

TEST(SimpleCSV, EmptyFileGivesNothingAndBadUTF8Fails)
{
    test::TempDir dir;
    test::writeFile(dir / "empty.csv", "");
    const SimpleTable empty = BigYDatasetChecker::simpleCSV(dir / "empty.csv");
    EXPECT_TRUE(empty.header.isEmpty());
    EXPECT_TRUE(empty.rows.empty());
    test::writeBytes(dir / "latin1.csv", QByteArray("name\nM\xfcller\n"));
    EXPECT_THROW(BigYDatasetChecker::simpleCSV(dir / "latin1.csv"), Error);
    EXPECT_THROW(BigYDatasetChecker::simpleCSV(dir / "missing.csv"), Error);
}

TEST(SimpleCSV, SplitsAtTheSeparatorThatTheHeaderUses)
{
    struct Case {
        const char* name;
        const char* text;
        QChar separator;
        QStringList header;
        std::vector<QStringList> rows;
    };
    const Case cases[] = {
        {"tabs",
         "Name\tDYS393\tDYS390\nAnn Lee\t13\t24\n",
         QLatin1Char('\t'),
         {QStringLiteral("Name"), QStringLiteral("DYS393"), QStringLiteral("DYS390")},
         {{QStringLiteral("Ann Lee"), QStringLiteral("13"), QStringLiteral("24")}}},
        {"semicolons, a comma inside a cell",
         "\"Kit\";\"DYS385\"\nB1;11,14\n",
         QLatin1Char(';'),
         {QStringLiteral("Kit"), QStringLiteral("DYS385")},
         {{QStringLiteral("B1"), QStringLiteral("11,14")}}},
        // A comma header keeps the comma even when a later line holds tabs.
        {"commas",
         "# made by hand\na,b\n1\t2,3\n",
         QLatin1Char(','),
         {QStringLiteral("a"), QStringLiteral("b")},
         {{QStringLiteral("1\t2"), QStringLiteral("3")}}},
        // Separators inside quotes do not count: the header has one comma and no tab outside them.
        {"quoted tabs", "\"a\tb\",c\n", QLatin1Char(','), {QStringLiteral("a\tb"), QStringLiteral("c")}, {}},
        {"one column", "SNP\nM269\n", QLatin1Char(','), {QStringLiteral("SNP")}, {{QStringLiteral("M269")}}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(BigYDatasetChecker::separatorOf(text), c.separator) << c.name;
        const SimpleTable table = simpleCSVText(text);
        EXPECT_EQ(table.header, c.header) << c.name;
        EXPECT_EQ(table.rows, c.rows) << c.name;
    }
}

TEST(SimpleCSV, AQuotedCellRunsOverLineBreaksUntilItCloses)
{
    const SimpleTable table = simpleCSVText(QString::fromUtf8("Name,Note,Haplogroup\r\n"
                                                              "Ann,\"first line\r\n"
                                                              "\r\n"
                                                              "# not a comment here\n"
                                                              "said \"\"yes\"\"\",R-M269\n"
                                                              "Bob,5'10\" tall,I-M253\n"
                                                              "Cy,\"never closed\n"
                                                              "Dan,x,J-M172\n"));
    const std::vector<QStringList> expected{
        {QStringLiteral("Ann"), QStringLiteral("first line\n\n# not a comment here\nsaid yes"),
         QStringLiteral("R-M269")},
        // A quote in the middle of a cell, and one that nothing closes, end with their line.
        {QStringLiteral("Bob"), QStringLiteral("5'10 tall,I-M253")},
        {QStringLiteral("Cy"), QStringLiteral("never closed")},
        {QStringLiteral("Dan"), QStringLiteral("x"), QStringLiteral("J-M172")},
    };
    EXPECT_EQ(table.rows, expected);
}

TEST(SimpleCSV, RefusesATablePastItsBoundsBeforeKeepingIt)
{
    const TableLimits limits{.largestRows = 3, .largestCellsPerRow = 4, .largestCells = 10};
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"a,b,c,d\n1,2,3,4\n", false},    {"a,b,c,d,e\n", true}, // five cells in a row
        {"a,b\n1,2\n3,4\n", false},       {"a\n1\n2\n3\n", true}, // four rows
        {"a,b,c,d\n1,2,3,4\n,,\n", true}, // eleven cells
        {"# ,,,,,,,,,,\n\n\na\n", false}, // comments and blank lines are no rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString failure =
            test::failureOf([&] { simpleCSVText(QString::fromUtf8(c.text), limits, QStringLiteral("t.csv")); });
        EXPECT_EQ(failure.contains(QStringLiteral("The table t.csv has too many rows or cells")), c.refused)
            << failure.toStdString();
    }
}
