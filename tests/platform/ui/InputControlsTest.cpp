/*
 * Drives the input controls (picker wheels, switch, date picker, activity indicator, text view)
 * and orientation notices through ScreenTester's simulated touches and clock. In these tests,
 * value-changed and did-select callbacks fire for changes made by touch or by pick(), and not for
 * setters called from code. Each picker gets a data source and delegate that it queries by
 * component and row. Movement such as drags, flings and snapping onto a row only completes once
 * screen.advance moves the test clock.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace tendril::platform;

namespace {

// Column 1's row count and titles depend on the current selectedRow(0), so they stay stale until
// the delegate calls reloadComponent(1). selectedRow(0) must be a valid index into data.
struct Provinces : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::pair<std::string, std::vector<std::string>>> data{{"北京", {"东城", "西城"}},
                                                                       {"广东", {"广州", "深圳", "珠海"}}};
    std::vector<std::string> picked;
    int numberOfComponents(PickerView&) override { return 2; }
    // With row 0 chosen in component 0, component 1 has 2 rows; once row 1 is chosen, it has 3.
    int numberOfRows(PickerView& picker, int component) override {
        if (component == 0) return static_cast<int>(data.size());
        return static_cast<int>(data[static_cast<std::size_t>(picker.selectedRow(0))].second.size());
    }
    std::string titleForRow(PickerView& picker, int row, int component) override {
        auto& province = data[static_cast<std::size_t>(component == 0 ? row : picker.selectedRow(0))];
        return component == 0 ? province.first : province.second[static_cast<std::size_t>(row)];
    }
    // Reads the title back through the picker, which asks this source. After a change in column 0,
    // it reloads column 1 so that column lists the new province's districts.
    void didSelectRow(PickerView& picker, int row, int component) override {
        picked.push_back(picker.titleForRow(row, component));
        if (component == 0) picker.reloadComponent(1);
    }
};

} // namespace

TEST(InputControlsTest, PickerColumnsFollowTheChosenProvince) {
    ScreenTester screen;
    Provinces provinces;
    auto picker = std::make_shared<PickerView>(Point{0, 264});
    picker->setDataSource(&provinces);
    picker->setDelegate(&provinces);
    picker->reloadAllComponents();
    screen.window().addSubview(picker);
    EXPECT_EQ(picker->numberOfRows(1), 2);
    // selectRow from code moves the selection without telling the delegate, so picked stays empty.
    picker->selectRow(1, 1);
    EXPECT_TRUE(provinces.picked.empty());
    // pick() acts like a person choosing: the delegate is told and reloads column 1, which now has
    // 3 rows.
    picker->pick(1, 0);
    EXPECT_EQ(picker->numberOfRows(1), 3);
    picker->pick(7, 1); // past the end: the last row
    EXPECT_EQ(provinces.picked, (std::vector<std::string>{"广东", "珠海"}));
    // The requested row 7 ends on index 2, the last of the three rows in 广东.
    EXPECT_EQ(picker->selectedRow(1), 2);
}

TEST(InputControlsTest, SwitchAndDatePickerSendValueChangedOnlyForAPerson) {
    ScreenTester screen;
    auto toggle = std::make_shared<Switch>(Point{20, 20});
    int toggles = 0;
    toggle->onValueChanged = [&] { ++toggles; };
    screen.window().addSubview(toggle);
    // setOn from code is silent. The tap then turns the switch from on to off and fires exactly
    // once.
    toggle->setOn(true);
    EXPECT_EQ(toggles, 0);
    ASSERT_TRUE(screen.tap(*toggle));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggles, 1);

    auto picker = std::make_shared<DatePicker>(Point{0, 264});
    picker->setMode(DatePickerMode::Date);
    picker->setLocale("zh_CN");
    // The maximum is set first. setDate within the limit is silent, while pick() beyond the
    // maximum is clamped to it and still counts as one change.
    picker->setMaximumDate(Date{1'700'000'000});
    int changes = 0;
    picker->onValueChanged = [&] { ++changes; };
    picker->setDate(Date{1'600'000'000});
    EXPECT_EQ(changes, 0);
    picker->pick(Date{1'800'000'000});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->date(), Date{1'700'000'000});
}

// Twelve months in one wheel, for turning it by hand.
struct Months : PickerViewDataSource, PickerViewDelegate {
    // Rows the delegate is told about, one entry each time the wheel comes to rest on a row.
    std::vector<int> picked;
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRows(PickerView&, int) override { return 12; }
    // Rows 0 to 11 are titled "1月" to "12月", and these are the label texts that viewWithText
    // finds.
    std::string titleForRow(PickerView&, int row, int) override { return std::to_string(row + 1) + "月"; }
    void didSelectRow(PickerView&, int row, int) override { picked.push_back(row); }
};

TEST(InputControlsTest, AWheelTurnsByDragFlingAndTapAndRestsOnARow) {
    ScreenTester screen;
    Months months;
    auto picker = std::make_shared<PickerView>(Point{0, 264});
    picker->setDataSource(&months);
    picker->setDelegate(&months);
    picker->reloadAllComponents();
    screen.window().addSubview(picker);
    PickerWheel* wheel = picker->wheel(0);
    ASSERT_NE(wheel, nullptr);
    EXPECT_NE(screen.viewWithText("1月", wheel), nullptr) << "the rows are drawn as labels";

    // A finger moving up by two rows and a bit turns it two rows on and it rests on the row.
    ASSERT_TRUE(screen.slide(*wheel, {0, -2 * PickerWheel::rowHeight - 10}));
    // advance lets the snap finish. The extra 10 points do not carry the wheel on to row 3: it
    // rests on row 2 and tells the delegate once.
    screen.advance(1);
    EXPECT_EQ(picker->selectedRow(0), 2);
    EXPECT_EQ(wheel->contentOffset().y, wheel->offsetForRow(2)) << "snapped onto the row";
    EXPECT_EQ(months.picked, (std::vector<int>{2}));

    // Let go while moving: it flings on past where the finger stopped.
    ASSERT_TRUE(screen.slide(*wheel, {0, -PickerWheel::rowHeight}, true));
    EXPECT_TRUE(wheel->isTurning());
    screen.advance(2);
    EXPECT_FALSE(wheel->isTurning());
    // The finger moved one row from row 2, and the fling carries the wheel further, past row 3.
    // Only the final resting row is reported, so picked grows by one entry.
    EXPECT_GT(picker->selectedRow(0), 3);
    EXPECT_EQ(wheel->contentOffset().y, wheel->offsetForRow(picker->selectedRow(0)));
    ASSERT_EQ(months.picked.size(), 2u);
    EXPECT_EQ(months.picked.back(), picker->selectedRow(0));

    // Dragged far past the first row it bounces back onto it.
    ASSERT_TRUE(screen.slide(*wheel, {0, 20 * PickerWheel::rowHeight}));
    // Dragging down by 20 rows goes past the first row, so the wheel settles back on row 0.
    screen.advance(1);
    EXPECT_EQ(picker->selectedRow(0), 0);
    EXPECT_EQ(wheel->contentOffset().y, wheel->offsetForRow(0));

    // A tap on the row just below the middle turns the wheel to it.
    Rect frame = wheel->convertRectTo(wheel->bounds(), nullptr);
    ASSERT_TRUE(screen.tap(Point{frame.midX(), frame.midY() + PickerWheel::rowHeight}));
    screen.advance(1);
    EXPECT_EQ(picker->selectedRow(0), 1);
    EXPECT_EQ(months.picked.back(), 1);

    // Selecting from code turns it without telling the delegate.
    std::size_t told = months.picked.size();
    // The third argument animates the turn, so the clock has to advance before the wheel reaches
    // row 9; the delegate is still not told.
    picker->selectRow(9, 0, true);
    screen.advance(1);
    EXPECT_EQ(wheel->selectedRow(), 9);
    EXPECT_EQ(months.picked.size(), told);
}

TEST(InputControlsTest, DateWheelsSetTheDateFieldByFieldWithinTheLimits) {
    ScreenTester screen;
    // Fixing TZ makes the local-time conversions and the day titles the same on any machine; it is
    // unset again at the end.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    auto picker = std::make_shared<DatePicker>(Point{0, 264});
    picker->setMode(DatePickerMode::Date);
    picker->setLocale("zh_CN");
    // The date starts on January 31, so a change of month has to clamp the day.
    picker->setDate(dateFromLocalTime({2012, 1, 31, 9, 30}));
    picker->setMaximumDate(dateFromLocalTime({2013, 6, 1}));
    int changes = 0;
    picker->onValueChanged = [&] { ++changes; };
    screen.window().addSubview(picker);
    // Date mode shows three wheels, in the order year, month, day.
    ASSERT_EQ(picker->numberOfComponents(), 3);
    PickerWheel* year = picker->wheel(0);
    PickerWheel* month = picker->wheel(1);
    PickerWheel* day = picker->wheel(2);
    EXPECT_EQ(year->titles()[static_cast<std::size_t>(year->selectedRow())], "2012年");
    EXPECT_EQ(month->titles()[static_cast<std::size_t>(month->selectedRow())], "1月");
    EXPECT_EQ(day->titles()[static_cast<std::size_t>(day->selectedRow())], "31日");
    // Formats the picker's date in local time without zero padding, for example "2012-2-29 9:30".
    auto shown = [&] {
        CivilTime t = localTime(picker->date());
        return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " " +
               std::to_string(t.hour) + ":" + std::to_string(t.minute);
    };

    // January 31st turned to February is the 29th of that leap year; the time stays.
    ASSERT_TRUE(screen.slide(*month, {0, -PickerWheel::rowHeight}));
    screen.advance(1);
    EXPECT_EQ(shown(), "2012-2-29 9:30");
    EXPECT_EQ(changes, 1);
    // The day wheel is rebuilt to the month's length; row 28 is the zero-based index of the 29th.
    EXPECT_EQ(day->rowCount(), 29);
    EXPECT_EQ(day->selectedRow(), 28);

    // Two days back on the day wheel.
    ASSERT_TRUE(screen.slide(*day, {0, 2 * PickerWheel::rowHeight}));
    // Dragging down moves to earlier rows: from the 29th back to the 27th, which is one more
    // change.
    screen.advance(1);
    EXPECT_EQ(shown(), "2012-2-27 9:30");
    EXPECT_EQ(changes, 2);

    // The year wheel ends at the maximum's year.
    ASSERT_TRUE(screen.slide(*year, {0, -3 * PickerWheel::rowHeight}));
    // Three rows up from 2012 are asked for, but 2013 is the last row, so the wheel rests there
    // and only the year changes.
    screen.advance(1);
    EXPECT_EQ(shown(), "2013-2-27 9:30");
    EXPECT_EQ(year->selectedRow(), year->rowCount() - 1);
    // Past the maximum: the date stops there and the wheels follow.
    ASSERT_TRUE(screen.slide(*month, {0, -5 * PickerWheel::rowHeight}));
    // February plus five rows would be July 2013, which is past the June 1 maximum. The date
    // clamps to the maximum, and the month and day wheels move to 6月 and 1日. That resting is the
    // fourth change.
    screen.advance(1);
    EXPECT_EQ(picker->date(), *picker->maximumDate());
    EXPECT_EQ(month->titles()[static_cast<std::size_t>(month->selectedRow())], "6月");
    EXPECT_EQ(day->titles()[static_cast<std::size_t>(day->selectedRow())], "1日");
    EXPECT_EQ(changes, 4);
    // Restores the time zone so later tests in the process use the default.
    unsetenv("TZ");
    tzset();
}

TEST(InputControlsTest, ActivityIndicatorHidesWhenStopped) {
    ActivityIndicatorView spinner(ActivityIndicatorStyle::WhiteLarge);
    // The WhiteLarge style has a fixed 37 by 37 size, and the spinner starts hidden because it is
    // not animating.
    EXPECT_EQ(spinner.bounds().size, (Size{37, 37}));
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_TRUE(spinner.isAnimating());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    // Turning hidesWhenStopped off while stopped shows the spinner at once.
    spinner.setHidesWhenStopped(false);
    EXPECT_FALSE(spinner.isHidden());
}

TEST(InputControlsTest, TextViewTypesLinesAndLetsTheDelegateTakeReturn) {
    struct Sender : TextViewDelegate {
        std::vector<std::string> sent;
        // A lone "\n" replacement is treated as a send: it records the text, resigns focus and
        // returns false, so no newline is inserted. Any other replacement is allowed.
        bool textViewShouldChangeText(TextView& view, TextRange, const std::string& replacement) override {
            if (replacement != "\n") return true;
            sent.push_back(view.text());
            view.resignFirstResponder();
            return false;
        }
    } sender;
    ScreenTester screen;
    auto text = std::make_shared<TextView>(Rect{10, 10, 300, 60});
    text->setDelegate(&sender);
    screen.window().addSubview(text);
    // Tapping makes the text view first responder, which brings up the keyboard.
    ASSERT_TRUE(screen.tap(*text));
    EXPECT_TRUE(screen.window().keyboard().isVisible());
    screen.type("宝宝今天会走路了");
    screen.pressReturn();
    EXPECT_EQ(sender.sent, std::vector<std::string>{"宝宝今天会走路了"});
    EXPECT_EQ(text->text(), "宝宝今天会走路了");
    EXPECT_FALSE(screen.window().keyboard().isVisible());
    // Long text grows the content beyond the frame so the view scrolls.
    std::string longText;
    // 200 characters in a 300-wide view need more than the 60-point frame height.
    for (int i = 0; i < 200; ++i) longText += "字";
    text->setText(longText);
    EXPECT_GT(text->contentSize().height, 60);
}

TEST(InputControlsTest, OrientationChangesAreNotified) {
    ScreenTester screen;
    std::vector<DeviceOrientation> seen;
    // The observer is keyed by &seen so it can be removed at the end. defaultCenter outlives the
    // test, and removing the observer stops the lambda from touching the local vector afterwards.
    NotificationCenter::defaultCenter().addObserver(
        &seen, deviceOrientationDidChangeNotification,
        [&](const Notification& n) { seen.push_back(std::any_cast<DeviceOrientation>(n.payload)); });
    Application::shared().setOrientation(DeviceOrientation::LandscapeRight);
    // Setting the same orientation twice gives only one notice, so only actual changes are posted.
    Application::shared().setOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(seen, std::vector<DeviceOrientation>{DeviceOrientation::LandscapeRight});
    NotificationCenter::defaultCenter().removeObserver(&seen);
}
