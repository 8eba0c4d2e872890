/*
 * Turns one touch's moves into a pan that begins once the finger is more than slop points from
 * where it went down, reports Changed while moving, and ends or fails on lift.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

namespace tendril::platform {

void PanGestureRecognizer::touchBegan(const Touch& touch) {
    velocity_ = {};
    lastTime_ = touch.timestamp;
}

void PanGestureRecognizer::touchMoved(const Touch& touch) {
    double dt = touch.timestamp - lastTime_;
    // Velocity covers only this step: 3 points in 0.01 s is 300 points per second; a zero or
    // backward time step gives zero.
    velocity_ = dt > 0 ? Point{(touch.windowLocation.x - touch.previousWindowLocation.x) / dt,
                               (touch.windowLocation.y - touch.previousWindowLocation.y) / dt}
                       : Point{};
    lastTime_ = touch.timestamp;
    if (state() == GestureState::Possible) {
        Point t = translation();
        // A move of (6, 8) is exactly 10 points and stays Possible; (6, 9) is about 10.8 and
        // begins.
        if (std::hypot(t.x, t.y) > slop) transition(GestureState::Began);
    } else if (hasRecognized()) {
        transition(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchEnded(const Touch&) {
    if (hasRecognized())
        transition(GestureState::Ended);
    else
        transition(GestureState::Failed);
}

} // namespace tendril::platform
