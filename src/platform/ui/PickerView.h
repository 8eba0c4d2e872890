#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace tendril::platform {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& picker) = 0;
    virtual int numberOfRows(PickerView& picker, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::string titleForRow(PickerView& /*picker*/, int /*row*/, int /*component*/) { return {}; }
    virtual double widthForComponent(PickerView& picker, int component);
    virtual void didSelectRow(PickerView& /*picker*/, int /*row*/, int /*component*/) {}
};

class PickerWheel;

// Spinning columns of rows (a province and its cities), one PickerWheel per component: a
// person drags, flings, taps or scrolls a wheel and, when it comes to rest on another row,
// the delegate hears didSelectRow. Selecting from code does not tell the delegate; pick does,
// as a person's choice. 320 × 216. Neither source is owned.
class PickerView : public View {
public:
    explicit PickerView(Point origin = {});
    ~PickerView() override;
    const char* className() const override { return "PickerView"; }

    PickerViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PickerViewDataSource* source) { dataSource_ = source; }
    PickerViewDelegate* delegate() const { return delegate_; }
    void setDelegate(PickerViewDelegate* delegate) { delegate_ = delegate; }
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

    int numberOfComponents() const { return static_cast<int>(rows_.size()); }
    int numberOfRows(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);
    int selectedRow(int component) const;
    void selectRow(int row, int component, bool animated = false);
    std::string titleForRow(int row, int component);
    // A person turned the column to `row`: the selection moves and the delegate is told.
    void pick(int row, int component);

    // The wheel of a component (null outside the components).
    PickerWheel* wheel(int component) const;

    void layoutSubviews() override;

private:
    void loadWheel(int component);
    void wheelSettled(int component, int row);

    std::vector<std::shared_ptr<PickerWheel>> wheels_;
    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    std::vector<int> rows_;
    std::vector<int> selected_;
    bool showsSelectionIndicator_ = false;
};

} // namespace tendril::platform
