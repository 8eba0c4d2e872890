/*
 * Forwards each of the service's date and age texts to one function of the shared calendar code in
 * namespace common, so no calendar arithmetic lives in the service itself; each wrapper answers
 * that function's result unchanged.
 */
#include "CalendarText.h"

#include "calendar/BabyAge.h"
#include "calendar/DateText.h"

namespace tendril::service {

std::string formatDateTime(platform::Date date) { return common::getDateString(date); }

std::string relativeTime(std::string_view dateText, platform::Date now) {
    std::string relative = common::getDisplayString(dateText, now);
    return relative;
}

std::string photoAge(std::string_view birthday, std::string_view shootDate) {
    return common::dateTransformBirthDate(birthday, shootDate);
}

std::string headerAge(std::string_view birthday, std::string_view today) {
    return common::babyAgeCountBirthDate(birthday, today);
}

} // namespace tendril::service
