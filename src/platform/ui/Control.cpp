/*
 * Implements target-action dispatch and the touch tracking that feeds it. Touches set the tracking
 * flag and the highlight, then sendActions() calls the registered actions, followed by the
 * onTouchDown, onTap and onValueChanged callbacks. Each state setter calls stateChanged() only on
 * a real change.
 */
#include "platform/ui/Control.h"

#include <algorithm>

namespace tendril::platform {

void Control::removeTarget(const void* target, unsigned events) {
    for (auto& action : actions_)
        if (action.target == target) action.events &= ~events;
    // Actions left with no events are dropped, so targetCount() counts only live registrations.
    std::erase_if(actions_, [](const Action& a) { return a.events == 0; });
}

void Control::sendActions(unsigned events) {
    auto protector = shared_from_this();
    // Iterates a copy, so an action may add or remove targets without disturbing the loop; an
    // action removed mid-loop still runs this time.
    auto actions = actions_;
    for (auto& action : actions)
        if (action.events & events) action.invoke(*this);
    if ((events & ControlEvent::TouchDown) && onTouchDown) {
        // Copied so a callback may reassign or clear itself while running.
        auto callback = onTouchDown;
        callback();
    }
    if ((events & ControlEvent::TouchUpInside) && onTap) {
        auto callback = onTap;
        callback();
    }
    if ((events & ControlEvent::ValueChanged) && onValueChanged) {
        auto callback = onValueChanged;
        callback();
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Disabling also drops the highlight, still with a single stateChanged() call.
    if (!enabled) highlighted_ = false;
    stateChanged();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateChanged();
}

unsigned Control::state() const {
    unsigned s = ControlState::Normal;
    if (highlighted_) s |= ControlState::Highlighted;
    if (!enabled_) s |= ControlState::Disabled;
    if (selected_) s |= ControlState::Selected;
    // Example: highlighted and selected together give 1 | 4 = 5.
    return s;
}

bool Control::isTouchInside(const Touch& touch) const {
    Point p = touch.locationIn(*this);
    return bounds().inset({-70, -70, -70, -70}).contains(p);
}

void Control::touchesBegan(const Touch&) {
    // A disabled control never starts tracking, so the later touch events for that touch are
    // ignored too.
    if (!enabled_) return;
    auto protector = shared_from_this();
    tracking_ = true;
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touch& touch) {
    if (!tracking_) return;
    bool inside = isTouchInside(touch);
    setHighlighted(inside);
    sendActions(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const Touch& touch) {
    if (!tracking_) return;
    auto protector = shared_from_this();
    // Cleared before the actions run, so isTracking() is false inside them.
    tracking_ = false;
    setHighlighted(false);
    sendActions(isTouchInside(touch) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touch&) {
    if (!tracking_) return;
    auto protector = shared_from_this();
    tracking_ = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

} // namespace tendril::platform
