/*
 * Checks the pure layout and text helpers with no screen shown. They cover photo grid frames and
 * page arithmetic, grouping of a photo list into day groups with the take-photo tile, timeline
 * item frames, and the scaling and date texts of taken pictures.
 */
#include "browse/BabyHeader.h"
#include "browse/PhotoGridLayout.h"
#include "browse/screens/TakenPicture.h"
#include "browse/screens/TimelineLayout.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using platform::Rect;

// Only shoottime is set; the grouping reads no other field.
PhotoInfo shotAt(const std::string& shoottime) {
    PhotoInfo photo;
    photo.shoottime = shoottime;
    return photo;
}

// Four 75-point columns step 79 from x 4 and rows step 79 from y 124, with 20 tiles a page. Index
// 19 is row 4, column 3, at (4+3*79, 124+4*79) = (241, 440). Page 2 starts five rows lower at 519.
// Page 2, index 5 is photo 20+5 = 25, and index 25 is on page 2 while index 19 is on page 1.
TEST(PhotoGridTest, FourColumnsFiveRowsAPage) {
    EXPECT_EQ(photogrid::tileFrame(1, 0), (Rect{4, 124, 75, 75}));
    EXPECT_EQ(photogrid::tileFrame(1, 19), (Rect{241, 440, 75, 75}));
    EXPECT_EQ(photogrid::tileFrame(2, 0), (Rect{4, 519, 75, 75}));
    EXPECT_EQ(photogrid::contentHeight(1, 20), 540);
    EXPECT_EQ(photogrid::contentHeight(1, 0), 145);
    EXPECT_EQ(photogrid::contentHeight(2, 1), 79 * 6 + 145);
    EXPECT_EQ(photogrid::photoIndex(2, 5), 25);
    EXPECT_EQ(photogrid::pageOfIndex(25), 2);
    EXPECT_EQ(photogrid::pageOfIndex(19), 1);
    EXPECT_EQ(BabyHeader::genderFrame(0), (Rect{115, 8, 20, 20}));
}

// A group holds photos until the day changes, following list order, so a day that comes back after
// another starts a new group.
TEST(TimelineTest, GroupsFollowTheListAndTodayLeadsWithTheTakePhotoTile) {
    const std::string today = "2024-05-03";
    struct Case {
        const char* what;
        std::vector<std::string> shots;
        std::vector<std::size_t> itemsPerGroup;
        bool marker;
        bool todayBlock;
    };
    // When today's photos lead the list, an empty item is placed first in their group, so five
    // photos make six items. needsTodayBlock is true on page 1 only when today has no photo, and
    // false on page 2.
    const Case cases[] = {
        {"five photos of today",
         {"2024-05-03 10:00:00", "2024-05-03 09:00:00", "2024-05-03 08:00:00", "2024-05-03 07:00:00",
          "2024-05-03 06:00:00"},
         {6},
         true,
         false},
        {"two days",
         {"2024-05-02 10:00:00", "2024-05-02 09:00:00", "2024-04-30 08:00:00"},
         {2, 1},
         false,
         true},
        {"a day that comes back starts a new group",
         {"2024-05-02 10:00:00", "2024-05-01 10:00:00", "2024-05-02 08:00:00"},
         {1, 1, 1},
         false,
         true},
        {"no photos", {}, {}, false, true},
    };
    for (const Case& c : cases) {
        std::vector<PhotoInfo> photos;
        for (const auto& shot : c.shots) photos.push_back(shotAt(shot));
        const auto groups = timeline::groupByDay(photos, today);
        ASSERT_EQ(groups.size(), c.itemsPerGroup.size()) << c.what;
        for (std::size_t g = 0; g < groups.size(); ++g)
            EXPECT_EQ(groups[g].items.size(), c.itemsPerGroup[g]) << c.what << " group " << g;
        if (!groups.empty()) {
            EXPECT_EQ(!groups.front().items.front().has_value(), c.marker) << c.what;
        }
        EXPECT_EQ(timeline::needsTodayBlock(1, photos, today), c.todayBlock) << c.what;
        EXPECT_FALSE(timeline::needsTodayBlock(2, photos, today)) << c.what;
    }
    const auto today5 = timeline::groupByDay({shotAt("2024-05-03 10:00:00"), shotAt("2024-05-03 09:00:00"),
                                              shotAt("2024-05-03 08:00:00"), shotAt("2024-05-03 07:00:00"),
                                              shotAt("2024-05-03 06:00:00")},
                                             today);
    // photoCount leaves out the empty take-photo item: 5, not 6.
    EXPECT_EQ(today5.front().photoCount(), 5);
    // Four items a row, so six items make two rows and item 5 sits at row 1, column 1. Items step
    // 71.875 from (20, 43): 20+71.875 = 91.875.
    EXPECT_EQ(timeline::rows(6), 2);
    EXPECT_DOUBLE_EQ(timeline::groupHeight(6), 199.75);
    // The advance is the group height cut to whole points: 199.75 gives 199.
    EXPECT_EQ(timeline::groupAdvance(6), 199);
    EXPECT_EQ(timeline::itemFrame(0), (Rect{20, 43, 64.375, 64.375}));
    EXPECT_EQ(timeline::itemFrame(5), (Rect{91.875, 114.875, 64.375, 64.375}));
}

// Pictures have whole pixels: 853.33 points wide make a canvas of 854.
TEST(TakenPictureTest, TheShorterSideShrinksTo640AndCameraDatesGetDashes) {
    struct Case {
        int width, height;
        double scaledWidth, scaledHeight;
    };
    // Only pictures whose shorter side exceeds 640 shrink. 1600x1200 scales by 640/1200, giving
    // 853.33 wide. 800x600 and 640x2000 stay as they are.
    for (const Case& c : {Case{1600, 1200, 854, 640}, Case{1200, 1600, 640, 854}, Case{800, 600, 800, 600},
                          Case{640, 2000, 640, 2000}}) {
        const auto scaled = takenpicture::scaledForRender(platform::makeImage(c.width, c.height));
        EXPECT_NEAR(scaled->width(), c.scaledWidth, 0.01) << c.width << "x" << c.height;
        EXPECT_NEAR(scaled->height(), c.scaledHeight, 0.01) << c.width << "x" << c.height;
    }
    // Colons in a camera date become dashes; a dashed date stays the same. A bare time like
    // 12:05:03 and an empty text come back unchanged.
    EXPECT_EQ(takenpicture::dateTextForm("2012:05:03 14:20:00"), "2012-05-03 14:20:00");
    EXPECT_EQ(takenpicture::dateTextForm("2012-05-03 14:20:00"), "2012-05-03 14:20:00");
    EXPECT_EQ(takenpicture::dateTextForm("2012:05:03"), "2012-05-03");
    EXPECT_EQ(takenpicture::dateTextForm("12:05:03"), "12:05:03");
    EXPECT_EQ(takenpicture::dateTextForm(""), "");
}

} // namespace
} // namespace tendril
