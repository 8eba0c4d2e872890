#include "platform/foundation/Date.h"

#include "platform/foundation/Clock.h"

#include <cmath>
#include <ctime>

namespace tendril::platform {

Date Date::now() { return Date{Clock::shared()->wallSeconds()}; }

CivilTime localTime(Date date) {
    double whole = std::floor(date.secondsSince1970);
    auto seconds = static_cast<std::time_t>(whole);
    std::tm fields{};
    localtime_r(&seconds, &fields);
    CivilTime time;
    time.year = fields.tm_year + 1900;
    time.month = fields.tm_mon + 1;
    time.day = fields.tm_mday;
    time.hour = fields.tm_hour;
    time.minute = fields.tm_min;
    time.second = fields.tm_sec;
    time.fraction = date.secondsSince1970 - whole;
    time.weekday = fields.tm_wday;
    return time;
}

Date dateFromLocalTime(const CivilTime& time) {
    std::tm fields{};
    fields.tm_year = time.year - 1900;
    fields.tm_mon = time.month - 1;
    fields.tm_mday = time.day;
    fields.tm_hour = time.hour;
    fields.tm_min = time.minute;
    fields.tm_sec = time.second;
    fields.tm_isdst = -1;
    std::time_t seconds = std::mktime(&fields);
    return Date{static_cast<double>(seconds) + time.fraction};
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

} // namespace tendril::platform
