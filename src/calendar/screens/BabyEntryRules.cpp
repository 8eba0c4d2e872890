/*
 * Checks a baby's nickname and birthday before they are sent, and rewrites a birthday title into
 * the service's dashed date. Both read text by UTF-8 character, not by byte.
 */
#include "calendar/screens/BabyEntryRules.h"

#include "net/CommonText.h"

#include <vector>

namespace tendril {

namespace {

// Splits UTF-8 text into its characters (each a slice of the text).
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // A continuation byte or an invalid lead byte counts as a one-byte character, so the walk
        // always moves forward.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        // A sequence cut off at the end of the text is clipped, so no slice reads past it.
        if (i + length > text.size()) length = text.size() - i;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

std::string birthdayForService(std::string_view title) {
    auto chars = characters(title);
    // Counting characters rather than bytes lets multi-byte separators occupy one position. An
    // 11-character title such as year digits, separator, month, separator, day, suffix gives
    // "2012-05-03", and anything after the tenth character is dropped.
    if (chars.size() < 10) return std::string(title);
    auto join = [&](std::size_t from, std::size_t count) {
        std::string part;
        for (std::size_t i = from; i < from + count; ++i) part += chars[i];
        return part;
    };
    return join(0, 4) + "-" + join(5, 2) + "-" + join(8, 2);
}

std::optional<std::string> checkBabyEntry(std::string_view nickname, std::string_view birthday) {
    // The checks run in a fixed order, so only the first problem found is reported. The count from
    // `convertToInt` must lie between 2 and 16 inclusive; nullopt means the entry passes.
    if (common::isEmptyString(nickname)) return "宝宝昵称还没填哦";
    if (birthday.empty()) return "宝宝生日还没填哦";
    int length = common::convertToInt(nickname);
    if (length < 2) return "宝宝昵称太短";
    if (length > 16) return "宝宝昵称最多8个汉字";
    return std::nullopt;
}

} // namespace tendril
