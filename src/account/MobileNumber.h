#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// How the binding screens, the own-account screen and the contacts list show and read a
// mobile number. Lengths count characters, not bytes.

// A number of 11 or more characters as "%@-%@-%@" (the first 3, the next 4, the rest);
// none for a shorter one, which each screen shows in its own way (as it is, or not at all).
std::optional<std::string> groupedMobile(std::string_view number);
// The grouped form, or the number unchanged when it is shorter than 11 characters.
std::string displayMobile(std::string_view number);

// A typed number as it is sent: spaces trimmed at both ends and every "-" removed.
std::string cleanMobile(std::string_view typed);
// The number without its dashes, as the number input counts it.
std::string withoutDashes(std::string_view text);

// The binding state as the own-account screen says it: "未验证" for 1, "已绑定" for 2,
// "未绑定" for anything else.
std::string bindingStatusText(int status);

} // namespace tendril
