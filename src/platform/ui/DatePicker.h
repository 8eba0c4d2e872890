#pragma once

#include "platform/foundation/Date.h"
#include "platform/ui/Control.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tendril::platform {

class PickerWheel;

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Wheels for a date in the device's time zone: year, month and day for Date ("2012年",
// "5月", "3日" in a Chinese locale; month name, day, year otherwise), hours and minutes for
// Time, and a day, hours and minutes for DateAndTime. A person turns a wheel (drag, fling,
// tap, mouse wheel or arrows) and, when it comes to rest, the date takes that field (the day
// cut to the month's length), is kept within the minimum and maximum (the wheels follow) and
// ValueChanged is sent. pick does the same for a whole date; setDate from code sends
// nothing. 320 × 216.
class DatePicker : public Control {
public:
    explicit DatePicker(Point origin = {});
    ~DatePicker() override;
    const char* className() const override { return "DatePicker"; }

    DatePickerMode mode() const { return mode_; }
    void setMode(DatePickerMode mode);
    // A locale identifier such as "zh_CN"; decides the wheel order and month names.
    const std::string& locale() const { return locale_; }
    void setLocale(std::string locale);
    Date date() const { return date_; }
    void setDate(Date date, bool animated = false);
    std::optional<Date> minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<Date> date);
    std::optional<Date> maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<Date> date);

    void pick(Date date);

    int numberOfComponents() const { return static_cast<int>(wheels_.size()); }
    PickerWheel* wheel(int component) const;

    void layoutSubviews() override;

    // What a wheel shows.
    enum class Field { Year, Month, Day, DayOfRange, Hour, Minute };

private:
    Date clamp(Date date) const;
    std::vector<Field> fields() const;
    // Makes the wheels match the mode and locale, gives them their rows and turns them to the date.
    void refreshWheels(bool animated);
    std::vector<std::string> titlesFor(Field field) const;
    int rowFor(Field field) const;
    void wheelSettled(std::size_t component, int row);
    // The first year and the first day (local midnight) the wheels offer.
    int firstYear() const;
    int lastYear() const;
    Date firstDayOfRange() const;

    Date date_;
    std::optional<Date> minimum_;
    std::optional<Date> maximum_;
    std::string locale_ = "en_US";
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    std::vector<Field> shownFields_;
    std::vector<std::shared_ptr<PickerWheel>> wheels_;
    // DateAndTime: the day wheel's first day, kept while the date stays within its range.
    std::optional<Date> rangeStart_;
};

} // namespace tendril::platform
