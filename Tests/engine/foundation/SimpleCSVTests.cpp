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
