/*
 * Shows a list of titles as labels stacked rowHeight apart inside a scroll view that is its own
 * delegate, with top and bottom insets that let any row rest in the middle. Every way the wheel
 * stops ends in comeToRest: a drag without fling, the end of a deceleration, the end of a snapping
 * animation, a tap through turnTo, or the rest timer after wheel and key scrolling. comeToRest
 * first animates onto the nearest row and, once there, calls onSettle when movedByPerson_ is set.
 * movedByCode_ keeps offset changes made by selectRow from being taken for a person's, and
 * snapping_ marks an animated move onto a row.
 */
#include "platform/ui/PickerWheel.h"

#include "platform/ui/UiTimers.h"

#include <algorithm>
#include <cmath>

namespace tendril::platform {

PickerWheel::PickerWheel(Rect frame) : ScrollView(frame) {
    setDelegate(this);
    setBackgroundColor(Color::white());
    setCornerRadius(4);
    setAlwaysBounceVertical(true);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setScrollsToTop(false);
    layoutRows();
}

PickerWheel::~PickerWheel() { UiTimers::cancel(restTimer_); }

// With a 200-point-high wheel the top inset is 78, so row 0 rests at -78 and row 3 at 54.
double PickerWheel::offsetForRow(int row) const { return row * rowHeight - contentInset().top; }

int PickerWheel::rowAt(double offset) const {
    if (titles_.empty()) return -1;
    // Inverts offsetForRow to the nearest row: offset 80 with inset 78 gives 158 / 44 ≈ 3.6, so
    // row 4; beyond the ends it clamps.
    int row = static_cast<int>(std::lround((offset + contentInset().top) / rowHeight));
    return std::clamp(row, 0, rowCount() - 1);
}

int PickerWheel::selectedRow() const { return rowAt(contentOffset().y); }

void PickerWheel::setTitles(std::vector<std::string> titles) {
    // The row in the middle before the change is kept, clamped: row 9 with 5 new titles becomes
    // row 4.
    int row = selectedRow();
    titles_ = std::move(titles);
    layoutRows();
    if (!titles_.empty()) selectRow(std::clamp(row, 0, rowCount() - 1), false);
}

// The rows as labels down the content; the insets let the first and last rest in the middle.
void PickerWheel::layoutRows() {
    Size size = bounds().size;
    // A 200-point height gives a 78-point margin, enough to bring the first or last 44-point row
    // to the middle.
    double margin = std::max(0.0, size.height / 2 - rowHeight / 2);
    setContentInset({margin, 0, margin, 0});
    setContentSize({size.width, rowHeight * static_cast<double>(titles_.size())});
    // Labels are reused by index; extras go and new ones are made only at the end.
    while (labels_.size() > titles_.size()) {
        labels_.back()->removeFromSuperview();
        labels_.pop_back();
    }
    for (std::size_t row = 0; row < titles_.size(); ++row) {
        if (row == labels_.size()) {
            auto label = std::make_shared<Label>();
            label->setFont(Font::boldSystemFont(20));
            label->setTextAlignment(TextAlignment::Center);
            label->setBackgroundColor(Color::clear());
            label->setOpaque(false);
            addSubview(label);
            labels_.push_back(label);
        }
        labels_[row]->setFrame(
            {6, rowHeight * static_cast<double>(row), std::max(0.0, size.width - 12), rowHeight});
        labels_[row]->setText(titles_[row]);
    }
}

void PickerWheel::boundsSizeChanged(Size oldSize) {
    ScrollView::boundsSizeChanged(oldSize);
    // The insets follow the height, so the same row needs a new offset after the relayout.
    int row = selectedRow();
    layoutRows();
    if (row >= 0) selectRow(row, false);
}

void PickerWheel::selectRow(int row, bool animated) {
    if (titles_.empty()) return;
    row = std::clamp(row, 0, rowCount() - 1);
    // A pending rest would otherwise snap and report after this selection.
    cancelRestTimer();
    Point target{0, offsetForRow(row)};
    if (!animated) {
        // The flag wraps the immediate move so contentOffsetChanged does not treat it as a
        // person's.
        movedByCode_ = true;
        setContentOffset(target, false);
        movedByCode_ = false;
        snapping_ = false;
        return;
    }
    // For an animated move movedByCode_ stays set until scrollViewDidEndScrollingAnimation clears
    // it, and that path skips comeToRest, so onSettle is not called.
    if (contentOffset() == target) return;
    movedByCode_ = true;
    snapping_ = true;
    setContentOffset(target, true);
}

void PickerWheel::turnTo(int row) {
    if (titles_.empty()) return;
    cancelRestTimer();
    movedByPerson_ = true;
    Point target{0, offsetForRow(std::clamp(row, 0, rowCount() - 1))};
    // Already on that row there is no animation to end, so the settle is reported here.
    if (contentOffset() == target) {
        comeToRest();
        return;
    }
    snapping_ = true;
    setContentOffset(target, true);
}

void PickerWheel::contentOffsetChanged() {
    // Each change from the wheel or keys restarts the timer, so the wheel rests restDelay after
    // the last one.
    if (movedByCode_) return;
    movedByPerson_ = true;
    // The mouse wheel and the arrow keys move the offset directly: rest after a pause.
    if (isDragging() || isDecelerating() || snapping_) return;
    cancelRestTimer();
    std::weak_ptr<View> weak = weak_from_this();
    restTimer_ = UiTimers::after(restDelay, [weak] {
        if (auto self = std::static_pointer_cast<PickerWheel>(weak.lock())) {
            // The timer has fired, so its id is dropped before comeToRest cancels it.
            self->restTimer_ = 0;
            self->comeToRest();
        }
    });
}

Point PickerWheel::adjustedRestingOffset(Point target, Point) const {
    if (titles_.empty()) return target;
    // A fling is rounded to the nearest row so the deceleration itself ends on a row.
    return {target.x, offsetForRow(rowAt(target.y))};
}

void PickerWheel::comeToRest() {
    // While a finger holds the wheel nothing settles; the drag's end brings it back here.
    if (isDragging() || titles_.empty()) return;
    cancelRestTimer();
    double target = offsetForRow(selectedRow());
    // Off the row by more than 0.01: snap there; the end of that animation returns here to report.
    if (std::abs(contentOffset().y - target) > 0.01) {
        snapping_ = true;
        setContentOffset({contentOffset().x, target}, true);
        return;
    }
    snapping_ = false;
    if (!movedByPerson_) return;
    // Cleared before the call so each person's move reports once.
    movedByPerson_ = false;
    // onSettle may lead to this wheel being removed and released; the local reference keeps it
    // alive until the call returns.
    auto protector = shared_from_this();
    if (onSettle) onSettle(selectedRow());
}

void PickerWheel::cancelRestTimer() {
    UiTimers::cancel(restTimer_);
    restTimer_ = 0;
}

void PickerWheel::scrollViewWillBeginDragging(ScrollView&) {
    // A finger takes over from whatever was turning the wheel.
    cancelRestTimer();
    snapping_ = false;
    // The drag stops any code animation without its end notice, so movedByCode_ would otherwise
    // stay set.
    movedByCode_ = false;
}

void PickerWheel::scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {
    // A fling ends in scrollViewDidEndDecelerating instead.
    if (!willDecelerate) comeToRest();
}

void PickerWheel::scrollViewDidEndDecelerating(ScrollView&) { comeToRest(); }

void PickerWheel::scrollViewDidEndScrollingAnimation(ScrollView&) {
    snapping_ = false;
    if (movedByCode_) {
        movedByCode_ = false;
        return;
    }
    comeToRest();
}

// Empty overrides keep these touches from travelling up the responder chain.
void PickerWheel::touchesBegan(const Touch&) {}

void PickerWheel::touchesMoved(const Touch&) {}

void PickerWheel::touchesCancelled(const Touch&) {}

void PickerWheel::touchesEnded(const Touch& touch) {
    // Content coordinates: row r spans r * 44 to (r + 1) * 44.
    Point at = touch.locationIn(*this);
    // A tap at content y 100 turns to row 2; taps in the top inset give negative rows, which
    // turnTo clamps to 0.
    turnTo(static_cast<int>(std::floor(at.y / rowHeight)));
}

} // namespace tendril::platform
