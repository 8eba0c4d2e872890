#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/Control.h"

#include <optional>
#include <string>

namespace tendril::platform {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Wheels for a date. A person's choice (pick) is kept within the minimum and maximum and
// sends ValueChanged; setDate from code does not. 320 × 216.
class DatePicker : public Control {
public:
    explicit DatePicker(Point origin = {});
    const char* className() const override { return "DatePicker"; }

    DatePickerMode mode() const { return mode_; }
    void setMode(DatePickerMode mode) { mode_ = mode; }
    // A locale identifier such as "zh_CN"; decides the wheel order and month names.
    const std::string& locale() const { return locale_; }
    void setLocale(std::string locale) { locale_ = std::move(locale); }
    Date date() const { return date_; }
    void setDate(Date date, bool animated = false);
    std::optional<Date> minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<Date> date) { minimum_ = date; }
    std::optional<Date> maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<Date> date) { maximum_ = date; }

    void pick(Date date);

private:
    Date clamp(Date date) const;

    Date date_;
    std::optional<Date> minimum_;
    std::optional<Date> maximum_;
    std::string locale_ = "en_US";
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
};

} // namespace tendril::platform
