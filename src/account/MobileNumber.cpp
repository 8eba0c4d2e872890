/*
 * Formats, cleans and labels mobile numbers, counting characters through splitCharacters so
 * multi-byte text is never split.
 */
#include "account/MobileNumber.h"

#include "account/Characters.h"
#include "net/CommonText.h"

#include <algorithm>

namespace tendril {

std::optional<std::string> groupedMobile(std::string_view number) {
    std::vector<std::string_view> characters = splitCharacters(number);
    // Example: '13812345678' gives '138-1234-5678'; a 12-character number puts its extra character
    // in the last group.
    if (characters.size() < 11) return std::nullopt;
    auto join = [&](std::size_t from, std::size_t to) {
        std::string part;
        for (std::size_t i = from; i < to; ++i) part += characters[i];
        return part;
    };
    return join(0, 3) + "-" + join(3, 7) + "-" + join(7, characters.size());
}

std::string displayMobile(std::string_view number) {
    return groupedMobile(number).value_or(std::string(number));
}

std::string withoutDashes(std::string_view text) {
    std::string cleaned(text);
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '-'), cleaned.end());
    return cleaned;
}

std::string cleanMobile(std::string_view typed) {
    // Trims before removing dashes, so only spaces and tabs at the ends go; inner spaces stay.
    return withoutDashes(common::trimmed(typed, common::TrimSet::SpacesAndTabs));
}

std::string bindingStatusText(int status) {
    switch (status) {
    case 1: return "未验证";
    case 2: return "已绑定";
    default: return "未绑定";
    }
}

} // namespace tendril
