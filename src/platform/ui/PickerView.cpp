#include "platform/ui/PickerView.h"

#include <algorithm>

namespace tendril::platform {

double PickerViewDelegate::widthForComponent(PickerView& picker, int) {
    int count = std::max(1, picker.numberOfComponents());
    return (picker.bounds().width() - 20) / count;
}

PickerView::PickerView(Point origin) : View(Rect{origin.x, origin.y, 320, 216}) {}

int PickerView::numberOfRows(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rows_[static_cast<std::size_t>(component)];
}

void PickerView::reloadAllComponents() {
    int components = dataSource_ ? std::max(0, dataSource_->numberOfComponents(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(components), 0);
    selected_.resize(static_cast<std::size_t>(components), 0);
    for (int c = 0; c < components; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int component) {
    if (rows_.empty() && dataSource_) {
        reloadAllComponents();
        return;
    }
    if (component < 0 || component >= numberOfComponents() || !dataSource_) return;
    auto index = static_cast<std::size_t>(component);
    rows_[index] = std::max(0, dataSource_->numberOfRows(*this, component));
    selected_[index] = std::clamp(selected_[index], 0, std::max(0, rows_[index] - 1));
}

int PickerView::selectedRow(int component) const {
    if (component < 0 || component >= numberOfComponents() || rows_[static_cast<std::size_t>(component)] == 0)
        return -1;
    return selected_[static_cast<std::size_t>(component)];
}

void PickerView::selectRow(int row, int component, bool) {
    if (rows_.empty()) reloadAllComponents();
    if (component < 0 || component >= numberOfComponents()) return;
    auto index = static_cast<std::size_t>(component);
    selected_[index] = std::clamp(row, 0, std::max(0, rows_[index] - 1));
}

std::string PickerView::titleForRow(int row, int component) {
    return delegate_ ? delegate_->titleForRow(*this, row, component) : std::string{};
}

void PickerView::pick(int row, int component) {
    selectRow(row, component);
    auto protector = shared_from_this();
    if (delegate_) delegate_->didSelectRow(*this, selectedRow(component), component);
}

} // namespace tendril::platform
