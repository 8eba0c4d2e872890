#pragma once

#include "platform/ui/Geometry.h"

namespace tendril::platform {

class Window;

// The payload of the keyboard notifications: where the keyboard starts and ends (window
// coordinates) and how long its slide takes.
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0;
};

// The on-screen keyboard of a window: 216 points high, sliding in from the bottom edge in
// 0.25 s. It posts will-change-frame, will-show/will-hide at once and did-show/did-hide
// when the slide ends on the run loop clock. Main thread only.
class Keyboard {
public:
    static constexpr double height = 216;
    static constexpr double animationDuration = 0.25;

    explicit Keyboard(Window& window) : window_(window) {}

    bool isVisible() const { return visible_; }
    Rect frame() const;
    void show();
    void hide();

private:
    Rect shownFrame() const;
    Rect hiddenFrame() const;

    Window& window_;
    bool visible_ = false;
};

} // namespace tendril::platform
