/*
 * Drives the message centre through its screen against the local service. Each test signs in as a
 * demo parent, opens the centre and acts through cells, swipes, pulls and alerts. It then checks
 * three places: the controller's lists, the local store read through database(), and the service's
 * own tables. The blessing list and the notice list are selected by the two list constants, and
 * each has its own data, page number, total and footer. The row finders locate demo records by
 * author and kind rather than by position.
 */
#include "MessageCentreFixture.h"
#include "messages/screens/BlessMessageCell.h"
#include "messages/screens/NoticeMessageCell.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace tendril {
namespace {

using namespace platform;
using testing::MarkerScreen;
using testing::MessageCentreTest;

constexpr int blessList = MessageViewController::blessList;
constexpr int noticeList = MessageViewController::noticeList;

// An absent value reads as the empty string, so comparisons need no presence checks.
std::string text(const MaybeText& value) { return value.value_or(""); }

// Collects message identifiers in sorted order so that two lists can be compared as sets, whatever
// their display order. Blessings name the field messageid and notices name it messageId; if
// constexpr picks the right one at compile time. Sorting is on text, so "10" comes before "9".
template <class Record> std::vector<std::string> sortedIds(const std::vector<Record>& records) {
    std::vector<std::string> ids;
    for (const Record& record : records) {
        if constexpr (std::is_same_v<Record, BlessInfo>)
            ids.push_back(text(record.messageid));
        else
            ids.push_back(text(record.messageId));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

class MessageCentreScreenTest : public MessageCentreTest {
protected:
    // The first blessing row whose author is `userid` and whose kind is `type`.
    int blessRowOf(const std::string& userid, const std::string& type) {
        // response_type holds the kind as text. The tests use "0" for a blessing on the signed-in
        // parent's photo and "1" for a reply. The result is -1 when no row matches.
        const auto& list = centre_->blessListData();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].userid == userid && list[i].response_type == type) return static_cast<int>(i);
        return -1;
    }
    // The notice counterpart compares a numeric messageType; the tests look up kinds 1, 2 and 3
    // and a kind 9 that one test inserts. The result is -1 when no row matches.
    int noticeRowOf(const std::string& userid, int type) {
        const auto& list = centre_->noticeListData();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].userId == userid && list[i].messageType == type) return static_cast<int>(i);
        return -1;
    }
    // Swipes row `row` of `list` and presses "删除".
    void swipeAndDelete(int list, int row) {
        // Scrolls first so that the row has a live cell to swipe. The confirmation button's title
        // is checked before it is tapped, and half a second passes before the caller inspects the
        // outcome.
        auto& table = centre_->table(list);
        table.scrollToRow({0, row}, false);
        screen_.settle();
        ASSERT_TRUE(table.swipeToDelete({0, row}));
        auto* cell = table.cellForRow({0, row});
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
        EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
        ASSERT_TRUE(screen_.tap(*cell->deleteConfirmationButton()));
        screen_.advance(0.5);
    }
    // Lets the list come to rest past its bottom, as a person pulling up does.
    void pullUp(int list) {
        auto& table = centre_->table(list);
        // This is the offset of the bottom edge. For content 700 high in a 416-high table it is
        // 284; content shorter than the table gives 0, so the drag starts at the top.
        const double limit = std::max(0.0, table.contentSize().height - table.frame().height());
        table.setContentOffset({0, limit});
        // A 45-point upward drag past the bottom asks for the next page. The wait fails the test
        // if the load never ends.
        screen_.dragAndRelease(table, {0, -45});
        ASSERT_TRUE(waitForList(list));
    }
    void pullDown(int list) {
        auto& table = centre_->table(list);
        table.setContentOffset({0, 0});
        // A 70-point downward drag from the top asks for a refresh. The wait's result is not
        // asserted, so this also serves when the service is stopped and the load fails.
        screen_.dragAndRelease(table, {0, 70});
        waitForList(list);
    }
};

TEST_F(MessageCentreScreenTest, ReplyFromTheListReachesTheAuthorAndAFailureKeepsTheText) {
    signIn("xiaomei_mama");
    const Session doudou = session("doudou_mama");
    open();
    // The demo data gives this parent six blessings, all on one page. The tab images mark the
    // blessing tab as the selected one.
    EXPECT_EQ(centre_->blessListData().size(), 6u);
    EXPECT_EQ(centre_->blessTab().currentBackgroundImageName(), "btnl3.png");
    EXPECT_EQ(centre_->noticeTab().currentBackgroundImageName(), "btnr1.png");
    const int row = blessRowOf(doudou.userid, "0");
    ASSERT_GE(row, 0);
    const BlessInfo bless = centre_->blessListData()[static_cast<std::size_t>(row)];

    auto* cell = cellAt<BlessMessageCell>(blessList, row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mainText().text(), text(bless.response_desc));
    EXPECT_EQ(cell->quoteLabel().text(), "回复我的宝宝：");
    ASSERT_TRUE(screen_.tap(cell->replyButton()));
    screen_.advance(0.5);
    ReplyCover* cover = centre_->replyCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(screen_.viewWithTag(ReplyCover::coverTag), cover);
    EXPECT_EQ(screen_.firstResponder(), &cover->textView());
    EXPECT_EQ(screen_.drawnFrame(cover->bar())->y(), 64 + ReplyCover::barYForKeyboard(216))
        << "the bar rests on the keyboard";
    ASSERT_TRUE(screen_.type("谢谢豆豆"));
    ASSERT_TRUE(screen_.tap(cover->sendButton()));
    screen_.advance(0.5);
    // No alert and a closed cover mean the service accepted the reply.
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    EXPECT_EQ(centre_->replyCover(), nullptr);

    // The author finds the reply in her own list.
    const ServiceReply theirs =
        as(doudou, "URL_GETBLESSLISTBYUSER", {{"pageoffset", "1"}, {"hitperpage", "10"}});
    ASSERT_TRUE(theirs.succeeded());
    const JsonValue& first = theirs.reply["blessresult"][0];
    // The author's newest entry is the reply: type 1, the text just sent, the replier's id and the
    // blessing it answers.
    EXPECT_EQ(first["type"].intValue(), 1);
    EXPECT_EQ(first["replyblessdesc"].textOr(""), "谢谢豆豆");
    EXPECT_EQ(first["userid"].textOr(""), me_.userid);
    EXPECT_EQ(first["blessid"].textOr(""), text(bless.blessid));

    // The blessing is gone on the service meanwhile: the alert, and the bar keeps the text.
    serviceSql("DELETE FROM blessings WHERE id = ?", idOf(text(bless.blessid)));
    ASSERT_TRUE(screen_.tap(cellAt<BlessMessageCell>(blessList, row)->replyButton()));
    screen_.advance(0.5);
    ASSERT_TRUE(screen_.type("再次感谢"));
    ASSERT_TRUE(screen_.tap(centre_->replyCover()->sendButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "这条祝福已被删除");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    // After the refusal the cover stays open with the unsent text, so the reply can be sent again
    // without retyping.
    ASSERT_NE(centre_->replyCover(), nullptr);
    EXPECT_EQ(centre_->replyCover()->textView().text(), "再次感谢");

    // A touch outside the bar closes it.
    ASSERT_TRUE(screen_.tap(Point{160, 100}));
    screen_.advance(0.5);
    EXPECT_EQ(centre_->replyCover(), nullptr);
}

TEST_F(MessageCentreScreenTest, NoticesShowEveryTypeAndFollowingBackReachesTheService) {
    signIn("xiaomei_mama");
    const Session tiantian = session("tiantian_mama"), lele = session("lele_baba");
    // A type this version does not know is listed with a neutral text.
    serviceSql("INSERT INTO notices(userid, type, fromuid, source, created) VALUES(?, 9, ?, 1, ?)",
               idOf(me_.userid), idOf(lele.userid), std::string("2026-01-01 10:00:00"));
    open();
    openNotices();
    EXPECT_EQ(centre_->noticeTab().currentBackgroundImageName(), "btnr3.png");
    EXPECT_EQ(centre_->blessTab().currentBackgroundImageName(), "btnl1.png");
    // The demo notices plus the inserted one come to 10, all on one page, so the footer stays
    // hidden.
    EXPECT_EQ(centre_->noticeListData().size(), 10u);
    EXPECT_TRUE(centre_->moreView(noticeList).isHidden());

    auto* unknown = cellAt<NoticeMessageCell>(noticeList, noticeRowOf(lele.userid, 9));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->noticeLabel().text(), "你有一条新的提醒");
    // For the unknown kind the follow button either is outside any window or is not visible.
    EXPECT_FALSE(unknown->followButton().window() && screen_.isVisible(unknown->followButton()));

    auto* followed = cellAt<NoticeMessageCell>(noticeList, noticeRowOf(lele.userid, 2));
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->noticeLabel().text(), "成为你的粉丝");
    EXPECT_EQ(followed->followButton().currentTitle(), "已关注");
    EXPECT_EQ(followed->sourceLabel().text().find(" 来自 通讯录") != std::string::npos, true);

    const int fanRow = noticeRowOf(tiantian.userid, 2);
    auto* fan = cellAt<NoticeMessageCell>(noticeList, fanRow);
    ASSERT_NE(fan, nullptr);
    // Not yet followed: the title has a leading space and the plus image. Tapping it follows
    // through the service and then disables the button.
    EXPECT_EQ(fan->followButton().currentTitle(), " 关注");
    EXPECT_EQ(fan->followButton().currentImageName(), "+.png");
    EXPECT_EQ(fan->babyName().text(), "甜甜");
    EXPECT_EQ(fan->babySex().imageName(), "girl.png");
    ASSERT_TRUE(screen_.tap(fan->followButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "关注成功");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    fan = cellAt<NoticeMessageCell>(noticeList, fanRow);
    EXPECT_EQ(fan->followButton().currentTitle(), "已关注");
    EXPECT_FALSE(fan->followButton().isEnabled());
    // Her other notice says so too, and the store keeps it for the offline list.
    auto* started = cellAt<NoticeMessageCell>(noticeList, noticeRowOf(tiantian.userid, 1));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->noticeLabel().text(), "开始记录宝宝成长");
    EXPECT_EQ(started->followButton().currentTitle(), "已关注");
    // In the store's first page, every one of her notices carries the follow mark.
    for (const NoticeInfo& stored : database().selectNoticeInfoList(1))
        if (stored.userId == tiantian.userid) {
            EXPECT_EQ(stored.isFollowed, 1);
        }

    // Read from the service's attention list with up to 100 entries on one page, so the new follow
    // appears on it.
    const ServiceReply follows =
        as(me_, "URL_GETATTENTIONLIST", {{"pageoffset", "1"}, {"hitperpage", "100"}});
    bool found = false;
    for (const JsonValue& item : follows.reply["searchresult"].items())
        found = found || item["userid"].textOr("") == tiantian.userid;
    EXPECT_TRUE(found) << "the service has the follow";
}

TEST_F(MessageCentreScreenTest, ADeletionTheServiceRefusesKeepsTheRow) {
    signIn("xiaomei_mama");
    open();
    ASSERT_EQ(centre_->blessListData().size(), 6u);
    // The first row's message id, which is deleted on the service before the swipe.
    const std::string gone = text(centre_->blessListData()[0].messageid);
    // Deleted on another phone meanwhile: the service refuses, the row stays, and so does the
    // store's copy.
    serviceSql("DELETE FROM messages WHERE id = ?", idOf(gone));
    swipeAndDelete(blessList, 0);
    EXPECT_EQ(screen_.alertMessage(), "消息不存在");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    ASSERT_EQ(centre_->blessListData().size(), 6u);
    EXPECT_EQ(text(centre_->blessListData()[0].messageid), gone);
    // The list, the table and the store's first page all still hold six rows.
    EXPECT_EQ(centre_->table(blessList).numberOfRows(0), 6);
    EXPECT_EQ(database().selectMessageInfoList(1).size(), 6u);

    // A deletion the service confirms takes the row from the list and the store.
    const std::string deleted = text(centre_->blessListData()[1].messageid);
    swipeAndDelete(blessList, 1);
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    ASSERT_EQ(centre_->blessListData().size(), 5u);
    EXPECT_EQ(centre_->table(blessList).numberOfRows(0), 5);
    // The total drops together with the row count.
    EXPECT_EQ(centre_->total(blessList), 5);
    const auto stored = sortedIds(database().selectMessageInfoList(1));
    // The deleted id is gone both from the store's first page and from the service's table.
    EXPECT_EQ(std::count(stored.begin(), stored.end(), deleted), 0);
    EXPECT_EQ(serviceNumber("SELECT COUNT(*) FROM messages WHERE id = ?", idOf(deleted)), 0);

    // The same for a notice.
    openNotices();
    const std::size_t notices = centre_->noticeListData().size();
    const std::string notice = text(centre_->noticeListData()[0].messageId);
    swipeAndDelete(noticeList, 0);
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    EXPECT_EQ(centre_->noticeListData().size(), notices - 1);
    EXPECT_EQ(serviceNumber("SELECT COUNT(*) FROM notices WHERE id = ?", idOf(notice)), 0);
    // After the first deletion, row 0 holds the next notice. Removing it on the service alone
    // makes the second swipe fail with the notice message and leaves the count unchanged.
    serviceSql("DELETE FROM notices WHERE id = ?", idOf(text(centre_->noticeListData()[0].messageId)));
    swipeAndDelete(noticeList, 0);
    EXPECT_EQ(screen_.alertMessage(), "提醒不存在");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(centre_->noticeListData().size(), notices - 1);
}

TEST_F(MessageCentreScreenTest, PagesByTenAcrossThreePages) {
    signIn("xiaomei_mama");
    // 6 demo messages and 19 more: 25.
    for (int i = 0; i < 19; ++i)
        serviceSql(
            "INSERT INTO messages(userid, type, blessid, created) SELECT userid, type, blessid, created "
            "FROM messages WHERE userid = ? AND type = 0 ORDER BY id LIMIT 1",
            idOf(me_.userid));
    open();
    // Each insert copies this parent's first type-0 message under a new id, giving 25 rows. Pages
    // hold ten, so the first load shows 10 of 25 and the footer offers more.
    EXPECT_EQ(centre_->blessListData().size(), 10u);
    EXPECT_EQ(centre_->total(blessList), 25);
    EXPECT_EQ(centre_->pageNumber(blessList), 1);
    EXPECT_FALSE(centre_->moreView(blessList).isHidden());

    pullUp(blessList);
    EXPECT_EQ(centre_->blessListData().size(), 20u);
    EXPECT_EQ(centre_->pageNumber(blessList), 2);
    EXPECT_FALSE(centre_->moreView(blessList).isHidden());
    // After a page is appended, the footer sits exactly at the bottom of the content.
    EXPECT_EQ(centre_->moreView(blessList).frame().y(), centre_->table(blessList).contentSize().height)
        << "the footer moves under the last row";

    pullUp(blessList);
    EXPECT_EQ(centre_->blessListData().size(), 25u);
    EXPECT_EQ(centre_->pageNumber(blessList), 3);
    // The footer hides once three pages of ten can cover all 25 rows.
    EXPECT_TRUE(centre_->moreView(blessList).isHidden()) << "25 <= 30";

    pullUp(blessList);
    // A pull past the last page sends no request, and the list keeps 25 distinct rows.
    EXPECT_EQ(centre_->blessListData().size(), 25u) << "nothing more is asked for";
    EXPECT_EQ(sortedIds(centre_->blessListData()).size(), 25u);
    Database db = database();
    // The store keeps each page under its number: 10 + 10 + 5.
    EXPECT_EQ(db.selectMessageInfoList(1).size() + db.selectMessageInfoList(2).size() +
                  db.selectMessageInfoList(3).size(),
              25u);

    // A refresh replaces the pages with the first.
    pullDown(blessList);
    EXPECT_EQ(centre_->blessListData().size(), 10u);
    EXPECT_EQ(centre_->pageNumber(blessList), 1);
    EXPECT_EQ(db.selectMessageInfoList(2).size(), 0u) << "the store starts again with the first page";
}

TEST_F(MessageCentreScreenTest, BothListsRedrawFromTheStoreOffline) {
    signIn("xiaomei_mama");
    open();
    openNotices();
    const auto blessings = sortedIds(centre_->blessListData());
    const auto notices = sortedIds(centre_->noticeListData());
    ASSERT_EQ(blessings.size(), 6u);
    ASSERT_FALSE(notices.empty());

    // Stopping the service and setting TENDRIL_OFFLINE makes the reopened centre read both lists
    // from the store. The fixture unsets the variable again afterwards.
    service_.stop();
    setenv("TENDRIL_OFFLINE", "1", 1);
    open();
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    EXPECT_EQ(sortedIds(centre_->blessListData()), blessings);
    EXPECT_EQ(centre_->total(blessList), 6);
    EXPECT_EQ(centre_->table(blessList).numberOfRows(0), 6);
    // A refresh offline shows the first page once, not after what is shown.
    pullDown(blessList);
    EXPECT_EQ(sortedIds(centre_->blessListData()), blessings);

    ASSERT_TRUE(screen_.tap(centre_->noticeTab()));
    screen_.advance(0.5);
    EXPECT_EQ(sortedIds(centre_->noticeListData()), notices);
    // At least one stored notice still has isFollowed set to 1, so the follow marks survive
    // offline.
    const auto followed = std::count_if(centre_->noticeListData().begin(), centre_->noticeListData().end(),
                                        [](const NoticeInfo& notice) { return notice.isFollowed == 1; });
    EXPECT_GT(followed, 0) << "the follow marks come back from the store";
}

TEST_F(MessageCentreScreenTest, AFailedPageLoadKeepsTheRows) {
    signIn("xiaomei_mama");
    open();
    const auto blessings = sortedIds(centre_->blessListData());
    // The service is stopped without the offline flag, so the refresh is attempted and fails. The
    // rows must stay, and the view must take touches again.
    service_.stop();
    pullDown(blessList);
    EXPECT_EQ(screen_.alertMessage(), Bundle::main().localizedString("ERR_FAILED"));
    ASSERT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(sortedIds(centre_->blessListData()), blessings);
    EXPECT_EQ(centre_->table(blessList).numberOfRows(0), 6);
    EXPECT_TRUE(centre_->view()->isUserInteractionEnabled());
}

TEST_F(MessageCentreScreenTest, RowsOpenThePhotoOrThePerson) {
    signIn("xiaomei_mama");
    const Session lele = session("lele_baba");
    // Records the last route opened. kind starts at MainList, and the FriendInfo handler leaves it
    // there.
    struct Opened {
        std::string screen, photoid, userid;
        PhotoListKind kind = PhotoListKind::MainList;
    } opened;
    // Each handler records its route's parameters and shows a marker screen, whose class name
    // topName reads back.
    app_.screens().add<MyPhotoDetailRoute>([&](const MyPhotoDetailRoute& route) {
        opened = {"MyPhotoDetail", route.photoid, route.userid, route.interfaceFlg};
        return std::make_shared<MarkerScreen>("MyPhotoDetail");
    });
    app_.screens().add<AttentionPhotoDetailRoute>([&](const AttentionPhotoDetailRoute& route) {
        opened = {"AttentionPhotoDetail", route.photoid, route.userid, route.interfaceFlg};
        return std::make_shared<MarkerScreen>("AttentionPhotoDetail");
    });
    app_.screens().add<FriendInfoRoute>([&](const FriendInfoRoute& route) {
        opened = {"FriendInfo", "", route.friendUserid};
        return std::make_shared<MarkerScreen>("FriendInfo:" + route.username);
    });
    open();
    // Pops without animation and lets the screen settle before the next tap.
    auto back = [&] {
        navigation_->popViewController(false);
        screen_.advance(0.5);
    };

    // A blessing on her own photo opens her own detail page with that photo alone.
    const int own = blessRowOf(lele.userid, "0");
    const BlessInfo ownBless = centre_->blessListData()[static_cast<std::size_t>(own)];
    ASSERT_TRUE(screen_.tap(cellAt<BlessMessageCell>(blessList, own)->photoButton()));
    screen_.advance(0.5);
    EXPECT_EQ(topName(), "MyPhotoDetail");
    EXPECT_EQ(opened.photoid, text(ownBless.photo_id));
    EXPECT_EQ(opened.userid, me_.userid);
    // The detail opens on that one photo for the signed-in parent's own id, with the Message kind.
    EXPECT_EQ(opened.kind, PhotoListKind::Message);
    EXPECT_EQ(centre_->blessListData()[0].isNew, 0) << "touching a row marks the blessings read";
    back();

    // A reply to her blessing on another family's photo opens that family's page of it.
    const int reply = blessRowOf(lele.userid, "1");
    ASSERT_TRUE(screen_.tap(cellAt<BlessMessageCell>(blessList, reply)->photoButton()));
    screen_.advance(0.5);
    // The reply's photo belongs to the other family, so its detail opens with that parent's id.
    EXPECT_EQ(topName(), "AttentionPhotoDetail");
    EXPECT_EQ(opened.userid, lele.userid);
    back();

    // The name opens the author's profile, and the marker's name carries the username.
    ASSERT_TRUE(screen_.tap(cellAt<BlessMessageCell>(blessList, reply)->nameButton()));
    screen_.advance(0.5);
    EXPECT_EQ(topName(), "FriendInfo:lele_baba");
    back();

    // A like opens the liked photo; its name opens the person without marking anything.
    openNotices();
    // Kind 3 from that parent is the like opened here.
    auto* like = cellAt<NoticeMessageCell>(noticeList, noticeRowOf(session("doudou_mama").userid, 3));
    ASSERT_NE(like, nullptr);
    ASSERT_TRUE(screen_.tap(like->thumbnail()));
    screen_.advance(0.5);
    EXPECT_EQ(topName(), "MyPhotoDetail");
    // Opening the like marks every notice read, both in the list and in the service's table.
    for (const NoticeInfo& notice : centre_->noticeListData()) EXPECT_EQ(notice.isNew, 0);
    EXPECT_EQ(serviceNumber("SELECT COUNT(*) FROM notices WHERE userid = ? AND isnew <> 0", idOf(me_.userid)),
              0);
}

TEST_F(MessageCentreScreenTest, EmptyListsShowTheirGuidesWhichOpenThePicker) {
    // This demo parent has no blessings and no notices, so each list shows its guide button
    // instead of rows.
    signIn("xiaomei_baba");
    open();
    EXPECT_TRUE(centre_->blessListData().empty());
    auto* blessGuide = screen_.viewWithTag(MessageViewController::blessGuideTag);
    ASSERT_NE(blessGuide, nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(blessGuide)->currentBackgroundImageName(), "tip_bless.png");

    openNotices();
    // Each guide exists only while its own list is shown.
    EXPECT_EQ(screen_.viewWithTag(MessageViewController::blessGuideTag), nullptr);
    auto* noticeGuide = screen_.viewWithTag(MessageViewController::noticeGuideTag);
    ASSERT_NE(noticeGuide, nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(noticeGuide)->currentBackgroundImageName(), "tip_remind.png");
    ASSERT_TRUE(screen_.tap(*noticeGuide));
    screen_.advance(1);
    // The notice guide presents the picker modally, and cancelling it dismisses the picker.
    auto* picker = centre_->modalViewController();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->view()->tag(), MessageViewController::pickerViewTag);
    ASSERT_TRUE(screen_.tap(*screen_.button("取消")));
    screen_.advance(1);
    EXPECT_EQ(centre_->modalViewController(), nullptr);
}

} // namespace
} // namespace tendril
