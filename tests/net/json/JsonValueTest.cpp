/*
 * Pins down how JsonValue builds and reads replies. A lookup that misses, or uses the wrong kind
 * of index, returns a none value instead of failing, so chained indexing can be written freely.
 * Numbers are built from their source text, and readers turn any kind into an integer, a double or
 * optional text by fixed rules. Objects keep insertion order, copies share storage until one is
 * written, and equality compares structure.
 */
#include "net/JsonValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using tendril::JsonValue;

namespace {

TEST(JsonValueTest, MissingKeysAndWrongKindsReadAsNone) {
    JsonValue reply = JsonValue::object({{"code", JsonValue::number(1)}, {"list", JsonValue::array({})}});
    EXPECT_TRUE(reply["nokey"].isNone());
    EXPECT_TRUE(reply["code"]["deeper"].isNone());
    EXPECT_TRUE(reply["list"][0].isNone());
    // Indexing an object by number gives none, just as indexing a number by key does on the line
    // above.
    EXPECT_TRUE(reply[3].isNone());
    JsonValue list = JsonValue::array({JsonValue::number(7)});
    EXPECT_EQ(list[0].intValue(), 7);
    EXPECT_EQ(list[0u].intValue(), 7);
    EXPECT_EQ(list[std::size_t{0}].intValue(), 7);
    // Signed, unsigned, size_t and long indexes all reach the same element, while a negative index
    // or one past the end gives none.
    EXPECT_TRUE(list[-1].isNone());
    EXPECT_TRUE(list[1L].isNone());
    // A none value reads as 0 and as no text, and textOr substitutes its fallback.
    EXPECT_EQ(reply["nokey"].intValue(), 0);
    EXPECT_EQ(reply["nokey"].text(), std::nullopt);
    EXPECT_EQ(reply["nokey"].textOr("fallback"), "fallback");
    // null is a real JSON value, distinct from the none that marks absence.
    EXPECT_FALSE(JsonValue::null().isNone());
}

TEST(JsonValueTest, ReadersFollowTheReplyConventions) {
    struct Case {
        JsonValue value;
        long long integer;
        double real;
        std::optional<std::string> text;
    };
    // Strings convert by their leading number after skipping spaces, so "  -42abc" reads -42 and
    // "abc" reads 0. The integer reader drops fractions, so 1.50 gives 1. Integers past range
    // saturate at the largest long long, while the double keeps 1e20 or becomes infinity, and
    // 1e-400 reads 0. Booleans read 1 or 0 but have no text, and arrays read 0.
    const Case cases[] = {
        {JsonValue::number(1), 1, 1.0, "1"},
        {JsonValue::string("1"), 1, 1.0, "1"},
        {JsonValue::string("  -42abc"), -42, -42.0, "  -42abc"},
        {JsonValue::string("abc"), 0, 0.0, "abc"},
        {JsonValue::number("1.50"), 1, 1.5, "1.50"},
        {JsonValue::number("-2.9e1"), -29, -29.0, "-2.9e1"},
        {JsonValue::number("160432131"), 160432131, 160432131.0, "160432131"},
        {JsonValue::number("99999999999999999999"), 9223372036854775807LL, 1e20, "99999999999999999999"},
        {JsonValue::number("1e400"), 9223372036854775807LL, std::numeric_limits<double>::infinity(), "1e400"},
        {JsonValue::number("1e-400"), 0, 0.0, "1e-400"},
        {JsonValue::boolean(true), 1, 1.0, std::nullopt},
        {JsonValue::boolean(false), 0, 0.0, std::nullopt},
        {JsonValue::null(), 0, 0.0, std::nullopt},
        {JsonValue::array({JsonValue::number(5)}), 0, 0.0, std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace shows the value's text, or its kind name when it has none.
        SCOPED_TRACE(c.value.textOr(std::string(c.value.kindName())));
        EXPECT_EQ(c.value.intValue(), c.integer);
        EXPECT_EQ(c.value.doubleValue(), c.real);
        EXPECT_EQ(c.value.text(), c.text);
    }
}

TEST(JsonValueTest, NumberBuilderRefusesTextThatIsNotANumber) {
    // Each text breaks JSON number grammar: empty, a lone sign, a leading zero, a bare point or
    // exponent, a plus sign, a leading space, hex or NaN. For these the builder returns none
    // instead of a number.
    for (const char* text : {"", "-", "01", "1.", "+1", "1e", " 1", "0x10", "NaN"})
        EXPECT_TRUE(JsonValue::number(text).isNone()) << text;
    EXPECT_TRUE(JsonValue::number("-0.0e+5").isNumber());
}

TEST(JsonValueTest, ObjectKeepsInsertionOrderAndLastValueOfARepeatedKey) {
    JsonValue object = JsonValue::object({{"b", JsonValue::number(1)}, {"a", JsonValue::number(1)}});
    // set returns the object so calls chain, and setting an existing key replaces its value where
    // it stands, so b keeps its first position.
    object.set("b", JsonValue::number(2)).set("c", JsonValue::string("x"));
    ASSERT_EQ(object.size(), 3u);
    std::string order;
    for (const auto& [key, value] : object.entries()) order += key + value.textOr("?");
    EXPECT_EQ(order, "b2a1cx");
}

TEST(JsonValueTest, ObjectsOfAnySizeFindEveryKeyAndReplaceRepeatedOnes) {
    // Small objects are searched linearly behind a signature filter, large ones by index.
    for (int count : {2, 20, 24, 25, 1000}) {
        SCOPED_TRACE(count);
        JsonValue object;
        // The second round rewrites every key with 10000 added, so each read must see the
        // replacement and the size must stay at count.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < count; ++i)
                object.set("key" + std::to_string(i), JsonValue::number(i + round * 10000));
        ASSERT_EQ(object.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) ASSERT_EQ(object["key" + std::to_string(i)].intValue(), i + 10000);
        EXPECT_EQ(object.entries()[0].first, "key0");
        // key<count> is one past the last key set.
        EXPECT_TRUE(object["key" + std::to_string(count)].isNone());
    }
}

TEST(JsonValueTest, CopiesShareUntilOneIsChanged) {
    JsonValue original = JsonValue::array({JsonValue::string("a long string that is kept on the heap")});
    JsonValue copy = original;
    // Appending to the copy leaves the original at one element, while the shared string still
    // reads the same in both.
    copy.append(JsonValue::number(2));
    EXPECT_EQ(original.size(), 1u);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0].textView(), original[0].textView());
    JsonValue moved = std::move(copy);
    EXPECT_EQ(moved.size(), 2u);
}

TEST(JsonValueTest, SetAndAppendOnlyApplyToTheMatchingContainer) {
    JsonValue text = JsonValue::string("x");
    // On a string, set and append both leave the value a string.
    text.set("a", JsonValue::null()).append(JsonValue::null());
    EXPECT_TRUE(text.isString());
    JsonValue built;
    // On a default-constructed none value, append turns it into an array.
    built.append(JsonValue::boolean(true));
    EXPECT_TRUE(built.isArray());
    EXPECT_TRUE(built[0].boolValue());
}

TEST(JsonValueTest, EqualityIsStructuralAndIgnoresMemberOrder) {
    auto a = JsonValue::object({{"x", JsonValue::number(1)}, {"y", JsonValue::array({JsonValue::null()})}});
    auto b = JsonValue::object({{"y", JsonValue::array({JsonValue::null()})}, {"x", JsonValue::number(1)}});
    EXPECT_EQ(a, b);
    // Numbers built from different text are unequal even when they are numerically equal, and true
    // differs from 1.
    EXPECT_NE(a, JsonValue::object(
                     {{"x", JsonValue::number("1.0")}, {"y", JsonValue::array({JsonValue::null()})}}));
    EXPECT_NE(JsonValue::boolean(true), JsonValue::number(1));
    EXPECT_NE(JsonValue(), JsonValue::null());
}

TEST(JsonValueTest, DeepNestingIsReleasedWithoutRecursion) {
    JsonValue value = JsonValue::null();
    // A million nested arrays are built by moving each level into a new wrapper, and destroying
    // the result must not exhaust the stack.
    for (int i = 0; i < 1000000; ++i) {
        JsonValue wrapper;
        wrapper.append(std::move(value));
        value = std::move(wrapper);
    }
    EXPECT_TRUE(value.isArray());
}

} // namespace
