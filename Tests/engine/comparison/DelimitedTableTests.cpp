// The table writer of every export: bytes, formula guard and quoting in both formats.

#include "engine/comparison/DelimitedTable.h"

#include <gtest/gtest.h>

using namespace sorvid;
using Format = DelimitedTable::Format;

namespace {

/// Bytes from hexadecimal pairs; blanks between them are skipped.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

TEST(DelimitedTable, WritesBothFormatsByteForByte)
{
    const DelimitedTable table{{QStringLiteral("a"), QStringLiteral("b")},
                               {{QStringLiteral("1,5"), QStringLiteral("x\"y")}}};
    EXPECT_EQ(table.data(Format::csv), hex("EF BB BF 61 2C 62 0D 0A 22 31 2C 35 22 2C 22 78 22 22 79 22 0D 0A"));
    EXPECT_EQ(table.data(Format::tsv), hex("61 09 62 0D 0A 31 2C 35 09 22 78 22 22 79 22 0D 0A"));
    EXPECT_EQ(DelimitedTable{}.data(Format::csv), hex("EFBBBF0D0A"));
    EXPECT_EQ(DelimitedTable{}.data(Format::tsv), hex("0D0A"));

    // Rows keep their own number of cells, and text outside ASCII is UTF-8.
    const DelimitedTable ragged{
        {QStringLiteral("a"), QStringLiteral("b")},
        {{QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("Zoë")}, {}}};
    EXPECT_EQ(ragged.data(Format::tsv), QByteArray("a\tb\r\n1\r\n2\t3\tZo\xC3\xAB\r\n\r\n"));
}

TEST(DelimitedTable, GuardsFormulasButNotNumbersAndQuotesOnlyWhatTheFormatNeeds)
{
    struct Case {
        const char* cell;
        const char* csv;
        const char* tsv;
    };
    for (const Case& c : {Case{"=1+2", "'=1+2", "'=1+2"}, Case{"-42", "-42", "-42"}, Case{"+0.5", "+0.5", "+0.5"},
                          Case{"-1e-4", "-1e-4", "-1e-4"}, Case{"-", "'-", "'-"}, Case{"@user", "'@user", "'@user"},
                          Case{"+ 3", "'+ 3", "'+ 3"}, Case{" -5", "' -5", "' -5"}, Case{"  =x", "'  =x", "'  =x"},
                          Case{"=a,b", "\"'=a,b\"", "'=a,b"}, Case{"a\tb", "a\tb", "\"a\tb\""},
                          Case{"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
                          Case{"end\r\n", "\"end\r\n\"", "\"end\r\n\""}, Case{" keep ", " keep ", " keep "},
                          Case{"=SUM(A1)", "'=SUM(A1)", "'=SUM(A1)"}, Case{"-12.5", "-12.5", "-12.5"},
                          Case{"a,b", "\"a,b\"", "a,b"}, Case{"", "", ""}, Case{"R-M269", "R-M269", "R-M269"}}) {
        EXPECT_EQ(DelimitedTable::cell(QString::fromUtf8(c.cell), Format::csv), QString::fromUtf8(c.csv)) << c.cell;
        EXPECT_EQ(DelimitedTable::cell(QString::fromUtf8(c.cell), Format::tsv), QString::fromUtf8(c.tsv)) << c.cell;
    }
    const DelimitedTable guarded{{QStringLiteral("=a,b")}, {}};
    EXPECT_EQ(guarded.data(Format::csv), hex("EF BB BF 22 27 3D 61 2C 62 22 0D 0A"));
}

TEST(DelimitedTable, FormatsByRawValue)
{
    EXPECT_EQ(delimitedFormatFromRaw(QStringLiteral("csv")), Format::csv);
    EXPECT_EQ(delimitedFormatFromRaw(QStringLiteral("tsv")), Format::tsv);
    EXPECT_EQ(delimitedFormatFromRaw(QStringLiteral("CSV")), std::nullopt);
    EXPECT_EQ(buttonTitle(Format::tsv), QStringLiteral("TSV"));
    EXPECT_EQ(rawValue(Format::csv), QStringLiteral("csv"));
}
