/*
 * Checks JsonWriter output: compact text by default, two-space indentation when human readable,
 * sorted keys on request, and string escaping. stringWithObject accepts only arrays and objects,
 * while stringWithFragment accepts any value. Each call refills errorTrace, which lists failures
 * innermost first, each entry linking through underlying to the one it wraps. Also covers the
 * depth limit, proxy objects and round trips through JsonParser.
 */
#include "net/JsonWriter.h"
#include "net/JsonParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tendril;

namespace {

JsonValue n(long long v) { return JsonValue::number(v); }

TEST(JsonWriterTest, WritesCompactText) {
    JsonWriter writer;
    JsonValue value =
        JsonValue::object({{"b", n(1)},
                           {"a", JsonValue::array({JsonValue::boolean(true), JsonValue::boolean(false),
                                                   JsonValue::null(), JsonValue::number("1.50")})},
                           {"s", JsonValue::string("宝宝/x")},
                           {"o", JsonValue::object()}});
    // Members keep insertion order, numbers keep their text (1.50), and non-ASCII text and the
    // slash are written unescaped.
    EXPECT_EQ(writer.stringWithObject(value), R"({"b":1,"a":[true,false,null,1.50],"s":"宝宝/x","o":{}})");
    EXPECT_TRUE(writer.errorTrace().empty());
}

TEST(JsonWriterTest, EscapesQuotesBackslashesAndControlCharacters) {
    JsonWriter writer;
    EXPECT_EQ(writer.stringWithFragment(JsonValue::string("\t\"\x01")), R"("\t\"\u0001")");
    EXPECT_EQ(writer.stringWithFragment(JsonValue::string("a\\b\bc\fd\ne\rf\x1f\x7f")),
              "\"a\\\\b\\bc\\fd\\ne\\rf\\u001f\x7f\"");
    // The embedded NUL needs the explicit length, because a C string would end before it.
    EXPECT_EQ(writer.stringWithFragment(JsonValue::string(std::string_view("\0", 1))), R"("\u0000")");
}

TEST(JsonWriterTest, HumanReadableIndentsTwoSpacesPerLevel) {
    JsonWriter writer;
    writer.setHumanReadable(true);
    JsonValue value = JsonValue::object(
        {{"a", JsonValue::array({n(1), JsonValue::object({{"b", n(2)}})})}, {"e", JsonValue::array()}});
    // Each key is followed by space, colon, space, and empty containers stay on one line.
    EXPECT_EQ(writer.stringWithObject(value), "{\n"
                                              "  \"a\" : [\n"
                                              "    1,\n"
                                              "    {\n"
                                              "      \"b\" : 2\n"
                                              "    }\n"
                                              "  ],\n"
                                              "  \"e\" : []\n"
                                              "}");
}

TEST(JsonWriterTest, SortKeysOrdersMembersAtEveryLevel) {
    JsonWriter writer;
    writer.setSortKeys(true);
    JsonValue value =
        JsonValue::object({{"b", JsonValue::object({{"z", n(1)}, {"y", n(2)}})}, {"a", n(3)}, {"B", n(4)}});
    // Keys sort by byte value, so uppercase B comes before a, and nested objects are sorted too.
    EXPECT_EQ(writer.stringWithObject(value), R"({"B":4,"a":3,"b":{"y":2,"z":1}})");
    writer.setSortKeys(false);
    EXPECT_EQ(writer.stringWithObject(value), R"({"b":{"z":1,"y":2},"a":3,"B":4})");
}

TEST(JsonWriterTest, OnlyContainersAreObjects) {
    JsonWriter writer;
    EXPECT_EQ(writer.stringWithObject(n(7)), std::nullopt);
    ASSERT_EQ(writer.errorTrace().size(), 1u);
    EXPECT_EQ(writer.errorTrace()[0].description, "Not valid type for JSON");
    EXPECT_EQ(writer.errorTrace()[0].code, 4);
    EXPECT_EQ(writer.stringWithFragment(n(7)), "7");
    // A successful call clears the trace left by the previous failure.
    EXPECT_TRUE(writer.errorTrace().empty());
}

TEST(JsonWriterTest, AValueThatCannotBeWrittenNamesEveryEnclosingKey) {
    JsonWriter writer;
    JsonValue value = JsonValue::object(
        {{"outer", JsonValue::array({JsonValue::object({{"ok", n(1)}, {"inner", JsonValue()}})})}});
    EXPECT_EQ(writer.stringWithObject(value), std::nullopt);
    std::vector<std::string> trace;
    for (const auto& error : writer.errorTrace()) trace.push_back(error.description);
    EXPECT_EQ(trace, (std::vector<std::string>{"JSON serialisation not supported for none",
                                               "Unsupported value for key inner in object",
                                               "Unsupported value for key outer in object"}));
    // The outer entry wraps the inner key's entry, which wraps the none-value error, and that
    // error's code is 1.
    EXPECT_EQ(writer.errorTrace()[2].underlying->underlying->code, 1);
}

TEST(JsonWriterTest, DepthLimitAppliesToWriting) {
    JsonValue value = n(1);
    // 513 nested arrays exceed the default depth limit.
    for (int i = 0; i < 513; ++i) value = JsonValue::array({value});
    JsonWriter writer;
    EXPECT_EQ(writer.stringWithObject(value), std::nullopt);
    EXPECT_EQ(writer.errorTrace().front().description, "Nested too deep");
    writer.setMaxDepth(0);
    auto text = writer.stringWithObject(value);
    ASSERT_TRUE(text);
    // With no limit, the text is 513 opening and 513 closing brackets around one digit: 1027
    // characters.
    EXPECT_EQ(text->size(), 513u * 2 + 1);
}

struct Point {
    int x;
    // The writer writes the value returned by proxyForJson in place of the Point itself.
    JsonValue proxyForJson() const { return JsonValue::object({{"x", JsonValue::number(x)}}); }
};

TEST(JsonWriterTest, ProxiesAreWrittenInTheirPlace) {
    JsonWriter writer;
    EXPECT_EQ(writer.stringWithObject(Point{3}), R"({"x":3})");
}

TEST(JsonWriterTest, ParsedTextWritesBackUnchangedWhenCompact) {
    const char* texts[] = {
        R"({"code":1,"searchresult":[{"photoid":"12","desc":"a\"b\\c\n","lat":31.2304,"big":123456789012345678901234567890}],"flag":true,"none":null})",
        R"([-0,1E+2,0.000001,"\u0001"])",
    };
    JsonParser parser;
    JsonWriter writer;
    for (const char* text : texts) {
        JsonValue value = parser.objectWithString(text);
        ASSERT_FALSE(value.isNone()) << text;
        // Numbers such as -0, 1E+2 and the 30-digit integer must keep their exact spelling, and
        // escapes must come back in the same form, for the written text to equal the input.
        EXPECT_EQ(writer.stringWithObject(value), text);
    }
}

} // namespace
