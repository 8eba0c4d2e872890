#pragma once

#include "net/JsonValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace tendril {

// One row of the follow list or the fan list, as the service listed it. `attenflg` is "1"
// when the signed-in user follows this account; every entry starts with "0".
struct FollowEntry {
    std::string userid;
    std::string username;
    std::string babyname;
    std::string gender;
    std::string avatar;
    std::string attenflg = "0";

    bool operator==(const FollowEntry&) const = default;
};

// An element of the list reply's "searchresult"; keys it lacks (or holds as null) give "".
FollowEntry followEntryFromItem(const JsonValue& item);

// The ids of `entries` from `first` on, joined with "," in list order: what the fan list
// asks the follow-state query about.
std::string joinedUserids(const std::vector<FollowEntry>& entries, std::size_t first = 0);

// Marks as followed ("1") the first entry of each id in the query's comma-joined answer,
// searching from the start of the list. An empty answer marks nothing.
void markFollowed(std::vector<FollowEntry>& entries, std::string_view followedIds);

// How a row's follow button reads: in the fan list an account not yet followed offers
// "关注" (dark grey, with the "+.png" icon); every other row offers "取消关注" (grey).
struct FollowButtonLook {
    std::string title;
    bool offersFollow = false;
};
FollowButtonLook followButtonLook(bool fanList, const FollowEntry& entry);

} // namespace tendril
