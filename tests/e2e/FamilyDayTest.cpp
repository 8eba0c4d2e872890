#include "e2e/AppProcess.h"
#include "support/LocalService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tendril::testing {
namespace {

// Asserts a command succeeded; when it did not, shows the app's explanation and its screen.
#define DO(app, command)                                                                                     \
    do {                                                                                                     \
        auto answer_ = (app).send(command);                                                                  \
        ASSERT_TRUE(answer_.ok) << (command) << ": " << answer_.error << "\n" << (app).screenText();         \
    } while (false)

class FamilyDayTest : public ::testing::Test {
protected:
    std::unique_ptr<AppProcess> launch(const std::string& member, bool offline = false) {
        return std::make_unique<AppProcess>(homes_.path() / member, service_.base(), offline);
    }

    // A first launch: page through the guide, close it on its last page, sign in.
    void firstSignIn(AppProcess& app, const std::string& userName) {
        DO(app, "advance 1");
        for (int page = 0; page < 4; ++page) DO(app, "drag -320 0");
        DO(app, "tap-at 160 240");
        DO(app, "advance 1");
        DO(app, "tap 用户名");
        DO(app, "type " + userName);
        DO(app, "tap 密码");
        DO(app, "type tendril123");
        DO(app, "tap-at 310 100"); // the page beside the title: the keyboard goes away
        DO(app, "tap 登录");
        DO(app, "advance 2");
    }

    LocalService service_;
    TempFolder homes_;
};

TEST_F(FamilyDayTest, TwoParentsSignInSideBySideAndComeBackOffline) {
    auto mother = launch("mother");
    auto father = launch("other-family");
    firstSignIn(*mother, "xiaomei_mama");
    firstSignIn(*father, "doudou_mama");
    for (auto* app : {mother.get(), father.get()}) {
        DO(*app, "tab 5");
        DO(*app, "see 更多");
        DO(*app, "tab 1");
    }
    mother->quit();
    father->quit();

    // Without network a returning member goes straight to the tabs on what is stored.
    auto offline = launch("mother", true);
    DO(*offline, "advance 2");
    DO(*offline, "tab 1");
    offline->quit();
}

} // namespace
} // namespace tendril::testing
