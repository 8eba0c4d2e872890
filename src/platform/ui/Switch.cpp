/*
 * Implements the on/off switch as a fixed 94 × 27 control whose tap flips the stored state, then
 * reports ValueChanged.
 */
#include "platform/ui/Switch.h"

namespace tendril::platform {

Switch::Switch(Point origin) : Control(Rect{origin.x, origin.y, 94, 27}) {
    setBackgroundColor(Color::clear());
    setCornerRadius(13.5);
}

void Switch::setOn(bool on, bool) { on_ = on; }

void Switch::touchesEnded(const Touch& touch) {
    if (!isTracking()) return;
    auto protector = shared_from_this();
    bool inside = isTouchInside(touch);
    // The state flips before Control finishes tracking and before sendActions, so ValueChanged
    // handlers read the new isOn().
    if (inside) on_ = !on_;
    Control::touchesEnded(touch);
    if (inside) sendActions(ControlEvent::ValueChanged);
}

} // namespace tendril::platform
