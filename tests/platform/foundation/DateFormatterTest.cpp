/*
 * Tests for DateFormatter, which parses and formats text by a pattern in the process's local time
 * zone, and for localTime. The fixture pins TZ to Asia/Shanghai and afterwards restores the
 * previous value or unsets it, so the expected figures hold on any machine. The tests check round
 * trips, rejection of impossible or malformed text, and real calendar dates for NaN, infinite and
 * huge moments.
 */
#include "platform/foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

using namespace tendril::platform;

namespace {

// Dates are read in the device's time zone; pin one so the figures below are fixed.
class DateFormatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
        setenv("TZ", "Asia/Shanghai", 1);
        // tzset makes the C library reread TZ; without it, later conversions would ignore the
        // change.
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
};

TEST_F(DateFormatterTest, RoundTripsThePatternsTheScreensUse) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2012-02-29 23:59:58"},
        {"yyyy年MM月dd日", "2013年01月05日"},
        {"yyyy-MM-dd", "1999-12-31"},
        {"MM'-'dd HH':'mm':'ss", "05-03 14:20:00"},
        {"yyyyMMdd", "20240229"},
        {"h:mm a", "12:05 AM"},
    };
    for (const auto& [pattern, text] : cases) {
        DateFormatter formatter(pattern);
        auto date = formatter.parse(text);
        ASSERT_TRUE(date) << pattern << " / " << text;
        EXPECT_EQ(formatter.format(*date), text) << pattern;
    }
}

TEST_F(DateFormatterTest, ParsesInTheDeviceTimeZone) {
    // Shanghai is eight hours ahead of UTC, so 08:00 local time on 1 January 1970 is the epoch.
    auto date = DateFormatter("yyyy-MM-dd HH:mm:ss").parse("1970-01-01 08:00:00");
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->secondsSince1970, 0.0);
    // 86400 × 3 seconds is midnight on 4 January 1970 UTC, 08:00 local time, a Sunday. The single
    // M and d print without leading zeros.
    EXPECT_EQ(DateFormatter("yyyy年M月d日 EEEE").format(Date{86400.0 * 3}), "1970年1月4日 Sunday");
}

TEST_F(DateFormatterTest, UnparseableTextGivesNone) {
    DateFormatter formatter("yyyy-MM-dd HH:mm:ss");
    for (const char* text :
         {"", "2012-02-30 00:00:00", "2013-02-29 00:00:00", "2012-13-01 00:00:00", "2012-01-01 24:00:00",
          "2012/01/01 00:00:00", "2012-01-01", "2012-01-01 00:00:00 extra", "abcd-ef-gh ij:kl:mn"}) {
        EXPECT_EQ(formatter.parse(text), std::nullopt) << text;
    }
    EXPECT_EQ(DateFormatter("yyyy年MM月dd日").parse("2013-01-05"), std::nullopt);
}

TEST_F(DateFormatterTest, MomentsBeyondTheCalendarStillGiveRealDates) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (double seconds :
         {std::numeric_limits<double>::quiet_NaN(), infinity, -infinity, 1e300, -1e300, 1e17, -1e17}) {
        CivilTime time = localTime(Date{seconds});
        EXPECT_TRUE(time.month >= 1 && time.month <= 12) << seconds;
        EXPECT_TRUE(time.day >= 1 && time.day <= daysInMonth(time.year, time.month))
            << seconds << " day " << time.day;
        EXPECT_TRUE(time.fraction >= 0 && time.fraction < 1) << seconds;
    }
    // A NaN moment is formatted as the epoch, shown here in local time.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss.SSS").format(Date{std::numeric_limits<double>::quiet_NaN()}),
              "1970-01-01 08:00:00.000");
}

} // namespace
