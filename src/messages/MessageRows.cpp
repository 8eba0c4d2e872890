/*
 * Works out the message screens' row kinds, texts and heights from bless and notice records, plus
 * paging and follow-state helpers. Heights add measured text at blessFontSize, floored at
 * minTextHeight, to fixed paddings and to extras for the first and last rows. joinedUserIds and
 * markFollowed work only on the notices from index first onwards.
 */
#include "messages/MessageRows.h"

#include "platform/graphics/TextMetrics.h"

#include <algorithm>
#include <set>

namespace tendril::messagerows {

using namespace tendril::platform;

namespace {

constexpr double blessRowPadding = 55;
constexpr double firstRowShift = 5;
constexpr double lastRowExtra = 20;
constexpr double personRowHeight = 72;
constexpr double photoRowPadding = 17;

// Absent text reads as the empty string everywhere below.
std::string textOf(const MaybeText& value) { return value.value_or(""); }

double wrappedHeight(const std::string& text, double width) {
    const double height = TextMetrics::measure(text, Font::systemFont(blessFontSize), width).height;
    // Short or empty text still takes minTextHeight.
    return std::max(height, minTextHeight);
}

} // namespace

// True only while the total exceeds what the pages so far hold; a total of exactly page × pageSize
// answers false.
bool hasMorePages(long long total, long long page) { return total > page * pageSize; }

BlessKind blessKind(const BlessInfo& bless) {
    const std::string kind = textOf(bless.response_type);
    if (kind == "1") return BlessKind::ReplyToMine;
    if (kind == "0") return BlessKind::OnMyPhoto;
    // Any response_type other than "1" or "0", absent included, is Other.
    return BlessKind::Other;
}

double blessTextHeight(const BlessInfo& bless) {
    return wrappedHeight(textOf(bless.response_desc), blessTextWidth);
}

std::string quoteText(const BlessInfo& bless) {
    switch (blessKind(bless)) {
    // A reply quotes the original desc after replyQuotePrefix; a comment on a photo shows the
    // fixed photoQuoteText instead of any desc.
    case BlessKind::ReplyToMine: return replyQuotePrefix + textOf(bless.desc);
    case BlessKind::OnMyPhoto: return photoQuoteText;
    case BlessKind::Other: break;
    }
    return textOf(bless.desc);
}

double quoteHeight(const BlessInfo& bless) {
    switch (blessKind(bless)) {
    case BlessKind::ReplyToMine: return wrappedHeight(quoteText(bless), quoteTextWidth);
    // The photo quote takes the record's photo_height, but no less than minTextHeight.
    case BlessKind::OnMyPhoto: return std::max(bless.photo_height, minTextHeight);
    case BlessKind::Other: break;
    }
    return minTextHeight;
}

double blessRowHeight(const BlessInfo& bless, bool first, bool last) {
    // E.g. text 40 and quote 30 high in the first row: 40 + 30 + 55 + 5 = 130; if it is also the
    // last row, 150.
    return blessTextHeight(bless) + quoteHeight(bless) + blessRowPadding + (first ? firstRowShift : 0) +
           (last ? lastRowExtra : 0);
}

NoticeKind noticeKind(int messageType) {
    switch (messageType) {
    case 1: return NoticeKind::DiaryStarted;
    case 2: return NoticeKind::NewFan;
    case 3: return NoticeKind::Liked;
    case 4: return NoticeKind::Featured;
    // Types outside 1 to 4 are Unknown and get the generic text in noticeText.
    default: return NoticeKind::Unknown;
    }
}

bool isPersonRow(NoticeKind kind) { return kind == NoticeKind::DiaryStarted || kind == NoticeKind::NewFan; }

std::string noticeText(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::DiaryStarted: return "开始记录宝宝成长";
    case NoticeKind::NewFan: return "成为你的粉丝";
    case NoticeKind::Liked: return " 喜欢你的宝宝";
    case NoticeKind::Featured: return "恭喜你的宝宝上zev了";
    case NoticeKind::Unknown: break;
    }
    return "你有一条新的提醒";
}

double noticeBaseHeight(const NoticeInfo& notice) {
    if (isPersonRow(noticeKind(notice.messageType))) return personRowHeight;
    // Person rows are a fixed 72; photo rows are the photo height, floored at
    // minNoticePhotoHeight, plus 17.
    return std::max(notice.photoHeight, minNoticePhotoHeight) + photoRowPadding;
}

double noticeRowHeight(const NoticeInfo& notice, bool last) {
    return noticeBaseHeight(notice) + (last ? lastRowExtra : 0);
}

std::string noticeSourceLine(const NoticeInfo& notice) {
    return textOf(notice.messageDate) + " 来自 " + textOf(notice.friendFrom);
}

std::string joinedUserIds(const std::vector<NoticeInfo>& notices, std::size_t first) {
    std::string joined;
    std::set<std::string> seen;
    for (std::size_t i = first; i < notices.size(); ++i) {
        const std::string id = textOf(notices[i].userId);
        // Empty and repeated ids are skipped, keeping first-seen order: a, b, a, empty gives
        // "a,b".
        if (id.empty() || !seen.insert(id).second) continue;
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    return joined;
}

void markFollowed(std::vector<NoticeInfo>& notices, std::size_t first, std::string_view followedIds) {
    std::set<std::string, std::less<>> followed;
    while (!followedIds.empty()) {
        const auto comma = followedIds.find(',');
        const std::string_view id = followedIds.substr(0, comma);
        // When no comma is left the rest is the last id and the loop ends; "a,,b" yields a and b,
        // the empty piece dropped.
        followedIds.remove_prefix(comma == std::string_view::npos ? followedIds.size() : comma + 1);
        if (!id.empty()) followed.emplace(id);
    }
    for (std::size_t i = first; i < notices.size(); ++i)
        if (notices[i].userId && followed.count(*notices[i].userId)) notices[i].isFollowed = 1;
}

} // namespace tendril::messagerows
