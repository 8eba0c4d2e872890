/*
 * Reads the community friend list out of a service reply and joins the ids of the friends the user
 * ticked into one comma-separated field. Every parsed friend starts unticked, so the caller's
 * vector holds the only selection state.
 */
#include "social/CommunityFriends.h"

namespace tendril {

std::vector<CommunityFriend> communityFriendsFromReply(const JsonValue& reply) {
    std::vector<CommunityFriend> friends;
    const JsonValue& list = reply["friendinfo"];
    if (!list.isArray()) return friends;
    for (const JsonValue& item : list.items()) {
        if (!item.isObject()) continue;
        friends.push_back(
            {item["friendID"].textOr(""), item["friendname"].textOr(""), item["photourl"].textOr(""), false});
    }
    return friends;
}

std::string selectedFriendIds(const std::vector<CommunityFriend>& friends) {
    std::string joined;
    for (const auto& person : friends) {
        if (!person.selected) continue;
        if (!joined.empty()) joined += ',';
        joined += person.friendID;
    }
    return joined;
}

} // namespace tendril
