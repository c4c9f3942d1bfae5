// Figures, dates and the order of names in each of the four languages, through the one formatter and the
// one collator that every view and report uses.

#include "platform/text/Format.h"
#include "platform/text/TextUtil.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

using namespace sorvid;

namespace {

/// Sets the reading language for the life of the object; English again afterwards, as a process starts.
class ReadingLanguage {
public:
    explicit ReadingLanguage(const char* code) { setReadingLanguage(QString::fromLatin1(code)); }
    ~ReadingLanguage() { setReadingLanguage(QStringLiteral("en")); }
    ReadingLanguage(const ReadingLanguage&) = delete;
    ReadingLanguage& operator=(const ReadingLanguage&) = delete;
};

const QString narrowSpace(QChar(0x202F));

} // namespace

TEST(ReadingLanguage, FiguresAndDatesFollowTheLanguage)
{
    struct Case {
        const char* code;
        QString whole; // 1234567
        QString decimal; // 1549.25 with one decimal, C rounding
        QString negative; // -1234.5 with one decimal
        QString pattern; // "%.1f cM · %@" with 213.94 and 0.5
        QString bytes; // 1,234,567 bytes
        QString longDay; // 29 December 2026
        QString numericDay;
        QString time; // 17:05
    };
    const Case cases[] = {
        {"de", QStringLiteral("1.234.567"), QStringLiteral("1.549,2"), QStringLiteral("-1.234,5"),
         QStringLiteral("213,9 cM · 0,5"), QStringLiteral("1,2 MB"), QStringLiteral("Dienstag, 29. Dezember 2026"),
         QStringLiteral("29.12.2026"), QStringLiteral("17:05")},
        {"en", QStringLiteral("1,234,567"), QStringLiteral("1,549.2"), QStringLiteral("-1,234.5"),
         QStringLiteral("213.9 cM · 0.5"), QStringLiteral("1.2 MB"), QStringLiteral("Tuesday, December 29, 2026"),
         QStringLiteral("12/29/2026"), QStringLiteral("5:05 PM")},
        {"fr", QStringLiteral("1") + narrowSpace + QStringLiteral("234") + narrowSpace + QStringLiteral("567"),
         QStringLiteral("1") + narrowSpace + QStringLiteral("549,2"),
         QStringLiteral("-1") + narrowSpace + QStringLiteral("234,5"), QStringLiteral("213,9 cM · 0,5"),
         QStringLiteral("1,2 MB"), QStringLiteral("mardi 29 décembre 2026"), QStringLiteral("29/12/2026"),
         QStringLiteral("17:05")},
        {"nl", QStringLiteral("1.234.567"), QStringLiteral("1.549,2"), QStringLiteral("-1.234,5"),
         QStringLiteral("213,9 cM · 0,5"), QStringLiteral("1,2 MB"), QStringLiteral("dinsdag 29 december 2026"),
         QStringLiteral("29-12-2026"), QStringLiteral("17:05")},
    };
    const QDate day(2026, 12, 29);
    const QTime time(17, 5, 42);
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        SCOPED_TRACE(c.code);
        // The explicit form, as reports written in a chosen language use it.
        EXPECT_EQ(groupedNumber(1234567, code), c.whole);
        EXPECT_EQ(decimalNumber(1549.25, 1, code), c.decimal);
        EXPECT_EQ(decimalNumber(-1234.5, 1, code), c.negative);
        EXPECT_EQ(formatText(QStringLiteral("%.1f cM · %@"), {213.94, 0.5}, code), c.pattern);
        EXPECT_EQ(longDate(day, code), c.longDay);
        EXPECT_EQ(numericDate(day, code), c.numericDay);
        EXPECT_EQ(shortTime(time, code), c.time);
        EXPECT_EQ(numericDateTime(QDateTime(day, time), code), c.numericDay + u' ' + c.time);

        // The implicit form, as the views use it, follows the reading language.
        const ReadingLanguage reading(c.code);
        EXPECT_EQ(readingLanguage(), code);
        EXPECT_EQ(groupedNumber(1234567), c.whole);
        EXPECT_EQ(decimalNumber(1549.25, 1), c.decimal);
        EXPECT_EQ(formatText(QStringLiteral("%.1f cM · %@"), {213.94, 0.5}), c.pattern);
        EXPECT_EQ(byteSizeText(1'234'567), c.bytes);
    }
}

TEST(ReadingLanguage, WholeNumbersAndOddValuesKeepTheirForm)
{
    const ReadingLanguage reading("de");
    // "%d" and a whole number given to "%@" are not grouped: they stand for years, chromosomes and counts alike.
    EXPECT_EQ(formatText(QStringLiteral("%d · %@"), {2026, 12345}), QStringLiteral("2026 · 12345"));
    // C rounding, not Qt's: 62.5 with no decimals is 62.
    EXPECT_EQ(decimalNumber(62.5, 0), QStringLiteral("62"));
    EXPECT_EQ(decimalNumber(-0.01, 1), QStringLiteral("0,0"));
    EXPECT_EQ(decimalNumber(0.0 / 0.0, 1), QStringLiteral("nan"));
    EXPECT_EQ(formatText(QStringLiteral("%@"), {1e-7}), QStringLiteral("1e-07"));
    // A figure as a file writes it is shown as a figure; other text from the file stays as written.
    EXPECT_EQ(decimalText(QStringLiteral("1.28")), QStringLiteral("1,28"));
    EXPECT_EQ(decimalText(QStringLiteral("-0.5")), QStringLiteral("-0,5"));
    EXPECT_EQ(decimalText(QStringLiteral("1.2-1.5")), QStringLiteral("1.2-1.5"));
    EXPECT_EQ(decimalText(QStringLiteral("5E-8")), QStringLiteral("5E-8"));
    // A short form that would spell out the month, as the C locale's does, gives way to the ISO date.
    EXPECT_EQ(numericDate(QDate(2026, 12, 29), QStringLiteral("C")), QStringLiteral("2026-12-29"));
    // An unknown code reads as English.
    setReadingLanguage(QStringLiteral("de-DE"));
    EXPECT_EQ(readingLanguage(), QStringLiteral("en"));
}

TEST(ReadingLanguage, NamesSortByTheLanguageWithNumbersByValue)
{
    const QStringList shuffled{QStringLiteral("Zander"), QStringLiteral("kit 10"), QStringLiteral("Öhlers"),
                               QStringLiteral("ärmel"),  QStringLiteral("Émile"),  QStringLiteral("kit 9"),
                               QStringLiteral("Anna"),   QStringLiteral("bert"),   QStringLiteral("anna")};
    // Code-point order would put Zander before ärmel and Émile, and kit 10 before kit 9.
    const QStringList expected{QStringLiteral("Anna"),   QStringLiteral("anna"),   QStringLiteral("ärmel"),
                               QStringLiteral("bert"),   QStringLiteral("Émile"),  QStringLiteral("kit 9"),
                               QStringLiteral("kit 10"), QStringLiteral("Öhlers"), QStringLiteral("Zander")};
    for (const char* code : {"de", "en", "fr", "nl"}) {
        SCOPED_TRACE(code);
        QStringList names = shuffled;
        std::sort(names.begin(), names.end(), [code](const QString& a, const QString& b) {
            return naturalCompare(a, b, QString::fromLatin1(code)) < 0;
        });
        EXPECT_EQ(names, expected);

        const ReadingLanguage reading(code);
        names = shuffled;
        std::sort(names.begin(), names.end(), naturalLess);
        EXPECT_EQ(names, expected);
    }
    // Names that collate alike still have one order, whatever the sort saw first.
    EXPECT_NE(naturalCompare(QStringLiteral("a"), QStringLiteral("A")), 0);
    EXPECT_EQ(naturalCompare(QStringLiteral("a"), QStringLiteral("A")),
              -naturalCompare(QStringLiteral("A"), QStringLiteral("a")));
    // A code no language answers to is not the C locale, where numbers would compare digit by digit.
    EXPECT_LT(naturalCompare(QStringLiteral("kit 9"), QStringLiteral("kit 10"), QStringLiteral("C")), 0);
}
