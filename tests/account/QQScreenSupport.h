#pragma once

#include "account/screens/LoginByQQViewController.h"
#include "account/screens/LoginViewController.h"
#include "account/screens/QQLoginView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "shared/routes/AccountRoutes.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace tendril::testing {

// The sign-in screen in its stack with the real QQ completion screen registered, for the QQ
// sign-in tests. `serviceBase` is the Tendril service; the QQ platform is the string table's
// QQ_GRAPH_BASE (the local service's stand-in unless a test points it elsewhere).
class QQSignInHarness {
public:
    explicit QQSignInHarness(const std::string& serviceBase) : app_(serviceBase) {
        unsetenv("TENDRIL_OFFLINE");
        app_.screens().add<LoginByQQRoute>([](const LoginByQQRoute& route) {
            return std::make_shared<LoginByQQViewController>(route.openId, route.nickname, route.accessToken,
                                                             route.avatar);
        });
    }
    QQSignInHarness(const QQSignInHarness&) = delete;
    QQSignInHarness& operator=(const QQSignInHarness&) = delete;

    void openLogin() {
        login_ = std::make_shared<LoginViewController>("changeUser");
        navigation_ = std::make_shared<platform::NavigationController>(login_);
        screen_.show(navigation_);
        screen_.advance(1);
    }
    // Takes every screen off the window, modal ones included, for the next sign-in.
    void closeAll() {
        screen_.window().setRootViewController(nullptr);
        auto shown = screen_.window().subviews();
        for (const auto& view : shown) view->removeFromSuperview();
    }
    // Taps the QQ button and waits until the sign-in has got somewhere: the completion
    // screen, an alert, another screen, or the dialog resting on a page.
    void tapQQ(const std::function<bool()>& until = {}) {
        auto* button = screen_.button("QQ登录");
        ASSERT_NE(button, nullptr) << screen_.dump();
        ASSERT_TRUE(screen_.tap(*button));
        waitFor(until ? until : [&] {
            return completion() || screen_.alert() || screen_.viewWithClass("RootTabs") ||
                   screen_.viewWithClass("BabyInfo");
        });
    }
    // Runs the app until `done`: answers arrive from worker threads meanwhile, and the
    // clock moves on for page refreshes, slides and fades.
    void waitFor(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "timed out\n" << screen_.dump();
                return;
            }
            platform::RunLoop::main().runUntil(done, platform::RunLoopMode::Default, 0.02);
            screen_.advance(0.05);
        }
        screen_.advance(1);
    }
    LoginByQQViewController* completion() {
        return dynamic_cast<LoginByQQViewController*>(navigation_->topViewController());
    }
    QQLoginView* dialog() { return dynamic_cast<QQLoginView*>(screen_.viewWithClass("QQLoginView")); }
    // Answers an alert, expecting `message`.
    void expectAlert(const std::string& message, const std::string& title = "") {
        EXPECT_EQ(screen_.alertMessage(), message);
        EXPECT_EQ(screen_.alertTitle(), title);
        EXPECT_TRUE(screen_.answerAlert("确定"));
        screen_.advance(0.5);
    }

    platform::ScreenTester& screen() { return screen_; }
    LoginViewController& login() { return *login_; }

private:
    platform::BundleScope bundle_;
    ScreenTestApp app_;
    platform::ScreenTester screen_;
    std::shared_ptr<LoginViewController> login_;
    std::shared_ptr<platform::NavigationController> navigation_;
};

} // namespace tendril::testing
