#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextUtil.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <clocale>

using namespace sorvid;

TEST(Numbers, StrictIntegers)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"12", 12},
        {"+5", 5},
        {"-5", -5},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"12.0", std::nullopt},
        {"1e3", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775808", INT64_MIN},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInt64(c.text), c.value) << c.text;
}

TEST(Numbers, GroupedPositionsRefuseFractionsAndSigns)
{
    EXPECT_EQ(parseGroupedPositive("12345"), 12345);
    EXPECT_EQ(parseGroupedPositive("12,345"), 12345);
    EXPECT_EQ(parseGroupedPositive("1.234.567"), 1234567);
    EXPECT_EQ(parseGroupedPositive("12345.0"), std::nullopt);
    EXPECT_EQ(parseGroupedPositive("-5"), std::nullopt);
    EXPECT_EQ(parseGroupedPositive("1,23"), std::nullopt);
    EXPECT_EQ(parseGroupedPositive("1,234.567"), std::nullopt);
}

TEST(Numbers, DecimalsIgnoreTheCLocale)
{
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(parseFiniteDouble("0.5"), 0.5);
    EXPECT_EQ(parseFiniteDouble("+3"), 3.0);
    EXPECT_EQ(parseFiniteDouble("0,5"), std::nullopt);
    EXPECT_EQ(parseFiniteDouble("nan"), std::nullopt);
    EXPECT_EQ(parseFiniteDouble("1e400"), std::nullopt);
    EXPECT_EQ(parseFiniteDouble("+-3"), std::nullopt);
    EXPECT_EQ(formatFixed(62.5, 0), "62"); // as C rounds, not as QString::number
    EXPECT_EQ(formatFixed(0.125, 2), "0.12");
    EXPECT_EQ(formatFixed(-0.001, 1), "0.0");
    EXPECT_EQ(formatFixed(1234.5678, 1), "1234.6");
    std::setlocale(LC_ALL, "C");
}

TEST(Numbers, CheckedArithmetic)
{
    EXPECT_EQ(checkedAdd(INT64_MAX, 1), std::nullopt);
    EXPECT_EQ(checkedAdd(-1, 1), 0);
    EXPECT_EQ(checkedMul(INT64_MAX / 2, 3), std::nullopt);
}

TEST(Format, SubstitutesEachPlaceholderOnce)
{
    EXPECT_EQ(formatText(QStringLiteral("%d records"), {42}), QStringLiteral("42 records"));
    EXPECT_EQ(formatText(QStringLiteral("%@ and %@"), {"a%@", "b"}), QStringLiteral("a%@ and b"));
    EXPECT_EQ(formatText(QStringLiteral("%2$@ before %1$@"), {"x", "y"}), QStringLiteral("y before x"));
    EXPECT_EQ(formatText(QStringLiteral("%.1f cM, 100%%"), {62.25}), QStringLiteral("62.2 cM, 100%"));
    EXPECT_EQ(formatText(QStringLiteral("%lld of %ld"), {3LL, 4L}), QStringLiteral("3 of 4"));
    EXPECT_EQ(formatText(QStringLiteral("missing %@"), {}), QStringLiteral("missing %@"));
    EXPECT_EQ(
        placeholdersOf(QStringLiteral("%d of %@ (100%%) %1$@ %.2f")),
        (QStringList{QStringLiteral("%d"), QStringLiteral("%@"), QStringLiteral("%1$@"), QStringLiteral("%.2f")}));
}

TEST(Format, GroupsDigitsByLanguage)
{
    EXPECT_EQ(groupedNumber(1234567, QStringLiteral("de")), QStringLiteral("1.234.567"));
    EXPECT_EQ(groupedNumber(1234567, QStringLiteral("en")), QStringLiteral("1,234,567"));
    EXPECT_EQ(groupedNumber(-999, QStringLiteral("en")), QStringLiteral("-999"));
    EXPECT_EQ(groupedNumber(INT64_MIN, QStringLiteral("en")), QStringLiteral("-9,223,372,036,854,775,808"));
}

TEST(TextUtil, NaturalOrderAndEscaping)
{
    EXPECT_TRUE(naturalLess(QStringLiteral("kit2"), QStringLiteral("kit10")));
    EXPECT_TRUE(naturalLess(QStringLiteral("Anna"), QStringLiteral("bert")));
    EXPECT_NE(naturalCompare(QStringLiteral("a"), QStringLiteral("A")), 0); // ties never depend on chance
    EXPECT_EQ(htmlEscape(QStringLiteral("<b>x&y's</b>")), QStringLiteral("&lt;b&gt;x&amp;y&#39;s&lt;/b&gt;"));
    EXPECT_EQ(decodeUtf8("a\xff"
                         "b"),
              QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(leftCharacters(QStringLiteral("e\u0301e\u0301e"), 2), QStringLiteral("e\u0301e\u0301"));
}

TEST(TextUtil, ValidUtf8IsCopiedAndInvalidBytesBecomeReplacements)
{
    // The repaired bytes are valid UTF-8 and decode to what the text decoder shows of the original.
    const std::string_view cases[] = {
        "plain ascii",
        "Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\xA7\xAC",
        "a\xFF"
        "b",
        "\xC0\xAF", // overlong "/"
        "\xED\xA0\x80", // a surrogate
        "\xE2\x80", // cut at the end
        "\xE2\x80x",
        "\x80\x80",
        "\xF4\x90\x80\x80", // beyond U+10FFFF
    };
    for (std::string_view bytes : cases) {
        std::string repaired = ">";
        appendValidUtf8(repaired, bytes);
        const QByteArray expected = ">" + decodeUtf8(bytes).toUtf8();
        EXPECT_EQ(QByteArray::fromStdString(repaired), expected) << bytes;
    }
}
