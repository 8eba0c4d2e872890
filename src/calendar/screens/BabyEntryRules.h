#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// The baby-profile entry's checks, in order: the alert text of the first that fails, or
// none when the profile may be sent. `nickname` is already trimmed of spaces and tabs.
std::optional<std::string> checkBabyEntry(std::string_view nickname, std::string_view birthday);

// The birthday button's title ("yyyy年MM月dd日") as the service wants it ("yyyy-MM-dd"):
// characters 0-3, 5-6 and 8-9 joined by dashes when the title has at least ten
// characters; otherwise the title unchanged. Characters, not bytes: 年 is one.
std::string birthdayForService(std::string_view title);

} // namespace tendril
