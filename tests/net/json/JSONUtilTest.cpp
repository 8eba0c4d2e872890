/*
 * Checks that JSONUtil::analyData decodes reply bytes whatever their text encoding, and gives a
 * none value for bytes that hold no JSON object. Each encoded case is made by encoding one reply
 * with the platform encoder, so the decoded fields can be compared with the source text.
 */
#include "net/JSONUtil.h"

#include "platform/foundation/Encoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace tendril;
using platform::TextEncoding;

namespace {

// The message is non-ASCII, so each encoding changes its bytes and a wrong guess would garble it.
const std::string reply = R"({"code":1,"message":"こんにちは、世界"})";

// If encoding fails, this records a test failure and returns an empty string.
std::string encoded(TextEncoding encoding) {
    auto bytes = platform::encodeText(reply, encoding);
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
}

TEST(JSONUtilTest, DecodesRepliesInEveryListedEncoding) {
    for (auto encoding : {TextEncoding::UTF8, TextEncoding::UTF16, TextEncoding::ShiftJIS,
                          TextEncoding::EUCJP, TextEncoding::ISO2022JP}) {
        std::string bytes = encoded(encoding);
        JsonValue value = JSONUtil::analyData(bytes);
        EXPECT_EQ(value["code"].intValue(), 1) << platform::ianaName(encoding);
        EXPECT_EQ(value["message"].textView(), "こんにちは、世界") << platform::ianaName(encoding);
    }
}

TEST(JSONUtilTest, AShiftJisReplyIsNotTakenForUtf16) {
    std::string bytes = encoded(TextEncoding::ShiftJIS);
    // The fault this guards against: even-length Shift-JIS bytes that also "decode" as UTF-16.
    if (bytes.size() % 2 != 0) bytes += ' ';
    // These two assertions set up the trap: the bytes decode as UTF-16 but not as UTF-8, so
    // analyData has to choose Shift-JIS over UTF-16.
    ASSERT_TRUE(platform::decodeText(bytes, TextEncoding::UTF16));
    ASSERT_FALSE(platform::decodeText(bytes, TextEncoding::UTF8));
    JsonValue value = JSONUtil::analyData(bytes);
    EXPECT_EQ(value["message"].textView(), "こんにちは、世界");
}

TEST(JSONUtilTest, FailuresGiveNone) {
    const std::string cases[] = {
        "",                 // a transport failure leaves no bytes
        " \t ",             // blank
        "\xE3\x80\x80",     // an ideographic space only
        "<html>502</html>", // not JSON
        "7",                // a scalar, not a reply object
        "{\"code\":1",      // cut off
        std::string("\xFF\xFF\xFF", 3),
    };
    for (const auto& bytes : cases) {
        JsonValue value = JSONUtil::analyData(bytes);
        EXPECT_TRUE(value.isNone()) << bytes;
        // Indexing a none value gives a value whose intValue is 0, so callers can read a field
        // without checking first.
        EXPECT_EQ(value["code"].intValue(), 0);
    }
}

TEST(JSONUtilTest, AnalyStringRefusesBlankText) {
    EXPECT_TRUE(JSONUtil::analyString(std::nullopt).isNone());
    EXPECT_TRUE(JSONUtil::analyString("\u3000\t").isNone());
    EXPECT_TRUE(JSONUtil::analyString("\n").isNone()); // not blank, but not JSON either
    // Spaces around the object are accepted, and the string "1" still reads as the integer 1.
    EXPECT_EQ(JSONUtil::analyString(" {\"code\":\"1\"} ")["code"].intValue(), 1);
}

} // namespace
