#include "engine/interpretation/PValue.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(PValue, ReadsThePrintedFormsAndKeepsValuesBeyondTheDoubleRange)
{
    struct Case {
        const char* text;
        const char* stored; // nullptr: refused
        const char* oneDigit;
    };
    const Case cases[] = {
        {"5E-8", "5e-08", "5e-08"},
        {"2e-9", "2e-09", "2e-09"},
        {"1.5E-12", "1.5e-12", "2e-12"},
        {"0.00003", "3e-05", "3e-05"},
        {"12.5e-10", "1.25e-09", "1e-09"},
        {"9.6E-9", "9.6e-09", "1e-08"},
        {"1E-400", "1e-400", "1e-400"},
        {"3.2E-1234", "3.2e-1234", "3e-1234"},
        {"0", "0.0", "0e+00"},
        {"0.000E-5", "0.0", "0e+00"},
        {"7", "7e+00", "7e+00"},
        {"", nullptr, nullptr},
        {".", nullptr, nullptr},
        {"-1E-9", nullptr, nullptr},
        {"+1E-9", nullptr, nullptr},
        {"1E", nullptr, nullptr},
        {"1E-9x", nullptr, nullptr},
        {"1.2.3", nullptr, nullptr},
        {"NR", nullptr, nullptr},
        {" 1E-9", nullptr, nullptr},
        {"1E-999999999999", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto value = PValue::parse(c.text);
        if (!c.stored) {
            EXPECT_FALSE(value) << c.text;
            continue;
        }
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->text(), c.stored) << c.text;
        EXPECT_EQ(value->oneDigitText(), c.oneDigit) << c.text;
        EXPECT_EQ(PValue::parse(value->text()), value) << c.text;
    }
}

TEST(PValue, OrdersByValueAcrossTheWholeRange)
{
    const char* ascending[] = {"0", "1E-400", "9E-400", "1E-300", "2.5E-10", "1e-9", "1.0000001e-9", "5e-8", "0.3"};
    for (std::size_t i = 1; i < std::size(ascending); ++i) {
        const PValue lower = *PValue::parse(ascending[i - 1]);
        const PValue higher = *PValue::parse(ascending[i]);
        EXPECT_LT(lower, higher) << ascending[i - 1] << " < " << ascending[i];
        EXPECT_GT(higher, lower) << ascending[i] << " > " << ascending[i - 1];
    }
    EXPECT_EQ(*PValue::parse("5E-8"), *PValue::parse("0.00000005"));
    EXPECT_EQ(PValue::parse("5E-8")->toDouble(), 5e-8);
    EXPECT_EQ(PValue::parse("1E-400")->toDouble(), 0.0);
    EXPECT_EQ(PValue::parse("4.9E-324")->toDouble(), 4.9e-324);
}
