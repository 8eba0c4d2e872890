#pragma once

#include "net/JsonValue.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tendril {

// A contact of the user's phone book as the service matched it: the name and number as
// uploaded, the member found for the number (empty texts when none) and its state.
struct MatchedContact {
    std::string name;
    std::string mobile;
    std::string username;
    std::string babyname;
    std::string gender;
    // 0 not a member and not invited, 1 invited, 2 a member the user follows, anything
    // else a member the user does not follow.
    long long status = 0;

    bool operator==(const MatchedContact&) const = default;
};

// The reply's "phonebook" in reply order; a missing or odd list is no contacts.
std::vector<MatchedContact> matchedContactsFromReply(const JsonValue& reply);

// The row's background by its position: "list_one.png" for an only row, "list_first.png",
// "list_last.png", and "list_normal.png" between them.
const char* contactRowBackground(std::size_t row, std::size_t count);

// The number as the row shows it: "138-1234-5678" when it has exactly 11 characters once its
// dashes are removed, otherwise as it was uploaded.
std::string contactNumberText(std::string_view mobile);

// The row's action button by the contact's state. Only "邀请" acts.
struct ContactAction {
    std::string title;
    bool grey = false;
    bool acts = false;
};
ContactAction contactAction(long long status);

} // namespace tendril
