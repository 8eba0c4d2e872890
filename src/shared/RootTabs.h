#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"

namespace tendril {

// What screens ask of the root tab controller, which sits above the subsystems. It is the
// delegate of every tab's navigation controller, so a screen reaches it with
//
//     if (auto* tabs = RootTabs::of(*this)) tabs->selectTab(1);
class RootTabs : public platform::NavigationControllerDelegate {
public:
    // The root tab controller of the stack `screen` is on, or null.
    static RootTabs* of(platform::ViewController& screen) {
        auto* navigation = screen.navigationController();
        return navigation ? dynamic_cast<RootTabs*>(navigation->delegate()) : nullptr;
    }

    // Tabs are numbered 1 to 5; selecting the selected tab does nothing.
    virtual void selectTab(int tab) = 0;
    virtual int selectedTab() const = 0;
    // The navigation stack of tab 1-5 (1 is the home page's).
    virtual platform::NavigationController& naviController(int tab) = 0;
    // Whether the message tab's badge is shown.
    virtual bool isBadgeShown() const = 0;
    // Marks the received blessings as read on a worker thread; the badge goes when the
    // service accepts.
    virtual void updateBlessNewFlag() = 0;
    // The received blessings were marked read by a call of the screen's own: the badge goes.
    virtual void blessingsMarkedRead() = 0;
};

} // namespace tendril
