/*
 * Checks the three-column waterfall placement. Each tile is 100 wide and goes into the column with
 * the smallest next free y. The columns sit at x 5, 110 and 215. A placed tile moves its column's
 * next y down by its height plus 5. The parameterised cases feed whole tile sequences but check
 * only the last frame. The second test checks that indexes 0 to 2 start their columns at y 5,
 * whatever origins were set before.
 */
#include "browse/WaterfallLayout.h"

#include <vector>

#include <gtest/gtest.h>

namespace tendril {
namespace {

struct FeedCase {
    const char* name;
    std::vector<int> heights; // tiles 0.. in feed order
    platform::Rect last;      // where the last one goes
};

class WaterfallFeedTest : public ::testing::TestWithParam<FeedCase> {};

TEST_P(WaterfallFeedTest, PlacesTheLastTile) {
    WaterfallLayout layout;
    platform::Rect frame;
    for (std::size_t i = 0; i < GetParam().heights.size(); ++i) {
        frame = layout.getLayout(100, GetParam().heights[i], static_cast<int>(i));
    }
    EXPECT_EQ(frame, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, WaterfallFeedTest,
    ::testing::Values(FeedCase{"FirstTileTopLeft", {120}, {5, 5, 100, 120}},
                      FeedCase{"ThirdTileTopRight", {120, 60, 90}, {215, 5, 100, 90}},
                      FeedCase{"ShortestColumnWins", {100, 80, 80, 50}, {110, 90, 100, 50}},
                      FeedCase{"TieGoesLeft", {80, 80, 80, 50}, {5, 90, 100, 50}},
                      FeedCase{"TieOfMiddleAndRight", {90, 80, 80, 50}, {110, 90, 100, 50}},
                      FeedCase{"KeepsFilling", {100, 80, 80, 50, 10, 10}, {215, 105, 100, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaterfallLayoutTest, FirstThreeIndexesRestartTheirColumns) {
    WaterfallLayout layout;
    layout.setImageOriginY_1(900);
    layout.setImageOriginY_2(700);
    layout.setImageOriginY_3(800);
    // Index 1 ignores the stored 700 and starts at y 5. Its column's next y becomes 5 + 40 + 5 =
    // 50, while column 1 keeps 900 until index 0 is placed.
    EXPECT_EQ(layout.getLayout(100, 40, 1), platform::Rect(110, 5, 100, 40));
    EXPECT_EQ(layout.imageOriginY_2(), 50);
    EXPECT_EQ(layout.imageOriginY_1(), 900);
    EXPECT_EQ(layout.getLayout(100, 40, 0), platform::Rect(5, 5, 100, 40));
    EXPECT_EQ(layout.getLayout(100, 40, 2), platform::Rect(215, 5, 100, 40));
    EXPECT_EQ(layout.imageOriginY_1(), 50);
    EXPECT_EQ(layout.imageOriginY_3(), 50);
}

} // namespace
} // namespace tendril
