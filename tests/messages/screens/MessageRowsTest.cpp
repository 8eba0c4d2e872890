/*
 * Checks the stateless messagerows helpers behind the message screens: paging the lists, naming
 * and sizing notice rows, building and measuring the quoted part of blessing rows, and collecting
 * and marking followed users on one page of notices. Each test feeds small records or a case table
 * straight to the helpers, with no screen or store involved.
 */
#include "messages/MessageRows.h"
#include "platform/graphics/TextMetrics.h"

#include <gtest/gtest.h>

namespace tendril {
namespace {

using namespace messagerows;

TEST(MessageRows, MorePagesWhileTheTotalExceedsThePagesLoaded) {
    struct Case {
        long long total, page;
        bool more;
    };
    // The cases fit ten rows per page: more pages remain only while total exceeds page × 10. So 31
    // after page 3 (31 > 30) has more, 30 after page 3 has none, and a total of 0 has none.
    for (const Case& c : {Case{25, 1, true}, Case{25, 2, true}, Case{25, 3, false}, Case{30, 3, false},
                          Case{31, 3, true}, Case{0, 0, false}, Case{10, 1, false}})
        EXPECT_EQ(hasMorePages(c.total, c.page), c.more) << c.total << " after page " << c.page;
}

TEST(MessageRows, NoticeTypesKeepTheirTextAndUnknownOnesReadNeutrally) {
    struct Case {
        int type;
        bool person;
        std::string text;
    };
    // Types 1 and 2 are person rows and every other type is not. Only 1 to 4 have texts of their
    // own, and the comparison is exact, so the leading space in type 3's text counts.
    for (const Case& c :
         {Case{1, true, "开始记录宝宝成长"}, Case{2, true, "成为你的粉丝"}, Case{3, false, " 喜欢你的宝宝"},
          Case{4, false, "恭喜你的宝宝上zev了"}, Case{0, false, "你有一条新的提醒"},
          Case{7, false, "你有一条新的提醒"}, Case{-1, false, "你有一条新的提醒"}}) {
        EXPECT_EQ(isPersonRow(noticeKind(c.type)), c.person) << c.type;
        EXPECT_EQ(noticeText(noticeKind(c.type)), c.text) << c.type;
    }
}

TEST(MessageRows, NoticeRowsAre72HighForPeopleAndThePhotoPlus17Otherwise) {
    NoticeInfo fan;
    fan.messageType = 2;
    fan.photoHeight = 80;
    // A person row has a fixed height of 72 whatever its photo size.
    EXPECT_EQ(noticeRowHeight(fan, false), 72);
    EXPECT_EQ(noticeRowHeight(fan, true), 92) << "the last row is 20 higher";

    NoticeInfo liked;
    liked.messageType = 3;
    liked.photoWidth = 60;
    liked.photoHeight = 80;
    // 97 is the photo height 80 plus 17.
    EXPECT_EQ(noticeRowHeight(liked, false), 97);
    // Without a photo the row keeps room for its text and date.
    NoticeInfo bare;
    bare.messageType = 9;
    EXPECT_EQ(noticeRowHeight(bare, false), minNoticePhotoHeight + 17);

    fan.messageDate = "3分钟前";
    fan.friendFrom = "通讯录";
    // The source line is the date, a fixed word and friendFrom, joined by single spaces.
    EXPECT_EQ(noticeSourceLine(fan), "3分钟前 来自 通讯录");
}

TEST(MessageRows, TheQuoteBoxGrowsWithTheAnsweredBlessingOrTheThumbnail) {
    const platform::Font font = platform::Font::systemFont(blessFontSize);
    BlessInfo reply;
    reply.response_type = "1";
    reply.response_desc = "谢谢";
    reply.desc = "短";
    EXPECT_EQ(quoteText(reply), "回复我的祝福：短");
    const double oneLine = quoteHeight(reply);
    reply.desc = std::string(60, 'x') + " 宝宝健康快乐成长，每天都开开心心，长得高高壮壮的！";
    const double wrapped = quoteHeight(reply);
    EXPECT_GT(wrapped, oneLine);
    EXPECT_EQ(wrapped, platform::TextMetrics::measure(quoteText(reply), font, quoteTextWidth).height);
    EXPECT_EQ(blessRowHeight(reply, false, false), blessTextHeight(reply) + wrapped + 55);
    // With both flags set the row grows by 5 and 20 on top of the 55 that every row adds to its
    // text and quote.
    EXPECT_EQ(blessRowHeight(reply, true, true), blessTextHeight(reply) + wrapped + 55 + 5 + 20);

    BlessInfo onPhoto;
    onPhoto.response_type = "0";
    onPhoto.response_desc = "宝宝好可爱！";
    onPhoto.photo_width = 60;
    onPhoto.photo_height = 45;
    EXPECT_EQ(quoteText(onPhoto), "回复我的宝宝：");
    // Type "0" quotes the photo, so its height is the thumbnail's 45 rather than a text measure.
    EXPECT_EQ(quoteHeight(onPhoto), 45);

    BlessInfo other;
    other.response_type = "5";
    other.desc = "一行";
    EXPECT_EQ(quoteText(other), "一行");
    EXPECT_EQ(quoteHeight(other), minTextHeight);

    BlessInfo empty;
    EXPECT_EQ(blessTextHeight(empty), minTextHeight) << "an empty text still takes one line";
}

TEST(MessageRows, FollowQuestionAndAnswerCoverThePageOnly) {
    std::vector<NoticeInfo> notices(5);
    notices[0].userId = "7";
    notices[1].userId = "8";
    notices[2].userId = "9";
    notices[3].userId = "";
    notices[4].userId = "8";
    EXPECT_EQ(joinedUserIds(notices, 0), "7,8,9");
    EXPECT_EQ(joinedUserIds(notices, 1), "8,9") << "each person once, notices without one left out";

    // Only notices from index 1 on are marked. notices[0] holds 7 but lies before the page, and
    // the empty entries in the list do not mark the notice that has no user id.
    markFollowed(notices, 1, "7,8,,");
    EXPECT_EQ(notices[0].isFollowed, 0) << "before the page";
    EXPECT_EQ(notices[1].isFollowed, 1);
    EXPECT_EQ(notices[2].isFollowed, 0);
    EXPECT_EQ(notices[3].isFollowed, 0);
    EXPECT_EQ(notices[4].isFollowed, 1);
}

} // namespace
} // namespace tendril
