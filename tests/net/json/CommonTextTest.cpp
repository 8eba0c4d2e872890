/*
 * Checks the shared text helpers: which strings and JSON reply values count as empty, how text
 * length is counted in GB18030 bytes, and the form of generated UUIDs.
 */
#include "net/CommonText.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace tendril;

namespace {

TEST(CommonTextTest, BlankTextsAreEmptyButLineBreaksAreContent) {
    struct Case {
        std::optional<std::string> text;
        bool empty;
    };
    // Only space separators and tabs make a text blank. Line breaks, the line separator and the
    // zero-width space count as content, and so does a single byte that is not valid UTF-8.
    const Case cases[] = {
        {std::nullopt, true},
        {"", true},
        {" \t ", true},
        {"\u3000", true}, // ideographic space
        {" \u3000\u00A0\u2003\t", true},
        {"\n", false},
        {"\r\n", false},
        {" \u2028 ", false}, // line separator
        {"\u200B", false},   // zero-width space is not a space separator
        {" a ", false},
        {"宝", false},
        {"\xA0", false}, // a lone byte that is not UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::isEmptyString(c.text), c.empty) << c.text.value_or("<none>");
    }
    // A plain string and a string literal give the same answers as the optional form.
    EXPECT_TRUE(common::isEmptyString(std::string("  ")));
    EXPECT_FALSE(common::isEmptyString("x"));
}

TEST(CommonTextTest, ReplyValuesAreEmptyWhenMissingNullOrBlank) {
    EXPECT_TRUE(common::isEmptyString(JsonValue()));
    EXPECT_TRUE(common::isEmptyString(JsonValue::null()));
    EXPECT_TRUE(common::isEmptyString(JsonValue::string("\u3000 ")));
    EXPECT_FALSE(common::isEmptyString(JsonValue::string("失败")));
    // A number or an empty array is not a string, so it does not count as empty, even when its
    // value is zero or it holds nothing.
    EXPECT_FALSE(common::isEmptyString(JsonValue::number(0)));
    EXPECT_FALSE(common::isEmptyString(JsonValue::array()));
}

TEST(CommonTextTest, LengthsCountGb18030Bytes) {
    struct Case {
        std::string text;
        int length;
    };
    // ASCII counts one byte a character, Chinese characters and full-width punctuation two, and
    // characters outside the BMP four. For example, "宝宝baby 1岁" gives 2 + 2 + 4 + 1 + 1 + 2 = 12.
    const Case cases[] = {
        {"", 0},
        {"Tendril", 7},
        {"宝宝", 4},
        {"宝宝baby 1岁", 12},
        {"，。", 4},             // full-width punctuation
        {"\xF0\x9F\x98\x80", 4}, // outside the BMP: four bytes
        {"\xFF\xFE", 2},         // not UTF-8: its raw length
    };
    for (const auto& c : cases) EXPECT_EQ(common::convertToInt(c.text), c.length) << c.text;
}

TEST(CommonTextTest, CreatesFreshUuidsInStandardForm) {
    std::string first = common::createUUID();
    // Uppercase hex, with version digit 4 and a variant digit of 8, 9, A or B, which is the layout
    // of a random version-4 UUID.
    EXPECT_TRUE(std::regex_match(
        first, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << first;
    EXPECT_NE(first, common::createUUID());
}

} // namespace
