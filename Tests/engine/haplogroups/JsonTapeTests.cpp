#include "engine/foundation/FileStreamingError.h"
#include "engine/foundation/JsonScanner.h"
#include "engine/haplogroups/JsonTape.h"

#include <gtest/gtest.h>

using namespace sorvid;

TEST(JsonTape, DecodesEscapesAndFindsTheLastOccurrenceOfAKey)
{
    const std::string_view document =
        R"( {"a":"x\"y\\z\/\n\t","b":"\u00e9\ud83d\ude00\ud800!","a":[1,-2.5e1,true,null,{}],"\u0063":0} )";
    const JsonTape tape(document);
    ASSERT_EQ(tape.type(JsonTape::root), JsonTape::Type::object);
    const auto b = tape.member(JsonTape::root, "b");
    ASSERT_TRUE(b);
    EXPECT_EQ(tape.text(*b), "\xC3\xA9\xF0\x9F\x98\x80\xEF\xBF\xBD!"); // a lone surrogate becomes U+FFFD
    const auto a = tape.member(JsonTape::root, "a");
    ASSERT_TRUE(a);
    ASSERT_EQ(tape.type(*a), JsonTape::Type::array);
    ASSERT_EQ(tape.size(*a), 5u);
    EXPECT_EQ(tape.number(tape.element(*a, 1)), -25.0);
    EXPECT_EQ(tape.type(tape.element(*a, 2)), JsonTape::Type::boolean);
    EXPECT_EQ(tape.type(tape.element(*a, 3)), JsonTape::Type::null);
    EXPECT_EQ(tape.type(tape.element(*a, 4)), JsonTape::Type::object);
    EXPECT_TRUE(tape.member(JsonTape::root, "c")); // an escaped key
    EXPECT_FALSE(tape.member(JsonTape::root, "d"));

    const JsonTape first(R"({"a":"x\"y\\z\/\n\t"})");
    EXPECT_EQ(first.text(*first.member(JsonTape::root, "a")), "x\"y\\z/\n\t");
}

TEST(JsonTape, RefusesWhatIsNotJSON)
{
    for (const char* broken : {"", " ", "{", "[1,]", "[1 2]", "{\"a\"}", "{\"a\":}", "{a:1}", "[01]", "[1.]", "[-]",
                               "[1e]", "\"\\x\"", "\"\\u12G4\"", "[tru]", "{} {}", "[\"\t\"]", "]"})
        EXPECT_THROW(JsonTape{broken}, FileStreamingError) << broken;
    for (const char* fine : {"0", "\"\"", "[]", "{}", " [ [ ] , { } ] ", "1e400"})
        EXPECT_NO_THROW(JsonTape{fine}) << fine;
}

TEST(JsonScanner, GivesTheTokensInOrderAndSkipsWholeValues)
{
    using Token = JsonScanner::Token;
    JsonScanner scanner(R"({"skip":{"a":[1,{"b":"}"}],"c":{}},"list":[true,null,-1.5,"t\u00e9"],"k":[]} )");
    const auto next = [&] { return scanner.next(); };
    ASSERT_EQ(next(), Token::beginObject);
    ASSERT_EQ(next(), Token::key);
    EXPECT_EQ(scanner.raw(), "skip");
    scanner.skipValue(next());
    ASSERT_EQ(next(), Token::key);
    EXPECT_EQ(scanner.raw(), "list");
    EXPECT_EQ(next(), Token::beginArray);
    EXPECT_EQ(next(), Token::boolean);
    EXPECT_TRUE(scanner.boolean());
    EXPECT_EQ(next(), Token::null);
    EXPECT_EQ(next(), Token::number);
    EXPECT_EQ(scanner.number(), -1.5);
    scanner.skipValue(next()); // a scalar: nothing further is read
    EXPECT_EQ(scanner.text(), "t\xC3\xA9");
    EXPECT_EQ(next(), Token::endArray);
    ASSERT_EQ(next(), Token::key);
    EXPECT_EQ(next(), Token::beginArray);
    EXPECT_EQ(next(), Token::endArray);
    EXPECT_EQ(next(), Token::endObject);
    EXPECT_EQ(next(), Token::end);
    EXPECT_EQ(next(), Token::end);

    for (const char* broken : {"{\"a\":1 x", "[1}", "{\"a\" 1}", "[1] 2"}) {
        JsonScanner bad{std::string_view(broken)};
        EXPECT_THROW(
            {
                while (bad.next() != Token::end) {}
            },
            FileStreamingError)
            << broken;
    }
}
