#pragma once

#include "platform/shell/ShellEvent.h"

#include <memory>

namespace tendril::platform {

class ScrollView;
class Window;

// Turns shell events into what the screens expect: a pressed pointer is one finger (tap,
// held press, drag; a drag over a scroll view scrolls it with rubber-band overshoot and a
// fling on release, all done by the view tree's own touch handling), the wheel scrolls the
// scroll view under the pointer within its edges, ctrl+wheel zooms it, typed text and
// return/backspace go to the first responder, arrows scroll, escape ends editing.
//
// Main thread only. The window must outlive the mapper.
class EventMapper {
public:
    explicit EventMapper(Window& window) : window_(window) {}

    // Answers whether the event reached the tree (so the screen may have changed).
    bool handle(const ShellEvent& event);

    bool isPointerDown() const { return pointerDown_; }

    static constexpr double wheelZoomStep = 1.1;
    static constexpr double arrowStep = 40;

private:
    ScrollView* scrollViewAt(Point point) const;
    bool scroll(ScrollView& view, double dx, double dy);
    bool handleKey(ShellKey key);

    Window& window_;
    Point pointer_{160, 240};
    bool pointerDown_ = false;
};

} // namespace tendril::platform
