#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tendril::platform {

// One turning column of a picker. Its rows lie 44 points apart and the chosen one rests in
// the middle. A finger drags it and flings it on, a tap above or below the middle turns it
// to the row tapped, and the mouse wheel and arrow keys scroll it as they scroll any scroll
// view. Whenever it comes to rest it snaps onto the nearest row and, when a person moved
// it, tells `onSettle` that row; selecting from code tells nobody. The rows are labels, so
// the wheel is drawn as any view tree.
//
// PickerView and DatePicker make and place their wheels. Main thread only.
class PickerWheel : public ScrollView, private ScrollViewDelegate {
public:
    static constexpr double rowHeight = 44;
    // A wheel moved by notches or arrow presses rests this long after the last one.
    static constexpr double restDelay = 0.15;

    explicit PickerWheel(Rect frame);
    ~PickerWheel() override;
    const char* className() const override { return "PickerWheel"; }

    std::function<void(int row)> onSettle;

    // Keeps the selected row within the new rows.
    void setTitles(std::vector<std::string> titles);
    const std::vector<std::string>& titles() const { return titles_; }
    int rowCount() const { return static_cast<int>(titles_.size()); }
    // The row in the middle (the nearest one while the wheel turns); -1 without rows.
    int selectedRow() const;
    void selectRow(int row, bool animated);
    // The content offset that rests `row` in the middle.
    double offsetForRow(int row) const;
    // Dragged, flung, or snapping onto a row.
    bool isTurning() const { return isDragging() || isDecelerating() || snapping_ || restTimer_ != 0; }

    // Touches that are not a drag: a tap turns the wheel to the row under it. They stop here
    // instead of travelling to the screen behind the picker.
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    void contentOffsetChanged() override;
    Point adjustedRestingOffset(Point target, Point velocity) const override;
    void boundsSizeChanged(Size oldSize) override;

private:
    void scrollViewWillBeginDragging(ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) override;

    int rowAt(double offset) const;
    void layoutRows();
    void turnTo(int row);
    // Snaps onto the nearest row, then tells onSettle.
    void comeToRest();
    void cancelRestTimer();

    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Label>> labels_;
    RunLoop::TimerId restTimer_ = 0;
    bool snapping_ = false;
    bool movedByCode_ = false;
    bool movedByPerson_ = false;
};

} // namespace tendril::platform
