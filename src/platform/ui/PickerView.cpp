/*
 * Keeps, for each component, a row count and a selected row alongside one PickerWheel, all sized
 * by reloadAllComponents from the data source. numberOfComponents is the size of rows_, so an
 * empty rows_ means nothing has loaded yet, and selecting or reloading then loads everything
 * first. Titles come from the delegate and go to the wheels. Selection from code moves a wheel
 * without telling anyone. A wheel settling under a person's hand comes back through wheelSettled,
 * which tells the delegate.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/PickerWheel.h"

#include <algorithm>

namespace tendril::platform {

// With a 320-point picker and two components each column gets 150; the max keeps zero components
// from dividing by zero.
double PickerViewDelegate::widthForComponent(PickerView& picker, int) {
    int count = std::max(1, picker.numberOfComponents());
    return (picker.bounds().width() - 20) / count;
}

PickerView::PickerView(Point origin) : View(Rect{origin.x, origin.y, 320, 216}) {}

PickerView::~PickerView() {
    // Each wheel's settle callback is cleared, so a wheel that settles after this point reaches no
    // picker.
    for (auto& wheel : wheels_) wheel->onSettle = nullptr;
}

int PickerView::numberOfRows(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rows_[static_cast<std::size_t>(component)];
}

PickerWheel* PickerView::wheel(int component) const {
    if (component < 0 || component >= static_cast<int>(wheels_.size())) return nullptr;
    return wheels_[static_cast<std::size_t>(component)].get();
}

void PickerView::reloadAllComponents() {
    // Negative counts become 0, and without a data source every wheel is removed.
    int components = dataSource_ ? std::max(0, dataSource_->numberOfComponents(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(components), 0);
    // Surviving components keep their selection; reloadComponent below clamps it to the new rows.
    selected_.resize(static_cast<std::size_t>(components), 0);
    while (static_cast<int>(wheels_.size()) > components) {
        wheels_.back()->removeFromSuperview();
        wheels_.pop_back();
    }
    // The callback holds only a weak pointer, so a wheel never keeps its picker alive and a settle
    // after the picker is gone does nothing.
    std::weak_ptr<View> weak = weak_from_this();
    while (static_cast<int>(wheels_.size()) < components) {
        int component = static_cast<int>(wheels_.size());
        // A provisional frame; layoutSubviews at the end sets the real one.
        auto wheel = std::make_shared<PickerWheel>(Rect{0, 8, 60, bounds().height() - 16});
        wheel->onSettle = [weak, component](int row) {
            if (auto self = std::static_pointer_cast<PickerView>(weak.lock()))
                self->wheelSettled(component, row);
        };
        addSubview(wheel);
        wheels_.push_back(wheel);
    }
    for (int c = 0; c < components; ++c) reloadComponent(c);
    layoutSubviews();
}

void PickerView::reloadComponent(int component) {
    // Nothing loaded yet: a full load also reloads this component.
    if (rows_.empty() && dataSource_) {
        reloadAllComponents();
        return;
    }
    if (component < 0 || component >= numberOfComponents() || !dataSource_) return;
    auto index = static_cast<std::size_t>(component);
    rows_[index] = std::max(0, dataSource_->numberOfRows(*this, component));
    // A selection of 7 in a component now holding 5 rows becomes 4; no rows gives 0.
    selected_[index] = std::clamp(selected_[index], 0, std::max(0, rows_[index] - 1));
    loadWheel(component);
}

void PickerView::loadWheel(int component) {
    auto* shown = wheel(component);
    if (!shown) return;
    std::vector<std::string> titles;
    int rows = numberOfRows(component);
    titles.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) titles.push_back(titleForRow(row, component));
    shown->setTitles(std::move(titles));
    shown->selectRow(selected_[static_cast<std::size_t>(component)], false);
}

void PickerView::layoutSubviews() {
    // 10-point margins on each side, and each wheel is inset 2 points within its column: 320 wide
    // with three components gives columns of 100 and wheels at x 12, 112 and 212, each 96 wide.
    double x = 10;
    double height = bounds().height() - 16;
    for (int c = 0; c < static_cast<int>(wheels_.size()); ++c) {
        double width = delegate_ ? delegate_->widthForComponent(*this, c)
                                 : (bounds().width() - 20) / static_cast<double>(wheels_.size());
        wheels_[static_cast<std::size_t>(c)]->setFrame({x + 2, 8, std::max(0.0, width - 4), height});
        x += width;
    }
}

int PickerView::selectedRow(int component) const {
    // Outside the components, or in a component without rows, there is no selection.
    if (component < 0 || component >= numberOfComponents() || rows_[static_cast<std::size_t>(component)] == 0)
        return -1;
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRow(int row, int component, bool animated) {
    if (rows_.empty()) reloadAllComponents();
    if (component < 0 || component >= numberOfComponents()) return;
    auto index = static_cast<std::size_t>(component);
    selected_[index] = std::clamp(row, 0, std::max(0, rows_[index] - 1));
    if (auto* shown = wheel(component)) shown->selectRow(selected_[index], animated);
}

std::string PickerView::titleForRow(int row, int component) {
    return delegate_ ? delegate_->titleForRow(*this, row, component) : std::string{};
}

void PickerView::pick(int row, int component) {
    selectRow(row, component);
    // The delegate's reply may drop the last reference to the picker; this keeps it alive through
    // the call, which reports the clamped row.
    auto protector = shared_from_this();
    if (delegate_) delegate_->didSelectRow(*this, selectedRow(component), component);
}

void PickerView::wheelSettled(int component, int row) {
    // A wheel that comes back to the row already selected tells nobody.
    if (component >= numberOfComponents() || row == selectedRow(component)) return;
    selected_[static_cast<std::size_t>(component)] = row;
    auto protector = shared_from_this();
    if (delegate_) delegate_->didSelectRow(*this, row, component);
}

} // namespace tendril::platform
