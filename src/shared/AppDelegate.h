#pragma once

#include "shared/ScreenRegistry.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace tendril {

class StoreStack;

// What every screen reaches through the application delegate: the tab bar it may hide,
// the home page's reload flag, the local store, and the registry of screens, which the
// application fills so that no screen library links another subsystem's screens
// (shared/OpenScreen.h opens a registered screen).
//
// The application installs its delegate for the length of the run with `SharedScope`;
// tests install one of their own the same way.
class AppDelegate {
public:
    virtual ~AppDelegate() = default;

    // The running application's delegate, or null before launch.
    static AppDelegate* shared();

    class SharedScope {
    public:
        explicit SharedScope(AppDelegate& delegate);
        ~SharedScope();
        SharedScope(const SharedScope&) = delete;
        SharedScope& operator=(const SharedScope&) = delete;

    private:
        AppDelegate* previous_;
    };

    // The custom tab bar of the root tab controller, stored here so any screen can hide it.
    platform::View* tabBarView() const { return tabBarView_.get(); }
    void setTabBarView(std::shared_ptr<platform::View> view) { tabBarView_ = std::move(view); }
    // Hides the stored tab bar when `shown` is false and shows it when true.
    void showTabbar(bool shown) {
        if (tabBarView_) tabBarView_->setHidden(!shown);
    }

    // "YES" when the home page must reload on its next appearance.
    const std::string& isMyRefresh() const { return isMyRefresh_; }
    void setIsMyRefresh(std::string value) { isMyRefresh_ = std::move(value); }

    virtual StoreStack& storeStack() = 0;

    // After a sign-out to change account: leaves the signed-out account's screens for a
    // sign-in that waits for the user (LoginRoute "changeUser"). Here the sign-in is pushed
    // onto `from`'s stack with animation; the application instead returns the window to its
    // own sign-in stack and drops the tab shell with everything it shows, so a sign-in never
    // presents a second shell over the first.
    virtual void returnToSignIn(platform::ViewController& from);

    ScreenRegistry& screens() { return screens_; }
    const ScreenRegistry& screens() const { return screens_; }

private:
    ScreenRegistry screens_;
    std::shared_ptr<platform::View> tabBarView_;
    std::string isMyRefresh_ = "NO";
};

} // namespace tendril
