#pragma once

#include "platform/foundation/Date.h"

#include <string>
#include <string_view>

namespace tendril::service {

// The relative texts the service puts into its replies, computed with the same calendar
// rules the client uses, so a text from the service reads like one the phone made.

// "%@秒前", "%@分钟前", "%@小时前", or the date itself after a day ("difftime").
std::string relativeTime(std::string_view dateText, platform::Date now);
// The baby's age on a photo's shooting date: "83天", "2岁3个月5天", "准妈妈" ("diffdate").
std::string photoAge(std::string_view birthday, std::string_view shootDate);
// The header age: "1天大了", "3个月9天 (101天) 大了", "2周岁生日快乐" ("datediff").
std::string headerAge(std::string_view birthday, std::string_view today);

// "yyyy-MM-dd HH:mm:ss" in the service's time zone.
std::string formatDateTime(platform::Date date);

} // namespace tendril::service
