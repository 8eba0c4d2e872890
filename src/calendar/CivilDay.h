#pragma once

#include <cstdint>

// Internal to the calendar library: month arithmetic shared by the age operations.
namespace tendril::common {

struct CivilDay {
    std::int64_t year = 0;
    std::int64_t month = 1;
    std::int64_t day = 1;

    // The date key: 2012-04-09 is 20120409, so keys order as their dates do.
    std::int64_t key() const { return year * 10000 + month * 100 + day; }
};

// Days of a month; month numbers outside 1-12 count as February.
int daysOfMonth(std::int64_t year, std::int64_t month);
// The following month (day unchanged); only month 13 rolls over into the next year.
CivilDay nextMonth(CivilDay month);
// The 100th day of life, the birth day being day 1, found by stepping whole months.
CivilDay hundredthDay(CivilDay birth);

} // namespace tendril::common
