#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tendril::platform {

// A stack of screens under a navigation bar. Pushing slides the new screen in from the
// right in 0.35 s (on the run loop clock), popping slides it out; the screens below keep
// their state. Both screens stay drawn until the slide ends, even when one removes its own
// view meanwhile. The stack holds its controllers; the delegate is not owned.
//
// Screens' views live in the content view, the area below the bar (all of the stack's view
// while the bar is hidden), so a screen's frame is relative to that area, as on the phone:
// a screen resting at (0, 0) sits just below the bar, and one that sets its frame to
// (0, -30) moves 30 points up.
//
// While the navigation controller's own view is in a window, a change of the top screen
// tells the delegate (willShow), the leaving screen (will/didDisappear), the arriving
// screen (will/didAppear) and the delegate again (didShow), in that order.
class NavigationController : public ViewController {
public:
    static constexpr double slideDuration = 0.35;
    using BarFactory = std::function<std::shared_ptr<NavigationBar>()>;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr, BarFactory makeBar = {});
    ~NavigationController() override;
    const char* className() const override { return "NavigationController"; }

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller,
                                                                     bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    ViewController* visibleViewController() const;

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);

    NavigationControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }

    // The frame a screen's view rests at: all of the content view, in its coordinates.
    Rect contentFrame();
    // The view that holds the screens, below the bar.
    View& contentView();

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void loadView() override;

private:
    void adopt(const std::shared_ptr<ViewController>& controller);
    void release(const std::shared_ptr<ViewController>& controller);
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool animated,
                    bool forward);
    void finishTransition();
    void updateBar();
    bool isOnScreen();
    // Where the content view lies in the stack's view.
    Rect contentArea();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> content_;
    BarFactory makeBar_;
    NavigationControllerDelegate* delegate_ = nullptr;
    std::function<void()> pendingFinish_;
    std::uint64_t transitionId_ = 0;
    bool barHidden_ = false;
};

} // namespace tendril::platform
