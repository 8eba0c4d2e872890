/*
 * Builds a date picker from one PickerWheel per field of the current mode. Every setter goes
 * through refreshWheels(), which rebuilds the wheels when the field list changes and otherwise
 * updates their titles and selected rows from date_. A wheel that comes to rest calls
 * wheelSettled(). That method rebuilds the date from the civil fields, clamps it to the limits and
 * sends ValueChanged when the date changed. Wheels exist only once the picker is owned by a
 * shared_ptr.
 */
#include "platform/ui/DatePicker.h"

#include "platform/ui/PickerWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tendril::platform {

namespace {

// DateAndTime offers this many days either side of the date.
constexpr int rangeDays = 365;

const char* const monthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

std::string twoDigits(int value) {
    char text[8];
    // Pads to two digits, so 7 becomes "07".
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

Date localMidnight(Date date) {
    CivilTime time = localTime(date);
    time.hour = time.minute = time.second = 0;
    time.fraction = 0;
    return dateFromLocalTime(time);
}

Date addingDays(Date day, int days) {
    CivilTime time = localTime(day);
    // The day may run past the month's end or below 1; the result relies on dateFromLocalTime()
    // carrying it into the neighbouring months.
    time.day += days;
    return dateFromLocalTime(time);
}

// Whole local days from one midnight to another (a summer-time hour rounds away).
int daysBetween(Date fromMidnight, Date toMidnight) {
    // Example: across a 23-hour day the interval is 82800 s, which is 0.958 days and rounds to 1.
    return static_cast<int>(std::lround(toMidnight.timeIntervalSince(fromMidnight) / 86400));
}

} // namespace

// No wheels exist yet; refreshWheels() creates them once shared ownership exists.
DatePicker::DatePicker(Point origin) : Control(Rect{origin.x, origin.y, 320, 216}), date_(Date::now()) {}

DatePicker::~DatePicker() {
    // Clears the callbacks so wheels that outlive the picker do not try to reach it.
    for (auto& wheel : wheels_) wheel->onSettle = nullptr;
}

Date DatePicker::clamp(Date date) const {
    // The minimum is checked first, so it wins when the two limits conflict.
    if (minimum_ && date < *minimum_) return *minimum_;
    if (maximum_ && date > *maximum_) return *maximum_;
    return date;
}

void DatePicker::setMode(DatePickerMode mode) {
    mode_ = mode;
    refreshWheels(false);
}

void DatePicker::setLocale(std::string locale) {
    locale_ = std::move(locale);
    refreshWheels(false);
}

// Unlike pick(), the date is taken unclamped and no ValueChanged is sent.
void DatePicker::setDate(Date date, bool animated) {
    date_ = date;
    refreshWheels(animated);
}

void DatePicker::setMinimumDate(std::optional<Date> date) {
    minimum_ = date;
    refreshWheels(false);
}

void DatePicker::setMaximumDate(std::optional<Date> date) {
    maximum_ = date;
    refreshWheels(false);
}

// Clamps the date, animates the wheels and notifies targets, as a user's choice would.
void DatePicker::pick(Date date) {
    date_ = clamp(date);
    refreshWheels(true);
    sendActions(ControlEvent::ValueChanged);
}

PickerWheel* DatePicker::wheel(int component) const {
    if (component < 0 || component >= numberOfComponents()) return nullptr;
    return wheels_[static_cast<std::size_t>(component)].get();
}

std::vector<DatePicker::Field> DatePicker::fields() const {
    switch (mode_) {
    case DatePickerMode::Date:
        // Locales starting with zh put the year first.
        if (locale_.rfind("zh", 0) == 0) return {Field::Year, Field::Month, Field::Day};
        return {Field::Month, Field::Day, Field::Year};
    case DatePickerMode::Time:
    // CountDownTimer shows the same hour and minute wheels as Time.
    case DatePickerMode::CountDownTimer: return {Field::Hour, Field::Minute};
    case DatePickerMode::DateAndTime: return {Field::DayOfRange, Field::Hour, Field::Minute};
    }
    return {};
}

int DatePicker::firstYear() const {
    int year = localTime(date_).year;
    // The year wheel always includes the current date's year and reaches back to the minimum's
    // year, or to 1900 when there is no minimum.
    return minimum_ ? std::min(localTime(*minimum_).year, year) : std::min(1900, year);
}

int DatePicker::lastYear() const {
    int year = localTime(date_).year;
    return maximum_ ? std::max(localTime(*maximum_).year, year) : std::max(2100, year);
}

Date DatePicker::firstDayOfRange() const {
    // Starts a year of days before the date's midnight, but never earlier than the minimum's
    // midnight.
    Date start = addingDays(localMidnight(date_), -rangeDays);
    if (minimum_) start = std::max(start, localMidnight(*minimum_));
    return start;
}

std::vector<std::string> DatePicker::titlesFor(Field field) const {
    const bool chinese = locale_.rfind("zh", 0) == 0;
    CivilTime now = localTime(date_);
    std::vector<std::string> titles;
    switch (field) {
    case Field::Year:
        for (int year = firstYear(); year <= lastYear(); ++year)
            titles.push_back(std::to_string(year) + (chinese ? "年" : ""));
        break;
    case Field::Month:
        for (int month = 1; month <= 12; ++month)
            titles.push_back(chinese ? std::to_string(month) + "月" : monthNames[month - 1]);
        break;
    case Field::Day:
        for (int day = 1; day <= daysInMonth(now.year, now.month); ++day)
            titles.push_back(std::to_string(day) + (chinese ? "日" : ""));
        break;
    case Field::DayOfRange: {
        Date start = rangeStart_.value_or(firstDayOfRange());
        // Rows run from start to end inclusive, which is 2 × 365 + 1 = 731 rows with no maximum. A
        // maximum before the start leaves one row.
        Date end = addingDays(start, 2 * rangeDays);
        if (maximum_) end = std::min(end, localMidnight(*maximum_));
        int days = std::max(0, daysBetween(start, end));
        for (int i = 0; i <= days; ++i) {
            CivilTime day = localTime(addingDays(start, i));
            // English titles use the first three letters of the month name followed by the day
            // number.
            titles.push_back(chinese ? std::to_string(day.month) + "月" + std::to_string(day.day) + "日"
                                     : std::string(monthNames[day.month - 1]).substr(0, 3) + " " +
                                           std::to_string(day.day));
        }
        break;
    }
    case Field::Hour:
        for (int hour = 0; hour < 24; ++hour) titles.push_back(twoDigits(hour));
        break;
    case Field::Minute:
        for (int minute = 0; minute < 60; ++minute) titles.push_back(twoDigits(minute));
        break;
    }
    return titles;
}

int DatePicker::rowFor(Field field) const {
    CivilTime now = localTime(date_);
    switch (field) {
    case Field::Year: return now.year - firstYear();
    case Field::Month: return now.month - 1;
    case Field::Day: return now.day - 1;
    // The row is the day count from the current range start to the date's midnight.
    case Field::DayOfRange: return daysBetween(rangeStart_.value_or(firstDayOfRange()), localMidnight(date_));
    case Field::Hour: return now.hour;
    case Field::Minute: return now.minute;
    }
    return 0;
}

void DatePicker::refreshWheels(bool animated) {
    // Wheels call back through a weak reference, which exists once the picker is shared.
    std::weak_ptr<View> weak = weak_from_this();
    // Without shared ownership there is no weak reference for the wheel callbacks, so nothing is
    // built yet.
    if (weak.expired()) return;
    auto wanted = fields();
    if (wanted != shownFields_) {
        for (auto& wheel : wheels_) wheel->removeFromSuperview();
        wheels_.clear();
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            // Placeholder frame; layoutSubviews() below sets the real one.
            auto wheel = std::make_shared<PickerWheel>(Rect{0, 8, 60, bounds().height() - 16});
            // Each callback carries its component index and a weak reference, so a wheel does not
            // keep the picker alive.
            wheel->onSettle = [weak, i](int row) {
                if (auto self = std::static_pointer_cast<DatePicker>(weak.lock())) self->wheelSettled(i, row);
            };
            addSubview(wheel);
            wheels_.push_back(wheel);
        }
        shownFields_ = wanted;
        // A new field set forgets the old day range so that it is recomputed below.
        rangeStart_.reset();
        layoutSubviews();
    }
    // The day wheel of DateAndTime keeps its first day while the date stays within its rows.
    if (std::find(wanted.begin(), wanted.end(), Field::DayOfRange) != wanted.end()) {
        Date day = localMidnight(date_);
        // The range moves only when the date leaves its rows, so small changes do not shift every
        // day title.
        if (!rangeStart_ || day < *rangeStart_ || daysBetween(*rangeStart_, day) > 2 * rangeDays)
            rangeStart_ = firstDayOfRange();
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        auto titles = titlesFor(shownFields_[i]);
        // Titles are set only when they differ, so an unchanged wheel is not reloaded.
        if (titles != wheels_[i]->titles()) wheels_[i]->setTitles(std::move(titles));
        wheels_[i]->selectRow(rowFor(shownFields_[i]), animated);
    }
}

void DatePicker::layoutSubviews() {
    if (shownFields_ != fields()) refreshWheels(false);
    double parts = 0;
    // The DayOfRange wheel counts as two parts, so it is twice as wide as the others.
    for (Field field : shownFields_) parts += field == Field::DayOfRange ? 2 : 1;
    if (parts == 0) return;
    // Example: width 320 in DateAndTime has 4 parts, so unit = 75. The day wheel spans 150 from x
    // 10 and gets frame x 12, width 146; the hour wheel then starts at 160 and the minute wheel at
    // 235.
    double unit = (bounds().width() - 20) / parts;
    double x = 10;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        double width = unit * (shownFields_[i] == Field::DayOfRange ? 2 : 1);
        wheels_[i]->setFrame({x + 2, 8, std::max(0.0, width - 4), bounds().height() - 16});
        x += width;
    }
}

void DatePicker::wheelSettled(std::size_t component, int row) {
    // Ignores an index beyond the current fields.
    if (component >= shownFields_.size()) return;
    CivilTime time = localTime(date_);
    Date next = date_;
    switch (shownFields_[component]) {
    // Year rows count from firstYear(), matching titlesFor() and rowFor().
    case Field::Year: time.year = firstYear() + row; break;
    case Field::Month: time.month = row + 1; break;
    case Field::Day: time.day = row + 1; break;
    case Field::Hour: time.hour = row; break;
    case Field::Minute: time.minute = row; break;
    case Field::DayOfRange: {
        CivilTime day = localTime(addingDays(rangeStart_.value_or(firstDayOfRange()), row));
        time.year = day.year;
        time.month = day.month;
        time.day = day.day;
        break;
    }
    }
    // 31 January turned to February is its last day, not 3 March.
    time.day = std::min(time.day, daysInMonth(time.year, time.month));
    // Clamping comes after the fields are combined, so a wheel turned past a limit snaps back when
    // refreshWheels() reselects the rows.
    next = clamp(dateFromLocalTime(time));
    bool changed = next != date_;
    date_ = next;
    // Keeps the picker alive through refreshWheels() and the targets' actions.
    auto protector = shared_from_this();
    refreshWheels(true);
    // Only a real change is reported: settling on the same value, or on one clamped back to the
    // current date, sends nothing.
    if (changed) sendActions(ControlEvent::ValueChanged);
}

} // namespace tendril::platform
