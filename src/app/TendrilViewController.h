#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "shared/RootTabs.h"

#include <array>
#include <memory>
#include <vector>

namespace tendril {

// The root tab controller: five navigation stacks (home, followed feed, photo intake,
// message centre, settings) under a tab bar drawn from pictures. The bar shows only while
// a tab's root screen is on top; the message tab carries a badge with the count of new
// blessings, polled every 60 seconds and cleared by marking them read; at load the picture
// cache is trimmed.
//
// The stacks' views are this controller's subviews, so it forwards the appearance calls:
// its own to the selected stack, and on a tab switch the leaving stack's to disappear and
// the arriving stack's to appear. It is the delegate of all five navigation controllers.
//
// Main thread only; mark-as-read runs its call on a worker and hands the badge back.
class TendrilViewController : public platform::ViewController, public RootTabs {
public:
    static constexpr double pollInterval = 60;
    static constexpr int tabCount = 5;

    TendrilViewController();
    ~TendrilViewController() override;
    const char* className() const override { return "TendrilViewController"; }

    platform::NavigationController& myNaviController() { return *stacks_[0]; }
    platform::NavigationController& attNaviController() { return *stacks_[1]; }
    platform::NavigationController& photoNaviController() { return *stacks_[2]; }
    platform::NavigationController& msgNaviController() { return *stacks_[3]; }
    platform::NavigationController& moreNaviController() { return *stacks_[4]; }
    // Stack of tab `tab` (1-5).
    platform::NavigationController& naviController(int tab) override { return *stacks_.at(tab - 1); }

    // The tab bar (tag 10 + the selected tab) and the badge on it, or null.
    platform::View* tabView() const { return tabView_.get(); }
    platform::ImageView* badgeImageView() const { return badgeImageView_.get(); }
    platform::Button* tabButton(int tab) const { return buttons_.at(tab - 1).get(); }
    const std::vector<std::shared_ptr<platform::ViewController>>& previousNavStack() const {
        return previousNavStack_;
    }

    // The tab buttons' action (touch-up inside); the button's tag is its tab.
    void tabBarSelect(platform::Control& button);
    // One poll of the new-blessing count, updating the badge.
    void getBlessNewCount();
    // Trims the picture cache per the string table's settings; answers the files deleted.
    int cacheOperation();

    // RootTabs
    void selectTab(int tab) override;
    int selectedTab() const override;
    bool isBadgeShown() const override { return badgeImageView_ != nullptr; }
    void updateBlessNewFlag() override;
    void blessingsMarkedRead() override { removeBadge(); }

    // NavigationControllerDelegate
    void willShowViewController(platform::NavigationController& navigation,
                                platform::ViewController& controller, bool animated) override;
    void didShowViewController(platform::NavigationController& navigation,
                               platform::ViewController& controller, bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void buildTabBar();
    void showStack(int tab);
    void showBadge(long long count);
    void removeBadge();
    bool isOnScreen();

    std::array<std::shared_ptr<platform::NavigationController>, tabCount> stacks_;
    std::array<std::shared_ptr<platform::Button>, tabCount> buttons_;
    std::shared_ptr<platform::View> tabView_;
    std::shared_ptr<platform::ImageView> badgeImageView_;
    std::vector<std::shared_ptr<platform::ViewController>> previousNavStack_;
    // Screens this controller told to disappear; their stack may never end the call.
    std::vector<std::weak_ptr<platform::ViewController>> forwardedAway_;
    platform::RunLoop::TimerId pollTimer_ = 0;
    // A mark-as-read call is running on the worker pool.
    bool markingRead_ = false;
};

} // namespace tendril
