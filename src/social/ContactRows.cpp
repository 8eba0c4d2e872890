/*
 * Reads the service's matched phone book from a reply and derives each row's look from a contact:
 * the background from the row's position, the number grouped 3-4-4, and the action button from the
 * status. These are pure functions with no shared state, and ContactCell::show calls them each
 * time it fills a row.
 */
#include "social/ContactRows.h"

#include <algorithm>

namespace tendril {

namespace {

// The text cut into characters (UTF-8 sequences), so a grouping never splits one.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // A piece ends just before each byte that is not a UTF-8 continuation byte (10xxxxxx), and i
    // == size closes the last piece. Empty text gives no pieces, because the loop never runs.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            pieces.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return pieces;
}

} // namespace

std::vector<MatchedContact> matchedContactsFromReply(const JsonValue& reply) {
    std::vector<MatchedContact> contacts;
    const JsonValue& list = reply["phonebook"];
    if (!list.isArray()) return contacts;
    // The reserve also counts the non-object elements, which the loop then skips.
    contacts.reserve(list.size());
    for (const JsonValue& item : list.items()) {
        if (!item.isObject()) continue;
        contacts.push_back({item["name"].textOr(""), item["mobile"].textOr(""), item["username"].textOr(""),
                            item["babyname"].textOr(""), item["gender"].textOr(""),
                            item["status"].intValue()});
    }
    return contacts;
}

const char* contactRowBackground(std::size_t row, std::size_t count) {
    // A count of 0 or 1 takes the single-row image before row 0 could be taken as the first row.
    if (count <= 1) return "list_one.png";
    if (row == 0) return "list_first.png";
    if (row + 1 == count) return "list_last.png";
    return "list_normal.png";
}

std::string contactNumberText(std::string_view mobile) {
    std::string withoutDashes(mobile);
    withoutDashes.erase(std::remove(withoutDashes.begin(), withoutDashes.end(), '-'), withoutDashes.end());
    // The 11-character test counts characters, not bytes: "13812345678" has 11 pieces and gets
    // dashes before pieces 3 and 7, giving "138-1234-5678". "1381234567" has 10 and comes back
    // unchanged, dashes included.
    auto pieces = characters(withoutDashes);
    if (pieces.size() != 11) return std::string(mobile);
    std::string shown;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i == 3 || i == 7) shown += '-';
        shown += pieces[i];
    }
    return shown;
}

ContactAction contactAction(long long status) {
    switch (status) {
    // Only status 0 gives an enabled button. Statuses 1 and 2 are grey and disabled. Any other
    // status reads black but is disabled too.
    case 0: return {"邀请", false, true};
    case 1: return {"已邀请", true, false};
    case 2: return {"已关注", true, false};
    default: return {"＋关注", false, false};
    }
}

} // namespace tendril
