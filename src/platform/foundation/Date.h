#pragma once

#include <compare>

namespace tendril::platform {

// A moment in time, as seconds since 1970-01-01 00:00:00 UTC (fractions allowed).
struct Date {
    double secondsSince1970 = 0;

    // The shared clock's wall time, so tests that install a VirtualClock control "now".
    static Date now();

    double timeIntervalSince(Date earlier) const { return secondsSince1970 - earlier.secondsSince1970; }
    Date addingSeconds(double seconds) const { return Date{secondsSince1970 + seconds}; }
    auto operator<=>(const Date&) const = default;
};

// A date's fields in the device's time zone (the process's TZ).
struct CivilTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    double fraction = 0; // [0, 1)
    int weekday = 4;     // 0 Sunday .. 6 Saturday
};

CivilTime localTime(Date date);
// Fields are normalised as the C library does (month 13 is January of the next year).
Date dateFromLocalTime(const CivilTime& time);
int daysInMonth(int year, int month);
bool isLeapYear(int year);

} // namespace tendril::platform
