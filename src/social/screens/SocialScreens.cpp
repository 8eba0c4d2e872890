/*
 * Maps each social route type to a factory that builds its screen when the route is opened, so
 * registerSocialScreens must run on the registry before any of these routes is pushed.
 */
#include "social/screens/SocialScreens.h"

#include "shared/routes/SocialRoutes.h"
#include "social/screens/ContactsViewController.h"
#include "social/screens/FansViewController.h"
#include "social/screens/FriendInfoController.h"
#include "social/screens/FriendsViewController.h"
#include "social/screens/inviteViewController.h"

namespace tendril {

void registerSocialScreens(ScreenRegistry& registry) {
    // Only the fans and friend-info screens read their route; the other three factories ignore its
    // fields.
    registry.add<FansRoute>(
        [](const FansRoute& route) { return std::make_shared<FansViewController>(route.showFlg); });
    registry.add<FriendInfoRoute>(
        [](const FriendInfoRoute& route) { return std::make_shared<FriendInfoController>(route); });
    registry.add<InviteRoute>([](const InviteRoute&) { return std::make_shared<inviteViewController>(); });
    registry.add<ContactsRoute>(
        [](const ContactsRoute&) { return std::make_shared<ContactsViewController>(); });
    registry.add<FriendsRoute>([](const FriendsRoute&) { return std::make_shared<FriendsViewController>(); });
}

} // namespace tendril
