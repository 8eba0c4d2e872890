/*
 * Builds the two pickers the baby-profile editor slides in. Each panel is a 320-by-260 view with
 * the shared cancel/confirm bar on top and a wheel below it. The bar's buttons call the panel's
 * onCancel and onChoose, which the owner sets. The area panel is also its picker's data source and
 * delegate, and it reads provinces and their cities from its StateDictionary.
 */
#include "account/screens/BabyEditorPanels.h"

#include "account/BabyProfileRules.h"
#include "shared/FormControls.h"

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr double barHeight = 44;

// The panel's bar: "取消" on the left, "确定" on the right.
void addBar(View& panel, std::function<void()> cancel, std::function<void()> confirm) {
    auto bar = std::make_shared<View>(Rect{0, 0, 320, barHeight});
    bar->setBackgroundColor(Color::rgb(240, 236, 235));
    auto cancelButton = form::makeLinkButton({10, 4, 60, 36}, "取消");
    cancelButton->onTap = std::move(cancel);
    auto confirmButton = form::makeLinkButton({250, 4, 60, 36}, "确定");
    confirmButton->onTap = std::move(confirm);
    bar->addSubview(cancelButton);
    bar->addSubview(confirmButton);
    panel.addSubview(bar);
}

} // namespace

DatePanel::DatePanel(double y) : View(Rect{0, y, 320, height}) {
    setBackgroundColor(Color::white());
    addBar(
        *this,
        [this] {
            // The callbacks are optional: if one is unset, its button does nothing.
            if (onCancel) onCancel();
        },
        [this] {
            if (onChoose) onChoose(datePicker_->date());
        });
    // Placed under the 44-point bar.
    datePicker_ = std::make_shared<DatePicker>(Point{0, barHeight});
    datePicker_->setMode(DatePickerMode::Date);
    datePicker_->setLocale("zh_CN");
    addSubview(datePicker_);
}

AreaPanel::AreaPanel(double y, StateDictionary dictionary)
    : View(Rect{0, y, 320, height}), dictionary_(std::move(dictionary)) {
    setBackgroundColor(Color::white());
    addBar(
        *this,
        [this] {
            if (onCancel) onCancel();
        },
        [this] {
            if (onChoose) onChoose(provinceName(selectedState()), selectedZip());
        });
    picker_ = std::make_shared<PickerView>(Point{0, barHeight});
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    addSubview(picker_);
    picker_->reloadAllComponents();
}

AreaPanel::~AreaPanel() {
    // Clears the picker's links to this panel, which were set in the constructor.
    picker_->setDataSource(nullptr);
    picker_->setDelegate(nullptr);
}

std::string AreaPanel::selectedState() const {
    const auto& states = dictionary_.states();
    int row = picker_->selectedRow(0);
    // A selected row outside the list gives "" instead of indexing past it.
    return row >= 0 && row < static_cast<int>(states.size()) ? states[row] : std::string();
}

// The city list always follows the province currently on the first wheel, so the second column's
// row count and titles change with it.
const std::vector<std::string>& AreaPanel::zips() const { return dictionary_.zips(selectedState()); }

std::string AreaPanel::selectedZip() const {
    const auto& cities = zips();
    int row = picker_->selectedRow(1);
    return row >= 0 && row < static_cast<int>(cities.size()) ? cities[row] : std::string();
}

void AreaPanel::selectContaining(const std::string& province, const std::string& city) {
    auto state = dictionary_.stateContaining(province);
    if (!state) return;
    // Column 1 is reloaded before a city is chosen, so the city index refers to the new province's
    // list.
    picker_->selectRow(static_cast<int>(*state), 0);
    picker_->reloadComponent(1);
    picker_->selectRow(static_cast<int>(dictionary_.zipContaining(selectedState(), city)), 1);
}

int AreaPanel::numberOfComponents(PickerView&) { return 2; }

int AreaPanel::numberOfRows(PickerView&, int component) {
    return static_cast<int>(component == 0 ? dictionary_.states().size() : zips().size());
}

std::string AreaPanel::titleForRow(PickerView&, int row, int component) {
    if (component == 0) {
        const auto& states = dictionary_.states();
        return row < static_cast<int>(states.size()) ? provinceName(states[row]) : std::string();
    }
    const auto& cities = zips();
    return row < static_cast<int>(cities.size()) ? cities[row] : std::string();
}

double AreaPanel::widthForComponent(PickerView&, int component) { return component == 0 ? 155 : 140; }

// Only a province change matters. The city column is reloaded for the new province and reset to
// its first row, so an old index cannot point past the new list.
void AreaPanel::didSelectRow(PickerView& picker, int, int component) {
    if (component != 0) return;
    picker.reloadComponent(1);
    picker.selectRow(0, 1);
}

} // namespace tendril
