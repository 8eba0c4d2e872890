// The QQ sign-in: its authorisation dialog and the screen that completes a first sign-in.
// Neither is allowed to sign anybody in, so the tour ends as the demo parent it began as.
#include "app/walkthrough/QqTour.h"
#include "account/screens/LoginByQQViewController.h"
#include "account/screens/LoginViewController.h"
#include "account/screens/QQLoginView.h"
#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "app/walkthrough/Tour.h"
#include "platform/ui/NavigationController.h"
#include "shared/NaviTitle.h"
#include "shared/routes/AccountRoutes.h"

namespace tendril {

using namespace tendril::platform;

namespace {

QQLoginView* findDialog(Window& window) {
    for (const auto& view : window.subviews())
        if (auto* dialog = dynamic_cast<QQLoginView*>(view.get())) return dialog;
    return nullptr;
}

// Taps the QQ button and photographs the dialog on the stand-in's page. The page would go
// on to authorise by itself; the tour stops it there and closes the dialog, a cancel.
void tourDialog(Tour& tour, LoginViewController& login) {
    Window& window = tour.app().window();
    login.loginWithQQ();
    QQLoginView* dialog = nullptr;
    for (int wait = 0; wait < 50; ++wait) {
        tour.settle(0.1);
        dialog = findDialog(window);
        if (dialog && dialog->titleLabel().text() != "QQ登录") break;
    }
    if (!dialog || dialog->titleLabel().text() == "QQ登录") {
        tour.fail("the QQ dialog did not show the authorise page");
        if (dialog) dialog->closeButton().sendActions(ControlEvent::TouchUpInside);
        return;
    }
    dialog->webView().stopLoading();
    tour.capture("qq-dialog", 0.3);
    dialog->closeButton().sendActions(ControlEvent::TouchUpInside);
    tour.settle(0.5);
}

// The completion screen as a first QQ sign-in opens it, then with a taken name and its
// suggestions, then on the binding tab.
void tourCompletion(Tour& tour, NavigationController& stack) {
    auto screen = tour.app().screens().make(LoginByQQRoute{"WALKTHROUGH", "QQ宝妈", "", ""});
    auto* completion = dynamic_cast<LoginByQQViewController*>(screen.get());
    if (!completion) {
        tour.fail("no QQ completion screen is registered");
        return;
    }
    stack.pushViewController(screen, false);
    tour.capture("qq-completion");
    completion->tfUserName().setText("xiaomei_mama");
    completion->checkUserName(false);
    tour.capture("qq-completion-suggestions");
    completion->selectRegistOrBind(LoginByQQViewController::bindTag);
    completion->tfBindUserName().resignFirstResponder();
    tour.capture("qq-completion-bind");
}

} // namespace

void tourQq(Tour& tour) {
    auto* tabs = tour.tabs();
    if (!tabs) {
        tour.fail("the tab shell is not on screen");
        return;
    }
    // A sign-in stack of its own over the tabs, as after changing account.
    auto login = std::make_shared<LoginViewController>("changeUser");
    auto stack = std::make_shared<NavigationController>(login, &MyUINavigationBar::make);
    tabs->presentModalViewController(stack, false);
    tour.settle(0.5);
    tourDialog(tour, *login);
    tourCompletion(tour, *stack);
    tabs->dismissModalViewController(false);
    tour.settle(0.5);
}

} // namespace tendril
