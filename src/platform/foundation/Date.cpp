#include "platform/foundation/Date.h"

#include "platform/foundation/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tendril::platform {

Date Date::now() { return Date{Clock::shared()->wallSeconds()}; }

CivilTime localTime(Date date) {
    // Far beyond any calendar (or not a number at all) the conversion to time_t is undefined
    // and localtime_r gives up, leaving day 0 behind; such moments are pinned to the ends of
    // a range it handles (about 300 million years either way) so the fields stay a real date.
    constexpr double limit = 1e16;
    double value = std::isnan(date.secondsSince1970) ? 0 : std::clamp(date.secondsSince1970, -limit, limit);
    double whole = std::floor(value);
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
    time.fraction = value - whole;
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
