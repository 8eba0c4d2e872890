/*
 * Fails the tap once the finger strays more than allowableMovement points from the start location,
 * checked on each move and again at lift-off; otherwise lifting the finger ends the gesture.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace tendril::platform {

namespace {
// Straight-line distance: an offset of 6 by 8 is exactly 10, which is not past a limit of 10.
bool movedTooFar(Point a, Point b, double limit) { return std::hypot(a.x - b.x, a.y - b.y) > limit; }
} // namespace

void TapGestureRecognizer::touchMoved(const Touch& touch) {
    if (state() == GestureState::Possible &&
        movedTooFar(touch.windowLocation, startLocation_, allowableMovement))
        transition(GestureState::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch& touch) {
    if (state() != GestureState::Possible) return;
    if (movedTooFar(touch.windowLocation, startLocation_, allowableMovement)) {
        transition(GestureState::Failed);
        return;
    }
    transition(GestureState::Ended);
}

} // namespace tendril::platform
