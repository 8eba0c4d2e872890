#pragma once

#include <string>

namespace tendril {

// Another user's home page.
struct FriendInfoRoute {
    std::string friendUserid;
    std::string username;
};

// The follow and fan lists: `showFlg` 0 the follow list, 1 the fan list.
struct FansRoute {
    int showFlg = 0;
};

// The invitation screen, the matched phone contacts, the community friends.
struct InviteRoute {};
struct ContactsRoute {};
struct FriendsRoute {};

} // namespace tendril
