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
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        if (i + length > text.size()) length = text.size() - i;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

std::size_t spaceOrTabLength(std::string_view text, bool atEnd) {
    // The platform's white-space set: tab, space and the Unicode space separators.
    static constexpr std::string_view spaces[] = {" ",
                                                  "\t",
                                                  "\xC2\xA0",
                                                  "\xE1\x9A\x80",
                                                  "\xE2\x80\x80",
                                                  "\xE2\x80\x81",
                                                  "\xE2\x80\x82",
                                                  "\xE2\x80\x83",
                                                  "\xE2\x80\x84",
                                                  "\xE2\x80\x85",
                                                  "\xE2\x80\x86",
                                                  "\xE2\x80\x87",
                                                  "\xE2\x80\x88",
                                                  "\xE2\x80\x89",
                                                  "\xE2\x80\x8A",
                                                  "\xE2\x80\xAF",
                                                  "\xE2\x81\x9F",
                                                  "\xE3\x80\x80"};
    for (auto space : spaces)
        if (atEnd ? text.ends_with(space) : text.starts_with(space)) return space.size();
    return 0;
}

} // namespace

std::string trimSpacesAndTabs(std::string_view text) {
    while (std::size_t length = spaceOrTabLength(text, false)) text.remove_prefix(length);
    while (std::size_t length = spaceOrTabLength(text, true)) text.remove_suffix(length);
    return std::string(text);
}

std::string birthdayForService(std::string_view title) {
    auto chars = characters(title);
    if (chars.size() < 10) return std::string(title);
    auto join = [&](std::size_t from, std::size_t count) {
        std::string part;
        for (std::size_t i = from; i < from + count; ++i) part += chars[i];
        return part;
    };
    return join(0, 4) + "-" + join(5, 2) + "-" + join(8, 2);
}

std::optional<std::string> checkBabyEntry(std::string_view nickname, std::string_view birthday) {
    if (common::isEmptyString(nickname)) return "宝宝昵称还没填哦";
    if (birthday.empty()) return "宝宝生日还没填哦";
    int length = common::convertToInt(nickname);
    if (length < 2) return "宝宝昵称太短";
    if (length > 16) return "宝宝昵称最多8个汉字";
    return std::nullopt;
}

} // namespace tendril
