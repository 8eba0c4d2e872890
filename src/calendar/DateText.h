#pragma once

#include "platform/foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace tendril::common {

// The pattern dates travel in between the client and the service.
inline constexpr std::string_view defaultDateFormat = "yyyy-MM-dd HH:mm:ss";

// Formats `date` in the device's time zone; an empty pattern means the default one.
std::string getDateString(platform::Date date, std::string_view format = {});
// Parses `text` strictly; none when it does not match the pattern (empty: the default).
std::optional<platform::Date> stringToDate(std::string_view text, std::string_view format = {});

// The elapsed time from `date` to `now` (the clock's now when none): "N秒前" under a minute,
// "N分钟前" under an hour, "N小时前" under a day, otherwise the date in the default pattern.
// A date after now stays in the seconds branch with a negative count. Empty when either
// moment is not a finite number.
std::string getDisplayDate(platform::Date date, std::optional<platform::Date> now = std::nullopt);
// `getDisplayDate` of a text in the default pattern; empty when the text does not parse.
std::string getDisplayString(std::string_view text, std::optional<platform::Date> now = std::nullopt);

} // namespace tendril::common
