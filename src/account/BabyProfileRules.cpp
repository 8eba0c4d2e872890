/*
 * Parses, formats and checks the baby profile's measurements, nickname and birthday. Birthdays and
 * province keys are cut by character position through splitCharacters, so multi-byte characters
 * stay whole.
 */
#include "account/BabyProfileRules.h"

#include "account/Characters.h"
#include "net/CommonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tendril {

namespace {

std::optional<double> numberValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    // from_chars must consume the whole text and accepts no leading spaces or '+', so '3.5kg' and
    // ' 3.5' fail; 'inf' and 'nan' parse but are then rejected as not finite.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatTwoDecimals(double value) {
    char buffer[64];
    // Rounds to two decimals: 3.456 gives '3.46'.
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Characters [from, to) of `characters`, joined.
std::string characterRange(const std::vector<std::string_view>& characters, std::size_t from,
                           std::size_t to) {
    std::string part;
    // Stops at the end of the text, so a short input gives a shorter or empty part instead of
    // reading past it.
    for (std::size_t i = from; i < to && i < characters.size(); ++i) part += characters[i];
    return part;
}

} // namespace

bool isNumber(std::string_view text) { return numberValue(text).has_value(); }

std::optional<std::string> shownMeasurement(std::string_view value, std::string_view unit) {
    auto number = numberValue(value);
    if (!number) return std::nullopt;
    return formatTwoDecimals(*number) + " " + std::string(unit);
}

std::string withoutUnit(std::string_view text, std::string_view unit) {
    std::string suffix(" ");
    suffix += unit;
    if (text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix)
        text.remove_suffix(suffix.size());
    return std::string(text);
}

std::string twoDecimals(std::string_view number) {
    auto value = numberValue(number);
    return value ? formatTwoDecimals(*value) : std::string(number);
}

std::optional<std::string> checkBabyProfile(std::string_view nickname, std::string_view weight,
                                            std::string_view height) {
    // The length is whatever common::convertToInt measures. The checks run in this order, and the
    // first one that fails returns its alert text.
    int nicknameLength = common::convertToInt(nickname);
    if (nicknameLength < 2) return "宝宝昵称太短";
    if (nicknameLength > 16) return "宝宝昵称最多8个汉字";
    if (weight.empty()) return "出身体重还没填哦";
    if (!isNumber(weight)) return "体重请输入数字";
    if (height.empty()) return "出身身高还没填哦";
    if (!isNumber(height)) return "身高请输入数字";
    return std::nullopt;
}

std::optional<std::string> birthdayTitle(std::string_view birthday) {
    auto characters = splitCharacters(birthday);
    if (characters.size() < 10) return std::nullopt;
    // Characters 4 and 7, the separators, are skipped: 'YYYY-MM-DD' gives 'YYYY年MM月DD日'.
    return characterRange(characters, 0, 4) + "年" + characterRange(characters, 5, 7) + "月" +
           characterRange(characters, 8, 10) + "日";
}

std::string profileBirthdayForService(std::string_view title) {
    auto characters = splitCharacters(title);
    if (characters.size() < 10) return std::string(title);
    // Reverses birthdayTitle: the title's characters 4 and 7 are the year and month marks, so
    // 'YYYY年MM月DD日' becomes 'YYYY-MM-DD'.
    return characterRange(characters, 0, 4) + "-" + characterRange(characters, 5, 7) + "-" +
           characterRange(characters, 8, 10);
}

std::string provinceName(std::string_view key) {
    auto characters = splitCharacters(key);
    // A key of fewer than two characters yields an empty name.
    return characterRange(characters, 2, characters.size());
}

} // namespace tendril
