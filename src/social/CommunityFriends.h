#pragma once

#include "net/JsonValue.h"

#include <string>
#include <vector>

namespace tendril {

// A friend of the user in the maker's web community, with the tick the user gives it.
struct CommunityFriend {
    std::string friendID;
    std::string friendname;
    std::string photourl;
    bool selected = false;

    bool operator==(const CommunityFriend&) const = default;
};

// The reply's "friendinfo"; anything that is not an array is no friends, and elements that
// are not objects are skipped.
std::vector<CommunityFriend> communityFriendsFromReply(const JsonValue& reply);

// The ticked friends' ids joined with "," in list order ("" when none is ticked).
std::string selectedFriendIds(const std::vector<CommunityFriend>& friends);

} // namespace tendril
