#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tendril::common {

// Codes of the age breakdown that are not ages.
inline constexpr std::string_view ageMalformed = "1001";
inline constexpr std::string_view ageBeforeBirth = "1002";
inline constexpr std::string_view ageFirstHundredDays = "100";

// The age on `date` of a baby born on `birthDate`, from the first ten characters of each text
// ("yyyy-MM-dd", separators ignored). One of:
//   {"1001"}                          a text is too short or not a real calendar date
//   {"1002"}                          the birth date lies after `date`
//   {"100", days}                     up to the 100th day; the birth day is day 1
//   {years, months, days, totalDays}  later on; between one and two years the age is told in
//                                     months (years 0, months 12-23)
std::vector<std::string> dateTransFromDate(std::string_view birthDate, std::string_view date);

// The age shown on a photo: "83天", "2岁3个月5天", "14个月", "日期出错了" or "准妈妈".
std::string dateTransformBirthDate(std::string_view birthDate, std::string_view shotDate);

// The age shown in the home page header: "1天大了", "3个月9天 (101天) 大了", "2周岁生日快乐",
// "日期出错了" or "准妈妈".
std::string babyAgeCountBirthDate(std::string_view birthDate, std::string_view nowDate);

} // namespace tendril::common
