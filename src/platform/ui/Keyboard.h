#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>

namespace tendril::platform {

class KeyboardView;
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
// when the slide ends on the run loop clock. Its caps (KeyboardView) lie over the window's
// other subviews while it is up or sliding, fitted to the first responder each time it
// shows; the computer's keyboard types into the same first responder. Main thread only.
class Keyboard {
public:
    static constexpr double height = 216;
    static constexpr double animationDuration = 0.25;

    explicit Keyboard(Window& window);
    ~Keyboard();

    bool isVisible() const { return visible_; }
    Rect frame() const;
    void show();
    void hide();
    // The caps a person taps.
    KeyboardView& view() { return *view_; }

private:
    Rect shownFrame() const;
    Rect hiddenFrame() const;
    void slide(Rect to);

    Window& window_;
    std::shared_ptr<KeyboardView> view_;
    // Counts slides, so the end of a slide down that was overtaken leaves the caps alone.
    std::shared_ptr<std::uint64_t> slides_ = std::make_shared<std::uint64_t>(0);
    bool visible_ = false;
};

} // namespace tendril::platform
