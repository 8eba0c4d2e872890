#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// The rules of the baby-profile editor: how weight, height and birthday are shown and sent,
// and the checks before a save.

// Text that parses completely as a finite decimal floating-point number ("3.5", "48");
// a unit, a blank, "inf" or "nan" make it not a number.
bool isNumber(std::string_view text);

// A measurement as the editor shows it: "%.2lf kg" / "%.2lf cm" for a number, none for
// anything else. `unit` is "kg" or "cm".
std::optional<std::string> shownMeasurement(std::string_view value, std::string_view unit);
// The text without its shown unit suffix (" kg" / " cm"), as editing begins and as it is
// checked; text without the suffix comes back unchanged.
std::string withoutUnit(std::string_view text, std::string_view unit);
// "%.2lf" of a number, as the saved copy keeps it.
std::string twoDecimals(std::string_view number);

// The saving checks in their order; the alert text of the first that fails, or none.
// `nickname` is trimmed of spaces, weight and height are without their units.
std::optional<std::string> checkBabyProfile(std::string_view nickname, std::string_view weight,
                                            std::string_view height);

// "%@年%@月%@日" from characters 0-3, 5-6 and 8-9 of the service's birthday when it has 10
// or more characters; none for a shorter one.
std::optional<std::string> birthdayTitle(std::string_view birthday);
// The birthday as sent: "%@-%@-%@" from characters 0-3, 5-6 and 8-9 of the button title
// when it has 10 or more characters, else the title as shown.
std::string profileBirthdayForService(std::string_view title);

// A province key of the area list without its two-character sort prefix.
std::string provinceName(std::string_view key);

} // namespace tendril
