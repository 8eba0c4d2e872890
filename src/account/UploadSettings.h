#pragma once

#include <array>
#include <optional>
#include <string>

namespace tendril {

// The rows of the upload-quality list, top to bottom, with the quality code each sends.
struct QualityChoice {
    const char* title;
    const char* hint;
    const char* code;
};
inline constexpr std::array<QualityChoice, 4> qualityChoices{{
    {"自动", "（自动识别网络选择）", "0"},
    {"高清", "（建议wifi使用）", "3"},
    {"中等", "（建议3G使用）", "2"},
    {"普通", "（建议2G使用）", "1"},
}};

// The row of a stored quality code; any other value (none included) counts as automatic.
std::size_t qualityRow(const std::optional<std::string>& code);

// The album switch reads "public": it is on exactly when "albumEncryption" is "false", and
// turning it on sends "encrypt" "false".
bool albumSwitchOn(const std::optional<std::string>& albumEncryption);
inline const char* encryptValueFor(bool switchOn) { return switchOn ? "false" : "true"; }

} // namespace tendril
