#include "detail/DetailPaging.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using namespace detailpaging;

constexpr double W = 280;

TEST(DetailPaging, PagesOfTheOpenersListSitSideBySide) {
    // Opened on list page 2 with 20 records: 40 pages wide; position 5 is photo 25.
    EXPECT_DOUBLE_EQ(contentWidth(W, 2, 20), 40 * W);
    EXPECT_DOUBLE_EQ(contentWidth(W, 3, 5), 45 * W);
    EXPECT_DOUBLE_EQ(contentWidth(W, 1, 1), W);
    EXPECT_EQ(globalIndex(2, 5), 25);
    EXPECT_EQ(photoTag(globalIndex(2, 5)), 10025);
    EXPECT_EQ(listPageOf(0), 1);
    EXPECT_EQ(listPageOf(19), 1);
    EXPECT_EQ(listPageOf(20), 2);
}

TEST(DetailPaging, APhotoIsInViewOnceMoreThanHalfOfItShows) {
    struct Case {
        double pages;
        int photo;
        int listPage;
    };
    const Case cases[] = {{0, 0, 1}, {0.4, 0, 1}, {0.6, 1, 1}, {19.6, 20, 2}, {39.4, 39, 2}, {39.6, 40, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(photoInView(c.pages * W, W), c.photo) << c.pages;
        EXPECT_EQ(listPageOf(photoInView(c.pages * W, W)), c.listPage) << c.pages;
    }
}

TEST(DetailPaging, APullPastTheLastPhotoAsksForThePageAfterTheContent) {
    EXPECT_FALSE(pulledPastEnd(39 * W, 40 * W, W));
    EXPECT_TRUE(pulledPastEnd(39 * W + 1, 40 * W, W));
    // Pages 1 and 2 shown: page 3 is next, and exists only in a list of more than 40.
    EXPECT_EQ(pageAfterContent(40 * W, W), 3);
    EXPECT_TRUE(hasPageAfter(3, 41));
    EXPECT_FALSE(hasPageAfter(3, 40));
    // A last page only partly filled is the end of the list.
    EXPECT_EQ(pageAfterContent(45 * W, W), 4);
    EXPECT_FALSE(hasPageAfter(4, 45));
}

} // namespace
} // namespace tendril
