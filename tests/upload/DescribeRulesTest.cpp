/*
 * Tests the text rules behind describing a photo. countDescription measures a description in
 * GB18030 bytes, reports characters left and cuts an overlong text at a character boundary.
 * placeAccepts caps the place at 40 bytes. uploadQuality turns a stored setting and the network
 * kind into a quality, and shootDateButtonText formats a date for the button.
 */
#include "upload/DescribeRules.h"

#include "net/CommonText.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(DescribeRulesTest, DescriptionCountsGb18030BytesAndCutsPast280) {
    struct Case {
        std::string text;
        std::optional<std::string> shortened;
        int charactersLeft;
        bool overLimit;
    };
    const std::string full = repeated("宝", 140); // 280 bytes
    // Every expected count fits charactersLeft = (280 - bytes) / 2 with integer division toward
    // zero. For example, 282 bytes gives -1 and 400 bytes gives -60. Any text past 280 bytes is
    // shortened, but overLimit is true only from 282 bytes on.
    const Case cases[] = {
        {"", std::nullopt, 140, false},
        {"a", std::nullopt, 139, false},                     // (280 - 1) / 2, toward zero
        {"宝", std::nullopt, 139, false},                    // a Chinese character counts 2
        {repeated("宝", 139) + "a", std::nullopt, 0, false}, // 279 bytes
        {full, std::nullopt, 0, false},                      // 280 bytes, the limit itself
        {full + "a", full, 0, false},                        // 281: cut, -1 is not below -1
        {full + "宝", full, -1, true},                       // 282: cut to 140, -1 in red
        {repeated("a", 279) + "宝", repeated("a", 279), 0,
         false},                                // the character that would split is dropped whole
        {repeated("宝", 200), full, -60, true}, // a long paste
        {full + "😀", full, -2, true},           // four-byte characters count 4
    };
    for (const Case& c : cases) {
        const DescriptionCount count = countDescription(c.text);
        EXPECT_EQ(count.shortened, c.shortened) << c.text.size();
        EXPECT_EQ(count.charactersLeft, c.charactersLeft) << c.text.size();
        EXPECT_EQ(count.overLimit, c.overLimit) << c.text.size();
        if (count.shortened) {
            // Whenever a cut happens, the kept text must itself fit within maxDescriptionBytes.
            EXPECT_LE(common::convertToInt(*count.shortened), maxDescriptionBytes);
        }
    }
}

TEST(DescribeRulesTest, PlaceTakesAtMost40Bytes) {
    EXPECT_TRUE(placeAccepts(""));
    EXPECT_TRUE(placeAccepts(repeated("京", 20)));
    EXPECT_FALSE(placeAccepts(repeated("京", 21)));
    EXPECT_TRUE(placeAccepts(repeated("a", 40)));
    EXPECT_FALSE(placeAccepts(repeated("a", 41)));
    // Nineteen two-byte characters plus three ASCII bytes make 41 bytes, one over the cap.
    EXPECT_FALSE(placeAccepts(repeated("京", 19) + "abc"));
}

TEST(DescribeRulesTest, UploadQualityFollowsTheSettingAndTheNetwork) {
    using N = NetworkKind;
    struct Case {
        std::optional<std::string> setting;
        N network;
        double quality;
    };
    // In these cases the setting "1" gives 0.35, "2" gives 0.7 and "3" gives 1.0. The setting "0"
    // picks by network: WiFi 1.0, Mobile 0.7, not reachable 0.35. An unknown value, no value or an
    // empty value gives 1.0.
    const Case cases[] = {
        {"0", N::WiFi, 1.0},          {"0", N::Mobile, 0.7},
        {"0", N::NotReachable, 0.35}, {"1", N::WiFi, 0.35},
        {"2", N::WiFi, 0.7},          {"3", N::Mobile, 1.0},
        {"9", N::Mobile, 1.0},        {std::nullopt, N::Mobile, 1.0},
        {"", N::NotReachable, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(uploadQuality(c.setting, c.network), c.quality) << c.setting.value_or("(none)");
    }
}

TEST(DescribeRulesTest, DateButtonShowsYearMonthDay) {
    EXPECT_EQ(shootDateButtonText("2012-05-03 14:20:00"), "2012年05月03日");
    EXPECT_EQ(shootDateButtonText("2012-05-03"), "2012年05月03日");
    // A date without a day yields an empty label.
    EXPECT_EQ(shootDateButtonText("2012-05"), "");
}

} // namespace
} // namespace tendril
