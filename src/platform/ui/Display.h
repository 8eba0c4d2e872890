#pragma once

#include <functional>

namespace tendril::platform {

// The screen's "draw now" request. Screens that block the main thread (a synchronous
// service call behind the busy indicator) call drawNow() first, so the indicator they just
// added is on screen before the thread stops. It lives with the views so that screens ask
// for it without linking the window shell; the shell installs the handler (and goes on
// drawing by itself while a synchronous call spins the run loop's private mode). Without a
// handler (tests, walkthroughs) the request does nothing.
//
// Main thread only.
class Display {
public:
    static Display& shared();

    void setDrawHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    void drawNow() {
        if (handler_) handler_();
    }

private:
    Display() = default;
    std::function<void()> handler_;
};

} // namespace tendril::platform
