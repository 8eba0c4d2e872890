#pragma once

#include <functional>

namespace tendril {

// The screens' way to get the window drawn at once, before they block the main thread in a
// synchronous service call (the busy indicator must be on screen first). The window shell
// installs the handler when it opens; without one (tests, screenshot walkthroughs) a
// request does nothing.
//
// Main thread only.
class DrawNow {
public:
    static void setHandler(std::function<void()> handler);
    static bool hasHandler();
    static void request();
};

} // namespace tendril
