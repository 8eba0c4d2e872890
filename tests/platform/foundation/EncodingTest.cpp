/*
 * Tests for the text conversion helpers, which turn UTF-8 strings into bytes of a chosen encoding
 * and back. They give no value when the text cannot be represented or the bytes are malformed,
 * rather than substituting characters. Charset names are mapped both ways, and lookup accepts a
 * quoted name. makeUuid is checked for version-4 form and for no repeats over 200 calls.
 */
#include "platform/foundation/Encoding.h"
#include "platform/foundation/Uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace tendril::platform;

namespace {

TEST(EncodingTest, Gb18030RoundTripCountsTwoBytesPerHanCharacter) {
    std::string text = "宝宝Tendril";
    auto encoded = encodeText(text, TextEncoding::GB18030);
    ASSERT_TRUE(encoded);
    // Two Han characters at two bytes each, plus seven ASCII letters, gives 11 bytes.
    EXPECT_EQ(encoded->size(), 2u * 2 + 7);
    EXPECT_EQ(decodeText(*encoded, TextEncoding::GB18030), text);
}

TEST(EncodingTest, ShiftJisTextThatIsNotUtf8DecodesOnlyAsShiftJis) {
    const std::string shiftJis = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd"; // こんにちは
    // These bytes are not valid UTF-8 or ASCII, so those decoders must refuse them.
    EXPECT_EQ(decodeText(shiftJis, TextEncoding::UTF8), std::nullopt);
    EXPECT_EQ(decodeText(shiftJis, TextEncoding::ASCII), std::nullopt);
    EXPECT_EQ(decodeText(shiftJis, TextEncoding::ShiftJIS), std::optional<std::string>("こんにちは"));
}

TEST(EncodingTest, InvalidInputIsReportedNotGuessed) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"\xC0\x80", TextEncoding::UTF8},                          // overlong NUL
        {"\xED\xA0\x80", TextEncoding::UTF8},                      // a UTF-16 surrogate in UTF-8
        {"\xE5\xAE", TextEncoding::UTF8},                          // cut off
        {std::string("\xD8\x00\x00\x41", 4), TextEncoding::UTF16}, // lone high surrogate
        {std::string("\x00", 1), TextEncoding::UTF16},             // odd length
        {"\x82", TextEncoding::ShiftJIS},                          // lead byte without trail
    };
    for (const auto& [bytes, encoding] : cases) {
        EXPECT_EQ(decodeText(bytes, encoding), std::nullopt) << static_cast<int>(encoding);
    }
    EXPECT_EQ(encodeText("宝", TextEncoding::Latin1), std::nullopt);
    // The input is not valid UTF-8, so there is no text to encode.
    EXPECT_EQ(encodeText("\xFF", TextEncoding::GB18030), std::nullopt);
}

TEST(EncodingTest, Utf16FollowsItsByteOrderMarkAndIsBigEndianWithoutOne) {
    // With no byte order mark the bytes are read big-endian. FE FF and FF FE select big- and
    // little-endian, and the mark itself is not part of the decoded text.
    EXPECT_EQ(decodeText(std::string("\x5B\x9D", 2), TextEncoding::UTF16), std::optional<std::string>("宝"));
    EXPECT_EQ(decodeText(std::string("\xFE\xFF\x5B\x9D", 4), TextEncoding::UTF16),
              std::optional<std::string>("宝"));
    EXPECT_EQ(decodeText(std::string("\xFF\xFE\x9D\x5B", 4), TextEncoding::UTF16),
              std::optional<std::string>("宝"));
}

TEST(EncodingTest, Latin1AndIsoJisAndCharsetNames) {
    EXPECT_EQ(decodeText("caf\xE9", TextEncoding::Latin1), std::optional<std::string>("café"));
    auto jis = encodeText("日本", TextEncoding::ISO2022JP);
    ASSERT_TRUE(jis);
    EXPECT_EQ(decodeText(*jis, TextEncoding::ISO2022JP), std::optional<std::string>("日本"));
    EXPECT_EQ(encodingFromIanaName("UTF-8"), TextEncoding::UTF8);
    EXPECT_EQ(encodingFromIanaName("\"Shift_JIS\""), TextEncoding::ShiftJIS);
    EXPECT_EQ(encodingFromIanaName("klingon"), std::nullopt);
    EXPECT_EQ(ianaName(TextEncoding::UTF8), "utf-8");
}

TEST(UuidTest, Version4InStandardFormAndUnique) {
    // The third group starts with 4 for the version and the fourth with 8, 9, A or B for the
    // variant; hex digits are uppercase.
    static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        auto uuid = makeUuid();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 200u);
}

} // namespace
