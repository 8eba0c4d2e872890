#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tendril::platform {

class AlertView;
class ActionSheet;

// Drives a screen the way a person would, without a display. Construct one per test: it
// installs a virtual clock, makes the main run loop the current thread's, and boots a key
// window of 320 × 480. Time moves only through advance(), which runs animations, delays,
// timers and posted work in clock order.
//
//     ScreenTester screen;
//     auto login = std::make_shared<LoginViewController>();
//     screen.show(std::make_shared<NavigationController>(login));
//     screen.tap(*screen.button("登录"));
//     screen.advance(0.5);
//     EXPECT_EQ(screen.alertMessage(), "请输入用户名");
//
// Finders look at views that a person can see (not hidden, on screen in the window) and
// answer null when nothing matches; actions answer false when they could not be done
// (a view covered by another, no first responder), so a test can assert on them.
class ScreenTester {
public:
    ScreenTester();
    // With the virtual clock's wall time starting at `wallStartSeconds` (since 1970), for a
    // run against a live service whose dates are real.
    explicit ScreenTester(double wallStartSeconds);
    ~ScreenTester();
    ScreenTester(const ScreenTester&) = delete;
    ScreenTester& operator=(const ScreenTester&) = delete;

    Window& window() { return *window_; }
    // Drives `window` (the application's own, made after this tester's clock) instead of the
    // window this tester booted.
    void adopt(std::shared_ptr<Window> window);
    VirtualClock& clock() { return clockScope_.clock(); }

    // Makes `controller` the window's root (its appearance calls run) and lays it out.
    void show(const std::shared_ptr<ViewController>& controller);
    // Runs posted work and layout without moving the clock.
    void settle();
    // Moves the clock by `seconds`, running everything that falls due on the way.
    void advance(double seconds);

    // Finding views. `within` defaults to the window.
    View* viewWithTag(int tag, View* within = nullptr);
    View* viewWithText(const std::string& text, View* within = nullptr);
    View* viewWithClass(const std::string& className, View* within = nullptr);
    Button* button(const std::string& title, View* within = nullptr);
    template <typename T> std::vector<T*> all(View* within = nullptr) {
        std::vector<T*> found;
        visit(within, [&](View& v) {
            if (auto* typed = dynamic_cast<T*>(&v)) found.push_back(typed);
            return false;
        });
        return found;
    }
    template <typename T> T* first(View* within = nullptr) {
        auto found = all<T>(within);
        return found.empty() ? nullptr : found.front();
    }
    // Whether a person could see the view: in the window, it and its ancestors not hidden
    // and not transparent.
    bool isVisible(const View& view) const;
    // Where the view is drawn at this moment, in window coordinates (animations as they
    // move), or none when it is not drawn: hidden, transparent, or neither in the window nor
    // held on screen by a slide after it left.
    std::optional<Rect> drawnFrame(const View& view) const;

    // Touches. tap() touches the middle of the view (down, up inside) and answers false
    // when the view is not the one that receives it there.
    bool tap(View& view);
    bool tap(Point windowPoint);
    bool longPress(View& view, double seconds = 0.6);
    // A finger put down in the middle of the view and moved by `distance` in a few steps
    // before lifting (a swipe over a table row shows its delete confirmation).
    bool swipe(View& view, Point distance);
    // A finger put down in the middle of the view, moved by `distance` over 0.3 s and
    // lifted: held still a moment first, so nothing flings, unless `letGoMoving`. A picker
    // wheel turns this way.
    bool slide(View& view, Point distance, bool letGoMoving = false);

    // Text input into the first responder, one character at a time as a keyboard types.
    bool type(const std::string& text);
    bool pressReturn();
    View* firstResponder() { return window_->firstResponder(); }

    // Scroll views: a drag moves the content by `distance` (positive y pulls it down);
    // release lets go with no speed; fling lets go at `velocity` points per second. Each
    // settles the scroll view by advancing the clock unless `settleAfter` is false.
    void drag(ScrollView& scrollView, Point distance);
    void release(ScrollView& scrollView, bool settleAfter = true);
    void fling(ScrollView& scrollView, Point velocity, bool settleAfter = true);
    void dragAndRelease(ScrollView& scrollView, Point distance, bool settleAfter = true);

    // The alert or action sheet on screen (the first of the queue), or null.
    AlertView* alert();
    ActionSheet* actionSheet();
    std::string alertTitle();
    std::string alertMessage();
    std::vector<std::string> alertButtons();
    // Presses the button of the visible alert or sheet; answers false when there is none.
    bool answerAlert(int buttonIndex);
    bool answerAlert(const std::string& buttonTitle);

    // A readable dump of the tree: class, tag, frame, text, one view per line.
    std::string dump(View* within = nullptr);

private:
    void visit(View* within, const std::function<bool(View&)>& visitor);

    VirtualClockScope clockScope_;
    std::shared_ptr<Window> window_;
};

} // namespace tendril::platform
