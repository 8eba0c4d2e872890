/*
 * Builds follow-list and fan-list rows from reply items and supports the fan list's follow-state
 * query. joinedUserids gathers the ids of newly added rows, markFollowed sets attenflg on the rows
 * the answer names, and followButtonLook reads the button from the list kind and attenflg.
 */
#include "social/FollowEntries.h"

namespace tendril {

FollowEntry followEntryFromItem(const JsonValue& item) {
    FollowEntry entry;
    entry.userid = item["userid"].textOr("");
    entry.username = item["username"].textOr("");
    entry.babyname = item["babyname"].textOr("");
    entry.gender = item["gender"].textOr("");
    entry.avatar = item["avatar"].textOr("");
    return entry;
}

// `first` lets a caller ask only about rows appended by the latest page. A `first` at or past the
// end gives "".
std::string joinedUserids(const std::vector<FollowEntry>& entries, std::size_t first) {
    std::string joined;
    for (std::size_t i = first; i < entries.size(); ++i) {
        if (!joined.empty()) joined += ',';
        joined += entries[i].userid;
    }
    return joined;
}

void markFollowed(std::vector<FollowEntry>& entries, std::string_view followedIds) {
    while (!followedIds.empty()) {
        auto comma = followedIds.find(',');
        std::string_view id = followedIds.substr(0, comma);
        // At npos the whole rest is consumed, otherwise everything through the comma is: "7,,9"
        // yields "7", "" and "9", and the empty id is skipped below.
        followedIds.remove_prefix(comma == std::string_view::npos ? followedIds.size() : comma + 1);
        if (id.empty()) continue;
        for (auto& entry : entries) {
            if (entry.userid == id) {
                entry.attenflg = std::string("1"); // GCC 12 -O3: false -Wrestrict for a literal
                // The break means an id listed twice in `entries` marks only its first row. The
                // later ones stay "0".
                break;
            }
        }
    }
}

FollowButtonLook followButtonLook(bool fanList, const FollowEntry& entry) {
    // Only a fan-list row whose attenflg is exactly "0" offers follow. Follow-list rows always
    // offer unfollow.
    if (fanList && entry.attenflg == "0") return {"关注", true};
    return {"取消关注", false};
}

} // namespace tendril
