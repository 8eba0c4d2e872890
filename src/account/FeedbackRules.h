#pragma once

#include <string>
#include <string_view>

namespace tendril {

// The feedback thread's input rules.

// The longest text the input keeps, in GB 18030 bytes.
inline constexpr int feedbackLimit = 2000;

// `text` with its last characters removed while it measures more than `limit` bytes.
std::string limitFeedback(std::string_view text, int limit = feedbackLimit);

// What is sent as "content": the text as typed, a line break, then
// "手机型号：%@\n系统版本：%@" with the device model and system version.
std::string feedbackContent(std::string_view text, std::string_view deviceModel,
                            std::string_view systemVersion);

} // namespace tendril
