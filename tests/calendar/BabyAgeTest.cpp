#include "calendar/BabyAge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

using namespace tendril;
namespace chrono = std::chrono;
using Breakdown = std::vector<std::string>;

namespace {

struct AgeCase {
    const char* birth;
    const char* other;
    Breakdown breakdown;
    const char* photoText;
    const char* headerText;
};

void expectAge(const AgeCase& c) {
    SCOPED_TRACE(std::string(c.birth) + " / " + c.other);
    EXPECT_EQ(common::dateTransFromDate(c.birth, c.other), c.breakdown);
    EXPECT_EQ(common::dateTransformBirthDate(c.birth, c.other), c.photoText);
    EXPECT_EQ(common::babyAgeCountBirthDate(c.birth, c.other), c.headerText);
}

TEST(BabyAgeTest, WorkedExamples) {
    const AgeCase cases[] = {
        {"2012-01-01", "2012-01-01", {"100", "1"}, "1天", "1天大了"},
        {"2012-01-01", "2012-04-09", {"100", "100"}, "100天", "100天大了"},
        {"2012-01-01", "2012-04-10", {"0", "3", "9", "101"}, "3个月9天", "3个月9天 (101天) 大了"},
        {"2011-03-20", "2012-04-10", {"0", "12", "21", "388"}, "12个月21天", "12个月21天 (388天) 大了"},
        {"2011-02-25", "2012-03-05", {"0", "12", "9", "375"}, "12个月9天", "12个月9天 (375天) 大了"},
        {"2011-06-15", "2012-01-10", {"0", "6", "26", "210"}, "6个月26天", "6个月26天 (210天) 大了"},
        {"2010-05-03", "2012-05-03", {"2", "0", "0", "732"}, "2岁", "2周岁生日快乐"},
        {"2010-05-03", "2012-06-01", {"2", "0", "29", "761"}, "2岁29天", "2岁29天 (761天) 大了"},
        {"2012-05-04", "2012-05-03", {"1002"}, "准妈妈", "准妈妈"},
        {"2012-5-3", "2012-05-03", {"1001"}, "日期出错了", "日期出错了"},
    };
    for (const auto& c : cases) expectAge(c);
}

TEST(BabyAgeTest, EdgesOfTheAgeRules) {
    const AgeCase cases[] = {
        // The 100th day is the last of April: the day count runs to it, the full form follows.
        {"2012-01-22", "2012-04-30", {"100", "100"}, "100天", "100天大了"},
        {"2012-01-22", "2012-05-01", {"0", "3", "9", "101"}, "3个月9天", "3个月9天 (101天) 大了"},
        // Borrowing February's 29 days from a birth on the 31st leaves no days, never -1.
        {"2011-08-31", "2012-03-01", {"0", "6", "0", "184"}, "6个月", "6个月 (184天) 大了"},
        {"2011-01-31", "2013-03-01", {"2", "1", "0", "761"}, "2岁1个月", "2岁1个月 (761天) 大了"},
        // Only the first ten characters count, so the time of day does not.
        {"2011-10-20 08:00:00", "2012-01-10 12:00:00", {"100", "83"}, "83天", "83天大了"},
        {"2012-05-03 23:00:00", "2012-05-03 01:00:00", {"100", "1"}, "1天", "1天大了"},
        // Between one and two years the age is told in months, so the first birthday has no greeting.
        {"2011-05-03", "2012-05-03", {"0", "12", "0", "367"}, "12个月", "12个月 (367天) 大了"},
        {"2010-12-03", "2012-02-03", {"0", "14", "0", "428"}, "14个月", "14个月 (428天) 大了"},
        {"2010-02-01", "2012-05-06", {"2", "3", "5", "826"}, "2岁3个月5天", "2岁3个月5天 (826天) 大了"},
        {"2011-05-04", "2013-05-03", {"0", "23", "29", "731"}, "23个月29天", "23个月29天 (731天) 大了"},
        {"2008-02-29", "2012-02-29", {"4", "0", "0", "1462"}, "4岁", "4周岁生日快乐"},
        // Separators are not read.
        {"2012/01/01", "2012.04.10", {"0", "3", "9", "101"}, "3个月9天", "3个月9天 (101天) 大了"},
    };
    for (const auto& c : cases) expectAge(c);
}

TEST(BabyAgeTest, ShortOrMalformedDateTextsAreDateErrors) {
    // Too short (characters, not bytes: the last one is nine characters of CJK text), or
    // fields that do not name a real day.
    for (const char* text :
         {"", "2012-05-0", "2012-5-3", "2012年5月3日", "abcd-ef-gh", "2012-13-01", "2012-00-10", "2012-02-30",
          "2013-02-29", "2012-04-31", "2012-05-00", "0000-01-01", "2012-xx-03"}) {
        SCOPED_TRACE(text);
        for (const auto& [birth, other] : {std::pair{text, "2012-05-03"}, std::pair{"2012-05-03", text}}) {
            EXPECT_EQ(common::dateTransFromDate(birth, other), Breakdown{"1001"});
            EXPECT_EQ(common::dateTransformBirthDate(birth, other), "日期出错了");
            EXPECT_EQ(common::babyAgeCountBirthDate(birth, other), "日期出错了");
        }
    }
}

std::string dateText(chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// The breakdown must add back up to the later date: birth + years and months + days. A birth
// day past the 28th has no anniversary in every month, so those pairs are checked for their
// day count and ranges only.
TEST(BabyAgeTest, BreakdownAddsUpToTheCalendar) {
    std::mt19937 random(20110503);
    const int first = chrono::sys_days{chrono::year{1900} / 1 / 1}.time_since_epoch().count();
    const int last = chrono::sys_days{chrono::year{2100} / 12 / 31}.time_since_epoch().count();
    std::uniform_int_distribution<int> pick(first, last);
    std::uniform_int_distribution<int> span(0, 2000);
    for (int i = 0; i < 20000; ++i) {
        chrono::sys_days birthDay{chrono::days{pick(random)}};
        chrono::sys_days otherDay = birthDay + chrono::days{span(random)};
        chrono::year_month_day birth{birthDay}, other{otherDay};
        auto breakdown = common::dateTransFromDate(dateText(birth), dateText(other));
        SCOPED_TRACE(dateText(birth) + " / " + dateText(other));
        const long total = (otherDay - birthDay).count() + 1;
        if (total <= 100) {
            ASSERT_EQ(breakdown, (Breakdown{"100", std::to_string(total)}));
            continue;
        }
        ASSERT_EQ(breakdown.size(), 4u);
        int years = std::stoi(breakdown[0]), months = std::stoi(breakdown[1]), days = std::stoi(breakdown[2]);
        ASSERT_EQ(std::stol(breakdown[3]), total);
        ASSERT_GE(days, 0);
        ASSERT_LE(days, 30);
        if (years == 0)
            ASSERT_LE(months, 23);
        else
            ASSERT_TRUE(years >= 2 && months <= 11);
        if (static_cast<unsigned>(birth.day()) <= 28) {
            auto anniversary = birth + chrono::months{years * 12 + months};
            ASSERT_TRUE(anniversary.ok());
            ASSERT_EQ(chrono::sys_days{anniversary} + chrono::days{days}, otherDay);
        }
    }
}

} // namespace
