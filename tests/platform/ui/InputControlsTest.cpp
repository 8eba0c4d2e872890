#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NotificationCenter.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

struct Provinces : PickerViewDataSource, PickerViewDelegate {
    std::vector<std::pair<std::string, std::vector<std::string>>> data{{"北京", {"东城", "西城"}},
                                                                       {"广东", {"广州", "深圳", "珠海"}}};
    std::vector<std::string> picked;
    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRows(PickerView& picker, int component) override {
        if (component == 0) return static_cast<int>(data.size());
        return static_cast<int>(data[static_cast<std::size_t>(picker.selectedRow(0))].second.size());
    }
    std::string titleForRow(PickerView& picker, int row, int component) override {
        auto& province = data[static_cast<std::size_t>(component == 0 ? row : picker.selectedRow(0))];
        return component == 0 ? province.first : province.second[static_cast<std::size_t>(row)];
    }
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
    picker->selectRow(1, 1);
    EXPECT_TRUE(provinces.picked.empty());
    picker->pick(1, 0);
    EXPECT_EQ(picker->numberOfRows(1), 3);
    picker->pick(7, 1); // past the end: the last row
    EXPECT_EQ(provinces.picked, (std::vector<std::string>{"广东", "珠海"}));
    EXPECT_EQ(picker->selectedRow(1), 2);
}

TEST(InputControlsTest, SwitchAndDatePickerSendValueChangedOnlyForAPerson) {
    ScreenTester screen;
    auto toggle = std::make_shared<Switch>(Point{20, 20});
    int toggles = 0;
    toggle->onValueChanged = [&] { ++toggles; };
    screen.window().addSubview(toggle);
    toggle->setOn(true);
    EXPECT_EQ(toggles, 0);
    ASSERT_TRUE(screen.tap(*toggle));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(toggles, 1);

    auto picker = std::make_shared<DatePicker>(Point{0, 264});
    picker->setMode(DatePickerMode::Date);
    picker->setLocale("zh_CN");
    picker->setMaximumDate(Date{1'700'000'000});
    int changes = 0;
    picker->onValueChanged = [&] { ++changes; };
    picker->setDate(Date{1'600'000'000});
    EXPECT_EQ(changes, 0);
    picker->pick(Date{1'800'000'000});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker->date(), Date{1'700'000'000});
}

TEST(InputControlsTest, ActivityIndicatorHidesWhenStopped) {
    ActivityIndicatorView spinner(ActivityIndicatorStyle::WhiteLarge);
    EXPECT_EQ(spinner.bounds().size, (Size{37, 37}));
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_FALSE(spinner.isHidden());
    EXPECT_TRUE(spinner.isAnimating());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    spinner.setHidesWhenStopped(false);
    EXPECT_FALSE(spinner.isHidden());
}

TEST(InputControlsTest, TextViewTypesLinesAndLetsTheDelegateTakeReturn) {
    struct Sender : TextViewDelegate {
        std::vector<std::string> sent;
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
    ASSERT_TRUE(screen.tap(*text));
    EXPECT_TRUE(screen.window().keyboard().isVisible());
    screen.type("宝宝今天会走路了");
    screen.pressReturn();
    EXPECT_EQ(sender.sent, std::vector<std::string>{"宝宝今天会走路了"});
    EXPECT_EQ(text->text(), "宝宝今天会走路了");
    EXPECT_FALSE(screen.window().keyboard().isVisible());
    // Long text grows the content beyond the frame so the view scrolls.
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "字";
    text->setText(longText);
    EXPECT_GT(text->contentSize().height, 60);
}

TEST(InputControlsTest, OrientationChangesAreNotified) {
    ScreenTester screen;
    std::vector<DeviceOrientation> seen;
    NotificationCenter::defaultCenter().addObserver(
        &seen, deviceOrientationDidChangeNotification,
        [&](const Notification& n) { seen.push_back(std::any_cast<DeviceOrientation>(n.payload)); });
    Application::shared().setOrientation(DeviceOrientation::LandscapeRight);
    Application::shared().setOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(seen, std::vector<DeviceOrientation>{DeviceOrientation::LandscapeRight});
    NotificationCenter::defaultCenter().removeObserver(&seen);
}
