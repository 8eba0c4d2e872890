#pragma once

#include "model/MaybeText.h"

#include <optional>
#include <string>
#include <string_view>

// The texts, pictures and small rules of the detail page and its blessing list, apart
// from any window: what the like and blessing buttons show for a count, the labels'
// formats, the age badge's size, and what a blessing may be before it is sent.
namespace tendril::detailtexts {

// A count the service sent as text, as a number: 0 when missing or not a number.
int countOf(std::string_view count);
int countOf(const std::string& count);
int countOf(const MaybeText& count);

// What a tool button shows: its picture (and the picture while pressed), its title and
// whether it can be pressed.
struct ToolButtonLook {
    std::string image;
    std::string highlightedImage;
    std::string title;
    bool enabled = true;
    friend bool operator==(const ToolButtonLook&, const ToolButtonLook&) = default;
};

// The like button: liked shows "tab2_01h.png" and "%@ 已喜欢" (or "已喜欢" for a count of
// 0) and cannot be pressed; not liked shows "tab2_01.png" and "%@ 喜欢" (or "喜欢").
ToolButtonLook likeButtonLook(const std::string& count, bool liked);
// The blessing button: "tab2_02.png" and "%@ 祝福", or "祝福" for a count of 0.
ToolButtonLook blessButtonLook(const std::string& count);

// "浏览（ %@ ）" with the view count.
std::string viewCountText(const std::string& viewnum);
// "拍摄于：%@" with the place; the place itself (maybe empty) when it is empty.
std::string placeText(const std::string& shootplace);
// "[%@]条" with a blessing's reply count.
std::string replyCountText(const std::string& replyblessnum);

// The longest blessing or reply the page sends, in GB 18030 bytes (500 Chinese
// characters): the list draws at most 1000 points of a row's text, and the service keeps
// texts well above this.
inline constexpr int maxBlessBytes = 1000;
inline constexpr const char* emptyBlessAlert = "请输入您对宝宝的祝福！";
inline constexpr const char* longBlessAlert = "祝福太长了，请不要超过500个字";
// Why a typed blessing or reply cannot be sent, or none. Only the empty text is empty:
// a text of spaces is sent.
std::optional<std::string> blessTextProblem(std::string_view text);

// The age badge on another family's photo: its x and width by the GB 18030 length of the
// age text (under 7 bytes 45 wide at 212, 7 to 10 bytes 70 at 187, more 95 at 162).
struct BadgeSpan {
    double x = 0;
    double width = 0;
    friend bool operator==(const BadgeSpan&, const BadgeSpan&) = default;
};
BadgeSpan ageBadgeSpan(std::string_view diffdate2);

// Whether the load-more control under the blessing list hides: all of the photo's
// blessings fit in the pages loaded.
bool blessLoadMoreHidden(int blessAmount, int pageOffSet);
inline constexpr int blessPageSize = 10;

} // namespace tendril::detailtexts
