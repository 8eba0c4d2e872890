#include "calendar/DateText.h"

#include "platform/foundation/DateFormatter.h"

#include <cmath>
#include <cstdio>

namespace tendril::common {
namespace {

std::string_view patternOrDefault(std::string_view format) {
    return format.empty() ? defaultDateFormat : format;
}

// The counts are printed with six decimals and the point and decimals are then cut off, so
// the value is rounded to six places first and truncated after: 59.9999999 seconds reads 60.
std::string wholePart(double value) {
    // "%f" of any double fits: at most 309 integer digits, a sign, a point and six decimals.
    char buffer[400];
    int length = std::snprintf(buffer, sizeof buffer, "%f", value);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
    std::string text(buffer, static_cast<std::size_t>(length));
    constexpr std::size_t decimals = 7; // ".000000"
    return text.substr(0, text.size() - decimals);
}

} // namespace

std::string getDateString(platform::Date date, std::string_view format) {
    return platform::DateFormatter(patternOrDefault(format)).format(date);
}

std::optional<platform::Date> stringToDate(std::string_view text, std::string_view format) {
    return platform::DateFormatter(patternOrDefault(format)).parse(text);
}

std::string getDisplayDate(platform::Date date, std::optional<platform::Date> now) {
    platform::Date reference = now.value_or(platform::Date::now());
    double seconds = reference.timeIntervalSince(date);
    // A moment that is not a number has no elapsed time and no calendar date to show.
    if (!std::isfinite(seconds)) return {};
    if (seconds / 60 < 1) return wholePart(seconds) + "秒前";
    if (seconds / 3600 < 1) return wholePart(seconds / 60) + "分钟前";
    if (seconds / 86400 < 1) return wholePart(seconds / 3600) + "小时前";
    return getDateString(date);
}

std::string getDisplayString(std::string_view text, std::optional<platform::Date> now) {
    auto date = stringToDate(text);
    if (!date) return {};
    return getDisplayDate(*date, now);
}

} // namespace tendril::common
