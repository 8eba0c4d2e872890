/*
 * Takes each phase of a touch from the window and passes it to the subclass hooks. It records the
 * window and the start and latest window locations for them to use. Through transition, the
 * recogniser reports its states to onAction.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace tendril::platform {

Point GestureRecognizer::locationIn(const View& view) const {
    // lastLocation_ holds window coordinates and is converted into the given view's coordinates.
    return view.convertPointFrom(lastLocation_, nullptr);
}

void GestureRecognizer::handleTouch(const Touch& touch, Window& window) {
    window_ = &window;
    lastLocation_ = touch.windowLocation;
    // Holds a shared reference so the recogniser outlives a hook that detaches it from its view.
    // This needs the recogniser to be owned by a shared_ptr.
    auto keep = shared_from_this();
    switch (touch.phase) {
    case TouchPhase::Began:
        startLocation_ = touch.windowLocation;
        touchBegan(touch);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: touchMoved(touch); break;
    case TouchPhase::Ended: touchEnded(touch); break;
    case TouchPhase::Cancelled: touchCancelled(touch); break;
    }
}

// A gesture that was already recognised reports Cancelled to its action. One still Possible moves
// silently to Failed.
void GestureRecognizer::touchCancelled(const Touch&) {
    if (hasRecognized())
        transition(GestureState::Cancelled);
    else
        transition(GestureState::Failed);
}

void GestureRecognizer::reset() {
    state_ = GestureState::Possible;
    window_ = nullptr;
}

void GestureRecognizer::transition(GestureState state) {
    state_ = state;
    bool reports = state == GestureState::Began || state == GestureState::Changed ||
                   state == GestureState::Ended || state == GestureState::Cancelled;
    if (reports && onAction) {
        auto keep = shared_from_this();
        // The copy lets the action replace or clear onAction without destroying the function that
        // is running.
        auto action = onAction;
        action(*this);
    }
}

} // namespace tendril::platform
