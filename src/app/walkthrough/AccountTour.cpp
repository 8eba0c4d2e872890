/*
 * Walks the settings tab screen by screen for the walkthrough. Each screen is pushed onto the
 * fifth tab's stack without animation, given time to load, and captured. The helper that returns
 * home clears queued alerts and pops to the root between screens. The tour needs the tab shell to
 * be on screen and the settings menu to be the fifth tab's root, and it stops with a failure
 * otherwise. It ends back on tab 1.
 */
#include "app/walkthrough/AccountTour.h"

#include "account/screens/AboutViewController.h"
#include "account/screens/BindMobileViewController.h"
#include "account/screens/InformationViewController.h"
#include "account/screens/ManageUserViewController.h"
#include "account/screens/VerifyViewController.h"
#include "account/screens/editViewController.h"
#include "account/screens/opinionsViewController.h"
#include "account/screens/setAlbumViewController.h"
#include "app/TendrilViewController.h"
#include "app/walkthrough/Tour.h"
#include "platform/ui/AlertPanel.h"

namespace tendril {

using namespace tendril::platform;

// The settings tab and the account screens behind it, as the demo parent sees them. Nothing
// is changed on the service: forms are shown, not sent, and the sign-out is declined.
void tourAccount(Tour& tour) {
    auto* shell = tour.tabs();
    if (!shell) {
        tour.fail("account tour: the tab shell is not on screen");
        return;
    }
    tour.showTab(5);
    auto& stack = shell->naviController(5);
    auto* menu = dynamic_cast<InformationViewController*>(stack.topViewController());
    if (!menu) {
        tour.fail("account tour: the settings menu is not the fifth tab's root");
        return;
    }
    tour.capture("settings-menu");

    // settle is the wait in seconds after the push. Screens that load more, such as the editor,
    // get longer.
    auto open = [&](std::shared_ptr<ViewController> screen, double settle = 1.0) {
        stack.pushViewController(std::move(screen), false);
        tour.settle(settle);
    };
    auto home = [&] {
        // Queued alerts are cleared before popping, so an alert raised on one screen does not
        // appear in the next capture.
        AlertQueue::shared().clear();
        stack.popToRootViewController(false);
        tour.settle();
    };

    auto editor = std::make_shared<editViewController>();
    open(editor, 2.0);
    tour.capture("baby-profile-editor");
    // The area and date wheels are opened in place on the editor, with no further push.
    editor->toggleAreaPanel();
    tour.capture("baby-profile-area");
    editor->toggleDatePanel();
    tour.capture("baby-profile-birthday");
    home();

    open(std::make_shared<setAlbumViewController>());
    tour.capture("upload-settings");
    home();

    auto family = std::make_shared<ManageUserViewController>();
    open(family, 1.5);
    tour.capture("family-accounts");
    family->openOwnAccount();
    tour.settle(1.5);
    tour.capture("own-account");
    home();

    open(std::make_shared<BindMobileViewController>());
    tour.capture("bind-mobile");
    // The verify screen is pushed over bind-mobile, and a single home() pops both.
    open(std::make_shared<VerifyViewController>("13812345678", "initVerify"));
    tour.capture("verify-mobile");
    home();

    auto feedback = std::make_shared<opinionsViewController>();
    open(feedback, 1.5);
    tour.capture("feedback");
    feedback->feedbackTextField().becomeFirstResponder();
    // Text is inserted only after the field becomes first responder, and resigning afterwards
    // keeps the keyboard out of the next capture.
    feedback->feedbackTextField().insertText("宝宝的照片可以按月份看吗？");
    tour.capture("feedback-typing");
    feedback->feedbackTextField().resignFirstResponder();
    home();

    open(std::make_shared<AboutViewController>());
    tour.capture("about");
    home();

    // The question is left up for the capture, and home() then clears it from the alert queue.
    menu->askToLogOut();
    tour.capture("log-out-question");
    home();
    tour.showTab(1);
}

} // namespace tendril
