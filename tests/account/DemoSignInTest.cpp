/*
 * Drives the sign-in screen against the local service. Each test shows the screen in a new
 * navigation stack, fills in the credentials and taps "登录". It then checks for the tab root and
 * for the login state that the screen stored.
 */
#include "account/screens/LoginViewController.h"
#include "net/LoginState.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LocalService.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tendril {
namespace {

using namespace platform;

// The sign-in screen against the real local service with its demo families.
class DemoSignInTest : public ::testing::Test {
protected:
    // The environment variable is unset in the body, which runs after service_ and app_ are
    // constructed.
    DemoSignInTest() { unsetenv("TENDRIL_OFFLINE"); }

    void signIn(const std::string& userName, const std::string& password) {
        auto login = std::make_shared<LoginViewController>("changeUser");
        screen_.show(std::make_shared<NavigationController>(login));
        screen_.advance(1);
        login->tfUserName().setText(userName);
        login->tfPassword().setText(password);
        ASSERT_TRUE(screen_.tap(*screen_.button("登录")));
        screen_.advance(1);
    }

    // Members initialise in declaration order, so service_ exists before app_ reads its base URL.
    testing::LocalService service_;
    testing::ScreenTestApp app_{service_.base()};
    ScreenTester screen_;
};

TEST_F(DemoSignInTest, ADemoParentReachesTheTabsWithASession) {
    signIn("xiaomei_mama", "tendril123");
    EXPECT_NE(screen_.viewWithClass("RootTabs"), nullptr) << screen_.dump();
    LoginState login;
    EXPECT_TRUE(login.hasSession());
    EXPECT_EQ(login.username(), "xiaomei_mama");
    EXPECT_FALSE(login.babyid().value_or("").empty());
}

TEST_F(DemoSignInTest, AWrongPasswordShowsTheServicesMessageAndNoSession) {
    signIn("xiaomei_mama", "wrong-password");
    EXPECT_EQ(screen_.viewWithClass("RootTabs"), nullptr);
    // A refused password shows whatever message the service sent, and no session is stored.
    EXPECT_FALSE(screen_.alertMessage().empty());
    EXPECT_FALSE(LoginState().hasSession());
    screen_.answerAlert("确定");
}

} // namespace
} // namespace tendril
