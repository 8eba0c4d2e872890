// The social screens on the home tab's stack: the follow and fan lists, another family's
// page with a public and with a private album, the community friends, the invitation screen
// and the matched contacts of the demo parent's phone book.
// Nothing is followed or sent.
#include "app/walkthrough/SocialTour.h"
#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "app/walkthrough/Tour.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/ui/NavigationController.h"
#include "shared/OpenScreen.h"
#include "shared/routes/SocialRoutes.h"
#include "social/screens/FansViewController.h"

#include <string>

namespace tendril {

using namespace tendril::platform;

namespace {

// Lets the pictures' loads finish, then the frame settle.
void settlePictures(Tour& tour) {
    for (int round = 0; round < 3; ++round) {
        WorkerPool::shared().waitIdle();
        tour.settle(0.3);
    }
}

// Pushes the screen of `route` onto the stack and photographs it as `name`.
template <class Route>
bool open(Tour& tour, NavigationController& stack, const Route& route, const char* name) {
    auto screen = tour.app().screens().make(route);
    if (!screen) {
        tour.fail(std::string("no screen is registered for ") + name);
        return false;
    }
    stack.pushViewController(screen, false);
    settlePictures(tour);
    tour.capture(name);
    return true;
}

// Opens another family's page from a row of the list shown, when the list holds `username`.
void openFamilyPage(Tour& tour, NavigationController& stack, const FansViewController& fans,
                    const std::string& username, const char* name) {
    for (const FollowEntry& entry : fans.listData()) {
        if (entry.username != username) continue;
        open(tour, stack, FriendInfoRoute{entry.userid, entry.username}, name);
        stack.popViewController(false);
        tour.settle();
        return;
    }
    tour.fail(username + " is not in the list");
}

bool waitForList(Tour& tour, FansViewController& fans) {
    for (int wait = 0; wait < 100 && fans.isLoading(); ++wait) tour.settle(0.1);
    settlePictures(tour);
    return !fans.isLoading();
}

} // namespace

void tourSocial(Tour& tour) {
    tour.showTab(1);
    auto* shell = tour.tabs();
    if (!shell) return;
    NavigationController& stack = shell->naviController(1);

    auto screen = tour.app().screens().make(FansRoute{FansViewController::followList});
    auto* fans = dynamic_cast<FansViewController*>(screen.get());
    if (!fans) {
        tour.fail("no follow list is registered");
        return;
    }
    stack.pushViewController(screen, false);
    if (!waitForList(tour, *fans)) tour.fail("the follow list did not load");
    tour.capture("follow-list");
    openFamilyPage(tour, stack, *fans, "lele_baba", "friend-page");
    fans->showList(FansViewController::fanList);
    if (!waitForList(tour, *fans)) tour.fail("the fan list did not load");
    tour.capture("fan-list");
    openFamilyPage(tour, stack, *fans, "tiantian_mama", "friend-page-private");
    open(tour, stack, FriendsRoute{}, "community-friends");
    open(tour, stack, InviteRoute{}, "invite");
    open(tour, stack, ContactsRoute{}, "contacts");
    stack.popToRootViewController(false);
    tour.settle();
}

} // namespace tendril
