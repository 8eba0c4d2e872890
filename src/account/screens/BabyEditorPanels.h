#pragma once

#include "account/StateDictionary.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tendril {

// The two choosers that slide over the bottom of the baby-profile editor: a bar with
// "取消" and "确定" above a wheel. "确定" hands the choice over; both close the panel (the
// editor hides it).

// The birthday: one date wheel in the Chinese order.
class DatePanel : public platform::View {
public:
    static constexpr double height = 260;
    explicit DatePanel(double y);
    const char* className() const override { return "DatePanel"; }

    platform::DatePicker& datePicker() { return *datePicker_; }

    std::function<void(platform::Date)> onChoose;
    std::function<void()> onCancel;

private:
    std::shared_ptr<platform::DatePicker> datePicker_;
};

// The area: provinces (155 points wide, shown without their sort prefix) and the cities of
// the selected province (140 points). Turning the province column loads its cities and
// selects the first.
class AreaPanel : public platform::View,
                  private platform::PickerViewDataSource,
                  private platform::PickerViewDelegate {
public:
    static constexpr double height = 260;
    AreaPanel(double y, StateDictionary dictionary);
    ~AreaPanel() override;
    const char* className() const override { return "AreaPanel"; }

    platform::PickerView& pickerviewState() { return *picker_; }
    const StateDictionary& stateZips() const { return dictionary_; }
    // The province key selected in the first column ("" when there is none).
    std::string selectedState() const;
    std::string selectedZip() const;
    // Puts the wheels on the province whose key contains `province` and its city that
    // contains `city` (the first of each when none does).
    void selectContaining(const std::string& province, const std::string& city);

    // The province without its prefix, and the city.
    std::function<void(const std::string& province, const std::string& city)> onChoose;
    std::function<void()> onCancel;

private:
    int numberOfComponents(platform::PickerView& picker) override;
    int numberOfRows(platform::PickerView& picker, int component) override;
    std::string titleForRow(platform::PickerView& picker, int row, int component) override;
    double widthForComponent(platform::PickerView& picker, int component) override;
    void didSelectRow(platform::PickerView& picker, int row, int component) override;
    const std::vector<std::string>& zips() const;

    StateDictionary dictionary_;
    std::shared_ptr<platform::PickerView> picker_;
};

} // namespace tendril
