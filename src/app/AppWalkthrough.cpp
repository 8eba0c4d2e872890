#include "app/AppWalkthrough.h"

#include "account/screens/LoginViewController.h"
#include "app/TendrilAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/shell/Walkthrough.h"
#include "platform/ui/ScrollView.h"
#include "shared/routes/CalendarRoutes.h"

#include <cstdio>

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr const char* demoUser = "xiaomei_mama";
constexpr const char* demoPassword = "tendril123";

} // namespace

int runWalkthrough(TendrilAppDelegate& app, const std::filesystem::path& folder) {
    Walkthrough walkthrough(folder, app.windowShared());
    int failures = 0;
    auto capture = [&](const std::string& name) {
        walkthrough.settle(0.8);
        auto written = walkthrough.capture(name);
        if (!written) {
            logError("walkthrough: ", written.error().message);
            ++failures;
        }
    };

    // The guide shows on a fresh home; its last page closes it with a tap.
    if (auto* guide = dynamic_cast<ScrollView*>(app.window().viewWithTag(101))) {
        capture("guide");
        guide->setContentOffset({guide->contentSize().width - guide->bounds().width(), 0});
        capture("guide-last-page");
        walkthrough.tap({160, 240});
    }
    capture("login");

    auto& navigation = app.naviController();
    auto* login = dynamic_cast<LoginViewController*>(navigation.topViewController());
    if (login) {
        login->goRegister();
        capture("register");
        navigation.popViewController(false);
        navigation.pushViewController(app.screens().make(BabyInfoRoute{}), false);
        capture("baby-profile-entry");
        navigation.popViewController(false);
        walkthrough.settle(0.5);

        login->tfUserName().setText(demoUser);
        login->tfPassword().setText(demoPassword);
        login->login();
        walkthrough.settle(1.5);
        capture("tabs-after-sign-in");
    }
    std::printf("walkthrough: %zu screenshots in %s\n", walkthrough.captured().size(), folder.c_str());
    return failures == 0 ? 0 : 1;
}

} // namespace tendril
