#include "platform/ui/DatePicker.h"

namespace tendril::platform {

DatePicker::DatePicker(Point origin) : Control(Rect{origin.x, origin.y, 320, 216}), date_(Date::now()) {}

Date DatePicker::clamp(Date date) const {
    if (minimum_ && date < *minimum_) return *minimum_;
    if (maximum_ && date > *maximum_) return *maximum_;
    return date;
}

void DatePicker::setDate(Date date, bool) { date_ = date; }

void DatePicker::pick(Date date) {
    date_ = clamp(date);
    sendActions(ControlEvent::ValueChanged);
}

} // namespace tendril::platform
