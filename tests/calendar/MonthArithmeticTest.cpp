/*
 * Checks the calendar helpers in common against std::chrono: month lengths, the next month as
 * text, the date 99 days after a birth written as eight digits, and the signed day count between
 * two dates. Each helper gets a table of edge cases, and most also get a sweep or a random
 * comparison over 1900 to 2100 with std::chrono's calendar as the reference. The helpers take
 * plain ints, so every chrono month and day is cast through unsigned first.
 */
#include "calendar/MonthArithmetic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

using namespace tendril;
namespace chrono = std::chrono;

namespace {

// Builds a serial day from plain ints without checking the date; every caller here passes a real
// date.
chrono::sys_days dayOf(int year, int month, int day) {
    return chrono::sys_days{chrono::year{year} / chrono::month{static_cast<unsigned>(month)} /
                            chrono::day{static_cast<unsigned>(day)}};
}

TEST(MonthArithmeticTest, FebruaryFollowsTheCenturyRules) {
    struct Case {
        int year;
        int days;
    };
    // 1900 and 2100 are divisible by 4 but not by 400, so they get 28 days. 2000 and 2400 are
    // divisible by 400, so they get 29.
    for (auto [year, days] : {Case{1900, 28}, Case{2000, 29}, Case{2012, 29}, Case{2013, 28}, Case{2100, 28},
                              Case{2400, 29}, Case{1904, 29}}) {
        EXPECT_EQ(common::getDaysFromYear(year, 2), days) << year;
    }
}

TEST(MonthArithmeticTest, MonthLengthsMatchTheCalendar) {
    for (int year = 1900; year <= 2100; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            // year_month_day_last yields each month's true last day, so this sweep checks all 12
            // months of each of 201 years.
            chrono::year_month_day_last last{chrono::year{year} / chrono::month{month} / chrono::last};
            ASSERT_EQ(common::getDaysFromYear(year, static_cast<int>(month)),
                      static_cast<unsigned>(last.day()))
                << year << "-" << month;
        }
    }
}

TEST(MonthArithmeticTest, MonthNumbersOutOfRangeCountAsFebruary) {
    // Any month outside 1 to 12, negatives included, takes February's length for the given year:
    // 29 in leap 2012 and 28 in 2013.
    for (int month : {0, 13, 14, 99, -1}) {
        EXPECT_EQ(common::getDaysFromYear(2012, month), 29) << month;
        EXPECT_EQ(common::getDaysFromYear(2013, month), 28) << month;
    }
}

TEST(MonthArithmeticTest, NextMonthRollsDecemberOver) {
    struct Case {
        int year;
        int month;
        const char* next;
    };
    // The month is zero-padded and the year is not, so year 999 gives 999-04. Month 0 moves to
    // January of the same year.
    const Case cases[] = {
        {2012, 12, "2013-01"}, {2012, 5, "2012-06"}, {2012, 9, "2012-10"},
        {2012, 10, "2012-11"}, {2012, 0, "2012-01"}, {999, 3, "999-04"},
    };
    for (const auto& [year, month, next] : cases) {
        EXPECT_EQ(common::getNextMonthFromYear(year, month), next) << year << "-" << month;
    }
}

TEST(MonthArithmeticTest, HundredthDayForBirthsAcrossTheMonth) {
    struct Case {
        int year;
        int month;
        int day;
        const char* hundredth;
    };
    // Worked case: from 1 January 2012 it is 30 days to 31 January, 29 through February, 31
    // through March and 9 into April, which makes 99 days and gives 9 April.
    const Case cases[] = {
        {2012, 1, 1, "20120409"},   // start of a month
        {1999, 12, 1, "20000309"},  // start, through a leap February
        {2012, 1, 22, "20120430"},  // the 100th day is the last of its month
        {2012, 2, 15, "20120524"},  // middle
        {2013, 11, 15, "20140222"}, // middle, into the next year
        {2012, 1, 31, "20120509"},  // end
        {2011, 12, 31, "20120408"}, // end of the year
        {1900, 2, 28, "19000607"},  // end of a short February: four months are stepped
    };
    for (const auto& [year, month, day, hundredth] : cases) {
        EXPECT_EQ(common::getOneHundredDaysFromYear(year, month, day), hundredth)
            << year << "-" << month << "-" << day;
    }
}

TEST(MonthArithmeticTest, HundredthDayIsNinetyNineDaysAfterEveryBirth) {
    // The 100th day counts the birth as day one, so the expected date is 99 days on. Every birth
    // date from 1900 through 2100 is checked.
    for (auto day = dayOf(1900, 1, 1); day <= dayOf(2100, 12, 31); day += chrono::days{1}) {
        chrono::year_month_day birth{day};
        chrono::year_month_day expected{day + chrono::days{99}};
        char text[16];
        std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(expected.year()),
                      static_cast<unsigned>(expected.month()), static_cast<unsigned>(expected.day()));
        ASSERT_EQ(common::getOneHundredDaysFromYear(static_cast<int>(birth.year()),
                                                    static_cast<int>(static_cast<unsigned>(birth.month())),
                                                    static_cast<int>(static_cast<unsigned>(birth.day()))),
                  text);
    }
}

TEST(MonthArithmeticTest, DaysBetweenDates) {
    struct Case {
        int year, month, day, toYear, toMonth, toDay;
        long long days;
    };
    // For 2012-01-15 to 2012-03-10: 16 days to the end of January, 29 in February and 10 in March
    // make 55. The last case spans 201 years of 365 days plus 49 leap days, 73414 days inclusive,
    // so 73413 between its ends.
    const Case cases[] = {
        {2012, 1, 15, 2012, 3, 10, 55},
        {2012, 1, 15, 2012, 1, 15, 0},
        {2012, 1, 15, 2012, 1, 10, -5},  // earlier in the same month
        {2012, 3, 10, 2012, 1, 15, -55}, // earlier month: a negative count, not 0
        {2011, 12, 31, 2012, 1, 1, 1},
        {2012, 12, 1, 2012, 13, 1, 31}, // month 13 is January of the next year
        {2012, 2, 30, 2012, 3, 1, 0},   // day 30 of February runs on into 1 March
        {1900, 1, 1, 2100, 12, 31, 73413},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::getDaysFromYear(c.year, c.month, c.day, c.toYear, c.toMonth, c.toDay), c.days)
            << c.year << "-" << c.month << "-" << c.day << " to " << c.toYear << "-" << c.toMonth << "-"
            << c.toDay;
    }
}

TEST(MonthArithmeticTest, DaysBetweenEqualsTheCalendarDifference) {
    // A fixed seed draws the same dates on every run, so a failure repeats.
    std::mt19937 random(20120503);
    const int first = dayOf(1900, 1, 1).time_since_epoch().count();
    const int last = dayOf(2100, 12, 31).time_since_epoch().count();
    std::uniform_int_distribution<int> pick(first, last);
    for (int i = 0; i < 20000; ++i) {
        // Serial days are negative before the sys_days epoch, and % keeps that sign, so the near
        // offset below can span -299 to 99 days rather than -100 to 99.
        chrono::sys_days from{chrono::days{pick(random)}};
        // Every third pair stays within a few months, where the month walk has its edges.
        chrono::sys_days to = i % 3 == 0 ? from + chrono::days{pick(random) % 200 - 100}
                                         : chrono::sys_days{chrono::days{pick(random)}};
        chrono::year_month_day a{from}, b{to};
        auto days = common::getDaysFromYear(
            static_cast<int>(a.year()), static_cast<int>(static_cast<unsigned>(a.month())),
            static_cast<int>(static_cast<unsigned>(a.day())), static_cast<int>(b.year()),
            static_cast<int>(static_cast<unsigned>(b.month())),
            static_cast<int>(static_cast<unsigned>(b.day())));
        // The helper's result must equal the chrono difference, sign included.
        ASSERT_EQ(days, (to - from).count())
            << "serial days " << from.time_since_epoch().count() << " to " << to.time_since_epoch().count();
    }
}

} // namespace
