#pragma once

#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace tendril::platform {

class GestureRecognizer;
class ViewController;

// The root of a view tree and the place touches enter. Subviews added to the window lie
// over everything else in it (the busy indicator, guides, full-screen viewers).
//
// The window tracks the first responder and brings the keyboard up while a text input
// holds it. It lays out views marked with setNeedsLayout on the next turn of the main run
// loop. Main thread only.
class Window : public View {
public:
    explicit Window(Rect frame = {0, 0, 320, 480});
    ~Window() override;

    const char* className() const override { return "Window"; }

    // The root screen's appearance calls wait for this: will-appear comes at once, did-appear
    // on the next turn of the main run loop (as the phone calls it after the first frame).
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();

    // The area below the status bar (all of the window while the bar is hidden), where the
    // root and presented screens sit; the status bar is drawn above them.
    Rect applicationFrame() const;

    // The controller whose view fills the application frame (below the window's other
    // subviews). On the key window its appearance calls run at once; otherwise they wait
    // for makeKeyAndVisible.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);
    ViewController* rootViewController() const { return rootViewController_.get(); }
    std::shared_ptr<ViewController> rootViewControllerShared() const { return rootViewController_; }

    View* firstResponder() const { return firstResponder_.lock().get(); }
    bool makeFirstResponder(View* view);
    // Takes the first responder away without asking it (it is leaving the window).
    void dropFirstResponder();
    Keyboard& keyboard() { return *keyboard_; }

    void scheduleLayout();

    // Touch input in window coordinates; one finger at a time.
    void touchBegan(Point location);
    void touchMoved(Point location);
    void touchEnded(Point location);
    void touchCancelled();
    bool isTouching() const { return touch_.has_value(); }
    // Called by a gesture recognizer that took over the current touch.
    void cancelTouchesInView();
    // Empties the window without calling out to any screen or delegate (tests end this way,
    // after their delegates have gone).
    void tearDown();

private:
    struct ActiveTouch {
        Touch touch;
        std::shared_ptr<View> view;
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
        bool viewCancelled = false;
    };
    void deliver(TouchPhase phase, Point location);

    std::shared_ptr<ViewController> rootViewController_;
    std::weak_ptr<View> firstResponder_;
    std::unique_ptr<Keyboard> keyboard_;
    std::optional<ActiveTouch> touch_;
    bool layoutScheduled_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tendril::platform
