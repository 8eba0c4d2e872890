/*
 * Checks JsonParser: the values it builds, the lenient forms it accepts, the trace and codes it
 * reports for each failure, and its limits on depth and input size. objectWithString accepts only
 * an array or an object at the top level, while fragmentWithString also accepts scalars. Each call
 * replaces the trace left by the call before, so one parser is reused across cases. In a trace,
 * each error holds the one before it as its underlying error, so the first entry is the innermost
 * cause and the last is the outermost.
 */
#include "net/JsonParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tendril;

namespace {

// Collects the trace's descriptions in order, innermost first.
std::vector<std::string> descriptions(const JsonBase& component) {
    std::vector<std::string> texts;
    for (const auto& error : component.errorTrace()) texts.push_back(error.description);
    return texts;
}

// Builds depth opening brackets, then the inner text, then depth closing brackets. For example,
// nested(2, "1") is "[[1]]".
std::string nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonParserTest, ReadsEveryKindWithItsExactText) {
    JsonParser parser;
    JsonValue value = parser.objectWithString(
        R"( {"code":"1","n":-12.50e+3,"t":true,"f":false,"z":null,"list":[0,"a\/b",{}],"e":[]} )");
    ASSERT_TRUE(value.isObject()) << describeErrorTrace(parser.errorTrace());
    EXPECT_TRUE(parser.errorTrace().empty());
    EXPECT_EQ(value["code"].intValue(), 1);
    // A number keeps its source text, and its double value is -12.50 × 10³ = -12500.
    EXPECT_EQ(value["n"].textView(), "-12.50e+3");
    EXPECT_EQ(value["n"].doubleValue(), -12500.0);
    EXPECT_TRUE(value["t"].isBool());
    // A boolean also reads as an integer, and true gives 1.
    EXPECT_EQ(value["t"].intValue(), 1);
    EXPECT_FALSE(value["f"].boolValue());
    EXPECT_TRUE(value["z"].isNull());
    EXPECT_EQ(value["list"].size(), 3u);
    // The escaped slash comes out as a plain slash.
    EXPECT_EQ(value["list"][1].textView(), "a/b");
    EXPECT_TRUE(value["list"][2].isObject());
    EXPECT_EQ(value["e"].size(), 0u);
}

TEST(JsonParserTest, AcceptsTheDocumentedForms) {
    struct Case {
        const char* text;
        JsonValue expected;
    };
    auto n = [](long long v) { return JsonValue::number(v); };
    const Case cases[] = {
        {"[1,2]", JsonValue::array({n(1), n(2)})},
        {"[1 2]", JsonValue::array({n(1), n(2)})},
        {"[\"a\"\"b\"]", JsonValue::array({JsonValue::string("a"), JsonValue::string("b")})},
        {"{\"a\":1 \"b\":2}", JsonValue::object({{"a", n(1)}, {"b", n(2)}})},
        {"{\"a\":1,\"a\":2}", JsonValue::object({{"a", n(2)}})},
        {"[1]\t\n\v\f\r ", JsonValue::array({n(1)})},
        {"[\"\\u00e9\"]", JsonValue::array({JsonValue::string("\xC3\xA9")})},
        {"[\"\\ud83d\\ude00\"]", JsonValue::array({JsonValue::string("\xF0\x9F\x98\x80")})},
        {"[\"\\uDBFF\\uDFFF\"]", JsonValue::array({JsonValue::string("\xF4\x8F\xBF\xBF")})},
        {"[\"\\u0000x\"]", JsonValue::array({JsonValue::string(std::string_view("\0x", 2))})},
        {"[\"\\\"\\\\\\b\\f\\n\\r\\t\"]", JsonValue::array({JsonValue::string("\"\\\b\f\n\r\t")})},
        {"[\"宝宝 café\"]", JsonValue::array({JsonValue::string("宝宝 café")})},
    };
    JsonParser parser;
    for (const auto& c : cases) {
        // The trace is printed only when a case fails, to show why it was refused.
        EXPECT_EQ(parser.objectWithString(c.text), c.expected) << c.text << "\n"
                                                               << describeErrorTrace(parser.errorTrace());
    }
}

TEST(JsonParserTest, RepeatedKeyKeepsItsFirstPlaceAndLastValue) {
    JsonParser parser;
    JsonValue value = parser.objectWithString(R"({"a":1,"b":2,"a":3})");
    ASSERT_EQ(value.size(), 2u);
    // The repeated key keeps its first position among the entries but takes the last value, 3.
    EXPECT_EQ(value.entries()[0].first, "a");
    EXPECT_EQ(value["a"].intValue(), 3);
}

TEST(JsonParserTest, ReportsEachFailureWithItsTrace) {
    struct Case {
        const char* text;
        std::vector<std::string> trace;
        int lastCode;
    };
    // The codes in this table follow the kind of failure: 2 for number syntax, 3 for a missing or
    // wrong token, 5 for an unescaped control character, 6 for broken unicode, 8 for an illegal
    // escape, 9 for a trailing comma, 10 for trailing garbage and 11 for the end of input. A
    // failure inside containers adds one entry per enclosing container, and each of those has code
    // 3 whatever the inner code, so only the last code is compared. The raw-byte string cases are
    // malformed UTF-8, and each is reported as broken unicode.
    const Case cases[] = {
        {"[1,2,]", {"Trailing comma disallowed in array"}, 9},
        {"{\"a\":1,}", {"Trailing comma disallowed in object"}, 9},
        {"01", {"Leading 0 disallowed in number"}, 2},
        {"-", {"No digits after initial minus"}, 2},
        {"1.", {"No digits after decimal point"}, 2},
        {"1e", {"No digits after exponent"}, 2},
        {"1e+", {"No digits after exponent"}, 2},
        {"+1", {"Leading + disallowed in number"}, 2},
        {"", {"Unexpected end of string"}, 11},
        {"   ", {"Unexpected end of string"}, 11},
        {"x", {"Unrecognised leading character"}, 3},
        {"[tru]", {"Expected 'true'", "Expected value while parsing array"}, 3},
        {"[fals", {"Expected 'false'", "Expected value while parsing array"}, 3},
        {"nul", {"Expected 'null'"}, 3},
        {"[1] x", {"Garbage after JSON"}, 10},
        {"truex", {"Garbage after JSON"}, 10},
        {"[1,", {"End of input while parsing array"}, 11},
        {"{\"a\":1", {"End of input while parsing object"}, 11},
        {"{1:2}", {"Object key string expected"}, 3},
        {"{\"a", {"Unexpected EOF while parsing string", "Object key string expected"}, 3},
        {"{\"a\" 1}", {"Expected ':' separating key and value"}, 3},
        {"{\"a\":}", {"Unrecognised leading character", "Object value expected for key: a"}, 3},
        {"[[{\"k\":[x]}]]",
         {"Unrecognised leading character", "Expected value while parsing array",
          "Object value expected for key: k", "Expected value while parsing array",
          "Expected value while parsing array"},
         3},
        {"[\"a\x01\"]", {"Unescaped control character '0x1'", "Expected value while parsing array"}, 3},
        {"\"\x1f\"", {"Unescaped control character '0x1f'"}, 5},
        {"\"\\x\"", {"Illegal escape sequence '0x78'"}, 8},
        {"\"abc", {"Unexpected EOF while parsing string"}, 11},
        {"\"abc\\", {"Unexpected EOF while parsing string"}, 11},
        {"\"\\u12g4\"", {"Missing hex digit in quad", "Missing hex quad", "Broken unicode character"}, 6},
        {"\"\\u12", {"Missing hex digit in quad", "Missing hex quad", "Broken unicode character"}, 6},
        {"\"\\ud83dx\"", {"Missing low character in surrogate pair", "Broken unicode character"}, 6},
        {"\"\\ud83d\\u12\"",
         {"Missing hex digit in quad", "Missing low character in surrogate pair", "Broken unicode character"},
         6},
        {"\"\\ud83d\\u0041\"", {"Invalid low surrogate char", "Broken unicode character"}, 6},
        {"\"\\ude00\"", {"Invalid high character in surrogate pair", "Broken unicode character"}, 6},
        {"\"\xC3\x28\"", {"Broken unicode character"}, 6},
        {"\"\xED\xA0\x80\"", {"Broken unicode character"}, 6},
        {"\"\xC0\x80\"", {"Broken unicode character"}, 6},
        {"\"\xE0\x80\x80\"", {"Broken unicode character"}, 6},
        {"\"\xF0\x80\x80\x80\"", {"Broken unicode character"}, 6},
        {"\"\xF4\x90\x80\x80\"", {"Broken unicode character"}, 6},
        {"\"\xE5\xAE\"", {"Broken unicode character"}, 6},
        {"\"abcdefgh\xE5\xAE", {"Broken unicode character"}, 6},
        {"\"\xBF\"", {"Broken unicode character"}, 6},
    };
    JsonParser parser;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // fragmentWithString lets bare scalars such as "-" or "truex" be parsed on their own.
        EXPECT_TRUE(parser.fragmentWithString(c.text).isNone());
        EXPECT_EQ(descriptions(parser), c.trace);
        // Asserted before back() so that an empty trace is never read.
        ASSERT_FALSE(parser.errorTrace().empty());
        EXPECT_EQ(parser.errorTrace().back().code, c.lastCode);
    }
}

// Plain runs are skipped several bytes at a time; a stop byte or a multi-byte character
// must be found at every offset.
TEST(JsonParserTest, FindsStopsAndCharactersAtEveryOffsetOfALongRun) {
    JsonParser parser;
    // before and after always add up to forty bytes, so the special byte moves through every
    // offset of a long plain run.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string before(at, 'a');
        std::string after(40 - at, 'b');
        SCOPED_TRACE(at);
        // A run with nothing special must come back whole at every length.
        EXPECT_EQ(parser.fragmentWithString("\"" + before + "\"").textView(), before);
        EXPECT_EQ(parser.fragmentWithString("\"" + before + "\\n" + after + "\"").textView(),
                  before + "\n" + after);
        EXPECT_EQ(parser.fragmentWithString("\"" + before + "宝" + after + "\"").textView(),
                  before + "宝" + after);
        EXPECT_TRUE(parser.fragmentWithString("\"" + before + "\x1f" + after + "\"").isNone());
        EXPECT_EQ(parser.errorTrace().back().description, "Unescaped control character '0x1f'");
        // The NUL is built with std::string(1, '\0') because a literal would end at it. The NUL
        // must stop the scan like any other control character.
        EXPECT_TRUE(parser.fragmentWithString("\"" + before + std::string(1, '\0') + after + "\"").isNone());
        EXPECT_EQ(parser.errorTrace().back().description, "Unescaped control character '0x0'");
        // 0xFF is never valid in UTF-8, so it must be caught wherever it falls.
        EXPECT_TRUE(parser.fragmentWithString("\"" + before + "\xFF" + after + "\"").isNone());
        EXPECT_EQ(parser.errorTrace().back().description, "Broken unicode character");
        // A string with no closing quote must end cleanly at every length.
        EXPECT_TRUE(parser.fragmentWithString("\"" + before).isNone());
        EXPECT_EQ(parser.errorTrace().back().description, "Unexpected EOF while parsing string");
    }
}

TEST(JsonParserTest, EachLaterErrorHoldsThePreviousAsUnderlying) {
    JsonParser parser;
    EXPECT_TRUE(parser.fragmentWithString("[[x]]").isNone());
    const auto& trace = parser.errorTrace();
    // "[[x]]" gives three entries: the unrecognised x, then one for each enclosing array.
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0].underlying, nullptr);
    for (std::size_t i = 1; i < trace.size(); ++i) {
        ASSERT_NE(trace[i].underlying, nullptr);
        EXPECT_EQ(trace[i].underlying->description, trace[i - 1].description);
        EXPECT_EQ(trace[i].underlying->code, trace[i - 1].code);
    }
    // Following the chain two steps back from the last entry reaches the first cause.
    EXPECT_EQ(trace[2].underlying->underlying->description, "Unrecognised leading character");
    EXPECT_EQ(JsonError::domain, "org.kestrin.JSON.ErrorDomain");
}

TEST(JsonParserTest, ScalarsAreFragmentsButNotObjects) {
    JsonParser parser;
    EXPECT_TRUE(parser.objectWithString("7").isNone());
    EXPECT_EQ(descriptions(parser), std::vector<std::string>{"Valid fragment, but not JSON"});
    // Code 4 marks a valid scalar that objectWithString refused.
    EXPECT_EQ(parser.errorTrace().back().code, 4);
    EXPECT_EQ(parser.fragmentWithString("7").intValue(), 7);
    EXPECT_TRUE(parser.errorTrace().empty());
    EXPECT_EQ(parser.fragmentWithString(" \"x\" ").textView(), "x");
}

TEST(JsonParserTest, MissingInputIsReported) {
    JsonParser parser;
    EXPECT_TRUE(parser.objectWithString(std::nullopt).isNone());
    EXPECT_EQ(descriptions(parser), std::vector<std::string>{"Input was 'nil'"});
    // Code 12 marks absent input, which differs from an empty string; an empty string gives
    // "Unexpected end of string".
    EXPECT_EQ(parser.errorTrace().back().code, 12);
}

TEST(JsonParserTest, DepthLimitCountsEveryContainer) {
    JsonParser parser;
    // The default limit is 512 containers, so 512 nested arrays parse and 513 do not.
    EXPECT_TRUE(parser.objectWithString(nested(512, "1")).isArray());
    EXPECT_TRUE(parser.objectWithString(nested(513)).isNone());
    const auto& trace = parser.errorTrace();
    // 513 entries: the depth error, followed by one entry for each of the 512 arrays around it.
    ASSERT_EQ(trace.size(), 513u);
    EXPECT_EQ(trace.front().description, "Nested too deep");
    EXPECT_EQ(trace.front().code, 7);
    EXPECT_EQ(trace.back().description, "Expected value while parsing array");

    std::string objects;
    for (int i = 0; i < 3; ++i) objects += "{\"k\":";
    objects += "1}}}";
    // Three nested objects are refused at a limit of 2 and accepted at 3, so objects count toward
    // depth just as arrays do.
    parser.setMaxDepth(2);
    EXPECT_TRUE(parser.objectWithString(objects).isNone());
    EXPECT_EQ(parser.errorTrace().front().description, "Nested too deep");
    parser.setMaxDepth(3);
    EXPECT_TRUE(parser.objectWithString(objects).isObject());
}

TEST(JsonParserTest, UnlimitedDepthNeitherRecursesNorGrowsTheTraceWithoutBound) {
    JsonParser parser;
    parser.setMaxDepth(0);
    const int depth = 200000;
    // With no limit, two hundred thousand levels must parse. The loop below walks down to the 1 at
    // the bottom.
    JsonValue deep = parser.objectWithString(nested(depth, "1"));
    ASSERT_TRUE(deep.isArray());
    const JsonValue* inner = &deep;
    for (int i = 0; i < depth; ++i) inner = &(*inner)[0];
    EXPECT_EQ(inner->intValue(), 1);

    // An unclosed run of 200000 brackets would give one entry per level. The trace stops at
    // maxTraceLength and keeps the earliest entries, so it still starts with the end-of-input
    // error.
    EXPECT_TRUE(parser.objectWithString(std::string(depth, '[')).isNone());
    EXPECT_EQ(parser.errorTrace().size(), JsonBase::maxTraceLength);
    EXPECT_EQ(parser.errorTrace().front().description, "End of input while parsing array");
}

TEST(JsonParserTest, RefusesInputAboveTheSizeLimit) {
    JsonParser parser;
    parser.setMaxInputSize(8);
    // Nine bytes against a limit of eight are refused before parsing, with one error that names
    // both sizes. Exactly eight bytes pass, and zero removes the limit.
    EXPECT_TRUE(parser.objectWithString("[1,2,3,4]").isNone());
    ASSERT_EQ(parser.errorTrace().size(), 1u);
    EXPECT_EQ(parser.errorTrace()[0].code, JsonErrorCode::inputTooLarge);
    EXPECT_EQ(parser.errorTrace()[0].description, "Input of 9 bytes exceeds the limit of 8 bytes");
    EXPECT_TRUE(parser.objectWithString("[1,2,34]").isArray());
    parser.setMaxInputSize(0);
    EXPECT_TRUE(parser.objectWithString("[1,2,3,4]").isArray());
}

TEST(JsonParserTest, ManyKeysWithRepeatsStayCorrect) {
    // Each key from k0 to k4999 appears twice, the second time with value i + 1, and "end" makes
    // 5001 keys in all. So k4999 ends at 5000, and k0 stays first with its repeated value of 1.
    std::string text = "{";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 5000; ++i)
            text += "\"k" + std::to_string(i) + "\":" + std::to_string(i + round) + ",";
    text += "\"end\":0}";
    JsonParser parser;
    JsonValue value = parser.objectWithString(text);
    ASSERT_EQ(value.size(), 5001u);
    EXPECT_EQ(value["k4999"].intValue(), 5000);
    EXPECT_EQ(value.entries()[0].first, "k0");
    EXPECT_EQ(value.entries()[0].second.intValue(), 1);
}

} // namespace
