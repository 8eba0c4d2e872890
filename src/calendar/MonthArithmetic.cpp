#include "calendar/MonthArithmetic.h"

#include "calendar/CivilDay.h"

namespace tendril::common {
namespace {

// "0%i" below 10, "%i" otherwise.
std::string twoDigits(std::int64_t value) {
    // Appending (not prefixing) keeps GCC 12's -O3 -Wrestrict false positive away.
    std::string text = value < 10 ? "0" : "";
    text += std::to_string(value);
    return text;
}

// The Gregorian serial day number (1970-01-01 is 0) of a valid year, month and day.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t yearOfEra = year - era * 400;
    std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The serial day of the first of a month, with month numbers outside 1-12 rolled into the
// neighbouring years.
std::int64_t firstOfMonth(std::int64_t year, std::int64_t month) {
    std::int64_t index = year * 12 + (month - 1);
    std::int64_t normalYear = index >= 0 ? index / 12 : (index - 11) / 12;
    return daysFromCivil(normalYear, index - normalYear * 12 + 1, 1);
}

} // namespace

int daysOfMonth(std::int64_t year, std::int64_t month) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    }
}

CivilDay nextMonth(CivilDay month) {
    month.month += 1;
    if (month.month == 13) {
        month.month = 1;
        month.year += 1;
    }
    return month;
}

CivilDay hundredthDay(CivilDay birth) {
    std::int64_t count = daysOfMonth(birth.year, birth.month) - birth.day + 1;
    CivilDay month = birth;
    // Four months after the birth month always hold the 100th day, whatever their lengths.
    for (int step = 0; step < 4; ++step) {
        month = nextMonth(month);
        int days = daysOfMonth(month.year, month.month);
        if (count + days >= 100) break;
        count += days;
    }
    month.day = 100 - count;
    return month;
}

int getDaysFromYear(int year, int month) { return daysOfMonth(year, month); }

std::string getNextMonthFromYear(int year, int month) {
    CivilDay next = nextMonth(CivilDay{year, month, 1});
    return std::to_string(next.year) + "-" + twoDigits(next.month);
}

std::string getOneHundredDaysFromYear(int year, int month, int day) {
    CivilDay hundredth = hundredthDay(CivilDay{year, month, day});
    return std::to_string(hundredth.year) + twoDigits(hundredth.month) + twoDigits(hundredth.day);
}

std::int64_t getDaysFromYear(int year, int month, int day, int toYear, int toMonth, int toDay) {
    // Adding up the month lengths between the two months is the distance between their
    // firsts; measured that way a second date in an earlier month is a negative count too,
    // and a far-apart pair costs no walk.
    return firstOfMonth(toYear, toMonth) - firstOfMonth(year, month) +
           (static_cast<std::int64_t>(toDay) - day);
}

} // namespace tendril::common
