#pragma once

#include <cstdint>
#include <string>

namespace tendril::common {

// Days of the month. Month numbers outside 1-12 count as February of that year.
int getDaysFromYear(int year, int month);

// The following month as "yyyy-MM" (2012, 12 gives "2013-01").
std::string getNextMonthFromYear(int year, int month);

// The baby's 100th day (the birth day is day 1) as eight digits "yyyyMMdd". Expects a real
// calendar date.
std::string getOneHundredDaysFromYear(int year, int month, int day);

// Calendar days from the first date to the second, negative when the second is earlier.
// Months outside 1-12 roll into the neighbouring years and days past the end of a month
// run on into the next, so (2012, 13, 1) is 2013-01-01 and (2012, 2, 30) is 2012-03-01.
std::int64_t getDaysFromYear(int year, int month, int day, int toYear, int toMonth, int toDay);

} // namespace tendril::common
