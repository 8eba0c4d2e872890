/*
 * Checks how date texts are formatted and parsed in a pinned time zone, and how a moment becomes
 * an "ago" text or, after a day, a full date. The fixture pins Asia/Shanghai for every test. A
 * nested PinnedTimeZone switches to UTC inside its braces. One test sets the virtual clock to
 * check the forms that read the current time.
 */
#include "calendar/DateText.h"

#include "PinnedTimeZone.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tendril;
using platform::Date;

namespace {

class DateTextTest : public ::testing::Test {
protected:
    // Shanghai is 8 hours ahead of UTC, so 02:00 UTC is written as 10:00.
    PinnedTimeZone zone_{"Asia/Shanghai"};
};

TEST_F(DateTextTest, FormatsAndParsesInTheDeviceTimeZone) {
    // 2012-05-03 02:00:00 UTC.
    const Date date{1336010400};
    EXPECT_EQ(common::getDateString(date), "2012-05-03 10:00:00");
    EXPECT_EQ(common::getDateString(date, "yyyy年MM月dd日"), "2012年05月03日");
    EXPECT_EQ(common::stringToDate("2012-05-03 10:00:00"), date);
    // Fields missing from the format count as zero: midnight in Shanghai is 1336010400 - 36000 =
    // 1335974400.
    EXPECT_EQ(common::stringToDate("2012年05月03日", "yyyy年MM月dd日"), Date{1335974400});
    {
        PinnedTimeZone utc("UTC");
        EXPECT_EQ(common::getDateString(date), "2012-05-03 02:00:00");
        EXPECT_EQ(common::stringToDate("2012-05-03 02:00:00"), date);
    }
}

TEST_F(DateTextTest, TextsThatDoNotParseGiveNone) {
    // Texts with missing seconds, a day the calendar lacks, a T separator or a trailing space all
    // fail to parse. getDisplayString then gives an empty text.
    for (const char* text :
         {"", "2012-05-03", "2012-05-03 10:00", "2012-02-30 10:00:00", "2013-02-29 00:00:00",
          "2012-05-03T10:00:00", "2012-05-03 10:00:00 ", "yyyy-MM-dd HH:mm:ss"}) {
        EXPECT_EQ(common::stringToDate(text), std::nullopt) << text;
        EXPECT_EQ(common::getDisplayString(text, Date{1336010400}), "") << text;
    }
    EXPECT_EQ(common::stringToDate("2012-05-03 10:00:00", "yyyy年MM月dd日"), std::nullopt);
}

// Under a minute the text is in seconds, rounded first, so 59.9999999 gives 60. Minutes are
// rounded (119.9999999 s is 2) but hours are cut (5400 s is 1, 86399 is 23). From 86400 s the full
// local date of the earlier moment is shown instead. A negative gap stays in seconds.
TEST_F(DateTextTest, RelativeTimeAtItsBoundaries) {
    // Measured from 1970 so that the small fractions below survive in a double.
    struct Case {
        double elapsed;
        const char* text;
    };
    const Case cases[] = {
        {0, "0秒前"},
        {59.4, "59秒前"},
        {59.9999999, "60秒前"}, // rounds to 60.000000 before the decimals are cut
        {60, "1分钟前"},
        {125.5, "2分钟前"},
        {119.9999999, "2分钟前"},
        {3599, "59分钟前"},
        {3600, "1小时前"},
        {5400, "1小时前"},
        {86399, "23小时前"},
        {86400, "1970-01-01 08:00:00"},
        {86400 * 400.0, "1970-01-01 08:00:00"},
        {-30, "-30秒前"},
        {-7200, "-7200秒前"},
    };
    for (const auto& [elapsed, text] : cases) {
        // The first moment is the one shown and the second stands for now.
        EXPECT_EQ(common::getDisplayDate(Date{0}, Date{elapsed}), text) << elapsed;
    }
}

TEST_F(DateTextTest, RelativeTimeReadsTheClockWhenNoNowIsGiven) {
    const Date posted = *common::stringToDate("2012-05-03 10:00:00");
    // The clock is set 90 s after the post, which gives 1分钟前 and 1小时前 for a post an hour older.
    platform::VirtualClockScope clock(posted.secondsSince1970 + 90);
    EXPECT_EQ(common::getDisplayDate(posted), "1分钟前");
    EXPECT_EQ(common::getDisplayString("2012-05-03 09:00:00"), "1小时前");
    // This post is exactly 86400 s older than the clock, so it is shown as a date.
    EXPECT_EQ(common::getDisplayString("2012-05-02 10:01:30"), "2012-05-02 10:01:30");
    clock.clock().advance(86400);
    EXPECT_EQ(common::getDisplayString("2012-05-03 10:00:00"), "2012-05-03 10:00:00");
}

// A NaN or infinite moment on either side gives an empty text instead of a number.
TEST_F(DateTextTest, MomentsThatAreNotNumbersGiveAnEmptyText) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(common::getDisplayDate(Date{nan}, Date{0}), "");
    EXPECT_EQ(common::getDisplayDate(Date{infinity}, Date{0}), "");
    EXPECT_EQ(common::getDisplayDate(Date{0}, Date{-infinity}), "");
}

} // namespace
