#include "social/FollowEntries.h"

namespace tendril {

namespace {

const std::string followedFlag = "1";

} // namespace

FollowEntry followEntryFromItem(const JsonValue& item) {
    FollowEntry entry;
    entry.userid = item["userid"].textOr("");
    entry.username = item["username"].textOr("");
    entry.babyname = item["babyname"].textOr("");
    entry.gender = item["gender"].textOr("");
    entry.avatar = item["avatar"].textOr("");
    return entry;
}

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
        followedIds.remove_prefix(comma == std::string_view::npos ? followedIds.size() : comma + 1);
        if (id.empty()) continue;
        for (auto& entry : entries) {
            if (entry.userid == id) {
                // Assigned from a text, not a literal: GCC 12's -Wrestrict false alarm at -O3.
                entry.attenflg = followedFlag;
                break;
            }
        }
    }
}

FollowButtonLook followButtonLook(bool fanList, const FollowEntry& entry) {
    if (fanList && entry.attenflg == "0") return {"关注", true};
    return {"取消关注", false};
}

} // namespace tendril
