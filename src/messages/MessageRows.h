#pragma once

#include "model/BlessInfo.h"
#include "model/NoticeInfo.h"

#include <string>
#include <string_view>
#include <vector>

// The message centre's rows apart from any window: paging, the heights of the blessing and
// notice rows, the texts a notice type shows, and the follow marks of a notice page.
namespace tendril::messagerows {

inline constexpr int pageSize = 10;

// Whether the service holds more than the pages loaded so far.
bool hasMorePages(long long total, long long page);

// Blessing rows. The main text is the 12-point `response_desc` wrapped at 220 points; the
// quote box under it holds, by kind, the user's own blessing that was answered (wrapped at
// 242), "回复我的宝宝：" with the photo's thumbnail, or the blessing on one line.
inline constexpr double blessFontSize = 12;
inline constexpr double blessTextWidth = 220;
inline constexpr double quoteTextWidth = 242;
inline constexpr double minTextHeight = 16;
inline constexpr const char* replyQuotePrefix = "回复我的祝福：";
inline constexpr const char* photoQuoteText = "回复我的宝宝：";

enum class BlessKind { ReplyToMine, OnMyPhoto, Other };
BlessKind blessKind(const BlessInfo& bless);
// H: the main text's height (at least 16).
double blessTextHeight(const BlessInfo& bless);
// The quote box's text: the prefixed own blessing, the photo caption, or the blessing.
std::string quoteText(const BlessInfo& bless);
// Q: the height inside the quote box: the wrapped quote (at least 16), the thumbnail's
// height (at least one line, so the caption fits), or one line.
double quoteHeight(const BlessInfo& bless);
// H + Q + 55, plus 5 for the first row (which starts 5 lower) and 20 for the last.
double blessRowHeight(const BlessInfo& bless, bool first, bool last);

// Notice rows.
enum class NoticeKind { DiaryStarted = 1, NewFan = 2, Liked = 3, Featured = 4, Unknown = 0 };
NoticeKind noticeKind(int messageType);
// New fans and friends who started a diary show the person with a follow button; the
// others show a photo.
bool isPersonRow(NoticeKind kind);
// The text after the name ("开始记录宝宝成长", "成为你的粉丝", " 喜欢你的宝宝"), or the
// row's only text ("恭喜你的宝宝上zev了"); a type this version does not know reads
// "你有一条新的提醒" rather than being dropped or taken for another.
std::string noticeText(NoticeKind kind);
// The smallest photo height a photo row is laid out for, so its text and date keep their
// places when the notice carries no photo.
inline constexpr double minNoticePhotoHeight = 45;
// R: 72 for a person row, the photo's height + 17 for a photo row.
double noticeBaseHeight(const NoticeInfo& notice);
// R, plus 20 for the last row.
double noticeRowHeight(const NoticeInfo& notice, bool last);
// "<messageDate> 来自 <friendFrom>".
std::string noticeSourceLine(const NoticeInfo& notice);

// The user ids of notices[first...] joined with ",", each once, notices without a user
// left out: the question for URL_ISATTENTIONUSER.
std::string joinedUserIds(const std::vector<NoticeInfo>& notices, std::size_t first);
// Marks notices[first...] whose user is among the comma-separated `followedIds`.
void markFollowed(std::vector<NoticeInfo>& notices, std::size_t first, std::string_view followedIds);

} // namespace tendril::messagerows
