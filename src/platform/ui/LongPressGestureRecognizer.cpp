/*
 * Recognizes a held press by arming a run-loop timer when the touch begins. Moving more than
 * allowableMovement from the start point before the timer fires makes the gesture fail. Ending,
 * cancelling, resetting and destroying the recognizer each cancel any pending timer.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/ui/UiTimers.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace tendril::platform {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { cancelTimer(); }

void LongPressGestureRecognizer::cancelTimer() {
    UiTimers::cancel(timer_);
    timer_ = 0;
}

void LongPressGestureRecognizer::reset() {
    cancelTimer();
    GestureRecognizer::reset();
}

void LongPressGestureRecognizer::touchBegan(const Touch&) {
    cancelTimer();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    // The timer captures a weak reference, so if the recognizer is freed first the callback just
    // returns. Otherwise it reports Began only if the state is still Possible, then may cancel the
    // touches in the view.
    timer_ = UiTimers::after(minimumPressDuration, [this, weak] {
        auto keep = weak.lock();
        if (!keep) return;
        timer_ = 0;
        if (state() != GestureState::Possible) return;
        Window* w = window();
        transition(GestureState::Began);
        if (w && cancelsTouchesInView()) w->cancelTouchesInView();
    });
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch) {
    if (state() == GestureState::Possible) {
        // Distance is straight-line, in window coordinates. A move of (6, 8) is exactly 10, which
        // is still allowed.
        if (std::hypot(touch.windowLocation.x - startLocation_.x, touch.windowLocation.y - startLocation_.y) >
            allowableMovement) {
            cancelTimer();
            transition(GestureState::Failed);
        }
    } else if (hasRecognized()) {
        transition(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchEnded(const Touch&) {
    cancelTimer();
    if (hasRecognized())
        transition(GestureState::Ended);
    else if (state() == GestureState::Possible)
        transition(GestureState::Failed);
}

void LongPressGestureRecognizer::touchCancelled(const Touch& touch) {
    cancelTimer();
    GestureRecognizer::touchCancelled(touch);
}

} // namespace tendril::platform
