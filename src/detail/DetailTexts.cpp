/*
 * Turns the service's text counts and typed blessings into what the detail page shows: button
 * looks, labels, the age badge's span and send checks, with no state kept between calls.
 */
#include "detail/DetailTexts.h"

#include "net/CommonText.h"

#include <charconv>

namespace tendril::detailtexts {

// The whole text must parse as a decimal int, so "", "12a", " 5", "+5" and out-of-range values
// give 0, while "-3" gives -3.
int countOf(std::string_view count) {
    int value = 0;
    auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    if (error != std::errc() || end != count.data() + count.size()) return 0;
    return value;
}

int countOf(const std::string& count) { return countOf(std::string_view(count)); }

int countOf(const MaybeText& count) { return count ? countOf(std::string_view(*count)) : 0; }

ToolButtonLook likeButtonLook(const std::string& count, bool liked) {
    // Any count that parses to 0, including one that is not a number, shows the bare title; "5"
    // liked gives "5 已喜欢".
    const bool none = countOf(count) == 0;
    if (liked) return {"tab2_01h.png", "tab2_01h.png", none ? "已喜欢" : count + " 已喜欢", false};
    return {"tab2_01.png", "tab2_01h.png", none ? "喜欢" : count + " 喜欢", true};
}

ToolButtonLook blessButtonLook(const std::string& count) {
    return {"tab2_02.png", "tab2_02h.png", countOf(count) == 0 ? "祝福" : count + " 祝福", true};
}

std::string viewCountText(const std::string& viewnum) { return "浏览（ " + viewnum + " ）"; }

std::string placeText(const std::string& shootplace) {
    if (common::isEmptyString(shootplace)) return shootplace;
    return "拍摄于：" + shootplace;
}

std::string replyCountText(const std::string& replyblessnum) { return "[" + replyblessnum + "]条"; }

std::optional<std::string> blessTextProblem(std::string_view text) {
    if (text.empty()) return std::string(emptyBlessAlert);
    if (common::convertToInt(text) > maxBlessBytes) return std::string(longBlessAlert);
    return std::nullopt;
}

BadgeSpan ageBadgeSpan(std::string_view diffdate2) {
    const int bytes = common::convertToInt(diffdate2);
    // The badge's right edge stays at 257 in each case: 212 + 45, 187 + 70, 162 + 95.
    if (bytes < 7) return {212, 45};
    if (bytes <= 10) return {187, 70};
    return {162, 95};
}

bool blessLoadMoreHidden(int blessAmount, int pageOffSet) {
    // With 10 per page, 25 blessings keep it shown after 2 pages (25 > 20) and hide it after 3;
    // exactly 20 hides after 2.
    return blessAmount <= blessPageSize * pageOffSet;
}

} // namespace tendril::detailtexts
