/*
 * Checks the pure helpers behind the detail page's texts: tool-button looks built from counts and
 * like state, the label formats, the blessing length rule, the age badge span and when load-more
 * hides.
 */
#include "detail/DetailTexts.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using namespace detailtexts;

TEST(DetailTexts, TheLikeButtonSaysTheCountAndRefusesASecondLike) {
    EXPECT_EQ(likeButtonLook("0", true), (ToolButtonLook{"tab2_01h.png", "tab2_01h.png", "已喜欢", false}));
    EXPECT_EQ(likeButtonLook("5", true), (ToolButtonLook{"tab2_01h.png", "tab2_01h.png", "5 已喜欢", false}));
    EXPECT_EQ(likeButtonLook("0", false), (ToolButtonLook{"tab2_01.png", "tab2_01h.png", "喜欢", true}));
    EXPECT_EQ(likeButtonLook("12", false), (ToolButtonLook{"tab2_01.png", "tab2_01h.png", "12 喜欢", true}));
    // With an empty count the title carries no number prefix, just as with "0".
    EXPECT_EQ(likeButtonLook("", false).title, "喜欢");
    EXPECT_EQ(blessButtonLook("0"), (ToolButtonLook{"tab2_02.png", "tab2_02h.png", "祝福", true}));
    EXPECT_EQ(blessButtonLook("3").title, "3 祝福");
}

TEST(DetailTexts, LabelsUseTheirFormats) {
    EXPECT_EQ(viewCountText("17"), "浏览（ 17 ）");
    EXPECT_EQ(placeText("朝阳公园"), "拍摄于：朝阳公园");
    EXPECT_EQ(placeText(""), "");
    EXPECT_EQ(replyCountText("2"), "[2]条");
}

TEST(DetailTexts, OnlyEmptyAndOverlongBlessingsAreRefused) {
    EXPECT_EQ(blessTextProblem(""), std::optional<std::string>("请输入您对宝宝的祝福！"));
    // Only the empty string is refused; text made of spaces alone passes.
    EXPECT_EQ(blessTextProblem("   "), std::nullopt);
    EXPECT_EQ(blessTextProblem("宝宝好可爱！"), std::nullopt);
    std::string longest;
    for (int i = 0; i < 500; ++i) longest += "福";
    // The limit is 500 of these characters, and 501 are refused with `longBlessAlert`.
    EXPECT_EQ(blessTextProblem(longest), std::nullopt);
    EXPECT_EQ(blessTextProblem(longest + "a"), std::optional<std::string>(longBlessAlert));
}

TEST(DetailTexts, TheAgeBadgeGrowsWithItsText) {
    // The right edge stays at 257 (212+45, 187+70, 162+95): as the text grows, the badge widens by
    // 25 and its left edge moves left by 25.
    EXPECT_EQ(ageBadgeSpan("83天"), (BadgeSpan{212, 45}));        // 4 bytes
    EXPECT_EQ(ageBadgeSpan("1岁2个"), (BadgeSpan{212, 45}));      // 6 bytes
    EXPECT_EQ(ageBadgeSpan("1岁2个月"), (BadgeSpan{187, 70}));    // 8 bytes
    EXPECT_EQ(ageBadgeSpan("12岁10个月"), (BadgeSpan{187, 70}));  // 10 bytes
    EXPECT_EQ(ageBadgeSpan("1岁2个月5天"), (BadgeSpan{162, 95})); // 11 bytes
}

TEST(DetailTexts, LoadMoreHidesWhenEveryBlessingIsListed) {
    EXPECT_TRUE(blessLoadMoreHidden(10, 1));
    EXPECT_FALSE(blessLoadMoreHidden(11, 1));
    // Eleven blessings need a second page: after page 1 the button shows, and after page 2 it
    // hides.
    EXPECT_TRUE(blessLoadMoreHidden(11, 2));
    EXPECT_EQ(countOf(std::string("7")), 7);
    EXPECT_EQ(countOf(MaybeText{}), 0);
    // The whole text must be a number: a trailing space or missing text counts as 0.
    EXPECT_EQ(countOf(std::string("7 ")), 0);
}

} // namespace
} // namespace tendril
