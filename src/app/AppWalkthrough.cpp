#include "app/AppWalkthrough.h"

#include "account/screens/LoginViewController.h"
#include "app/TendrilAppDelegate.h"
#include "app/walkthrough/AccountTour.h"
#include "app/walkthrough/BrowseTour.h"
#include "app/walkthrough/ContactSheet.h"
#include "app/walkthrough/DetailTour.h"
#include "app/walkthrough/MessagesTour.h"
#include "app/walkthrough/QqTour.h"
#include "app/walkthrough/SocialTour.h"
#include "app/walkthrough/Tour.h"
#include "app/walkthrough/UploadTour.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/shell/Walkthrough.h"
#include "platform/ui/ScrollView.h"
#include "shared/routes/CalendarRoutes.h"

#include <cstdio>

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr const char* demoUser = "xiaomei_mama";
constexpr const char* demoPassword = "tendril123";

// The way in: the guide of a first launch, sign-in, registration, the baby-profile entry,
// then a sign-in as the demo parent. Answers whether the tab shell is on screen.
bool tourWayIn(Tour& tour) {
    auto& app = tour.app();
    // The guide shows on a fresh home; its last page closes it with a tap.
    if (auto* guide = dynamic_cast<ScrollView*>(app.window().viewWithTag(101))) {
        tour.capture("guide");
        guide->setContentOffset({guide->contentSize().width - guide->bounds().width(), 0});
        tour.capture("guide-last-page");
        tour.tap({160, 240});
    }
    tour.capture("login");

    auto& navigation = app.naviController();
    auto* login = dynamic_cast<LoginViewController*>(navigation.topViewController());
    if (!login) {
        tour.fail("the sign-in screen is not on top");
        return false;
    }
    login->goRegister();
    tour.capture("register");
    navigation.popViewController(false);
    navigation.pushViewController(app.screens().make(BabyInfoRoute{}), false);
    tour.capture("baby-profile-entry");
    navigation.popViewController(false);
    tour.settle(0.5);

    login->tfUserName().setText(demoUser);
    login->tfPassword().setText(demoPassword);
    login->login();
    tour.settle(1.5);
    tour.capture("tabs-after-sign-in");
    return tour.tabs() != nullptr;
}

} // namespace

int runWalkthrough(TendrilAppDelegate& app, const std::filesystem::path& folder) {
    Walkthrough walkthrough(folder, app.windowShared());
    Tour tour(app, walkthrough);
    if (tourWayIn(tour)) {
        // Each subsystem's tour photographs its screens from the tab shell and returns to it.
        tourQq(tour);
        tourBrowse(tour);
        tourUpload(tour);
        tourDetail(tour);
        tourAccount(tour);
        tourSocial(tour);
        tourMessages(tour);
    } else {
        tour.fail("not signed in as the demo parent (is the local service running?); the tabs' screens are "
                  "not photographed");
    }
    // The contact sheet is written even after a failed tour, so what was captured can be looked at.
    auto sheet = writeContactSheet(folder, contactSheetEntries(walkthrough.captured()),
                                   DateFormatter("yyyy-MM-dd HH:mm").format(Date::now()));
    if (!sheet) tour.fail(sheet.error().message);
    std::printf("walkthrough: %zu screenshots in %s, contact sheet %s\n", walkthrough.captured().size(),
                folder.c_str(), (folder / "index.html").c_str());
    return tour.failures() == 0 ? 0 : 1;
}

} // namespace tendril
