/*
 * Exercises the fans and follow lists of FansViewController against the running test service.
 * open() builds the controller for one list kind and waits until it stops loading. rowOf() finds
 * an entry's index in listData() by user id, rowCell() turns that index into the row's
 * FollowEntryCell, and buttonOf() reads that cell's follow-button title. Each follow or unfollow
 * is also checked on both accounts' lists, fetched from the service with listOf(). The tests also
 * cover the unfollow confirmation, pull-to-refresh, failures, and where each row and the two
 * closing rows lead.
 */
#include "SocialScreenFixture.h"
#include "shared/routes/AccountRoutes.h"
#include "shared/routes/SocialRoutes.h"
#include "social/screens/FansViewController.h"
#include "social/screens/FollowEntryCell.h"

#include <algorithm>

namespace tendril {
namespace {

using namespace platform;
using testing::SocialScreenTest;

class FollowListsScreenTest : public SocialScreenTest {
protected:
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros cannot appear in a function
    // that returns a reference.
    FansViewController& open(int showFlg) {
        fans_ = std::make_shared<FansViewController>(showFlg);
        show(fans_);
        EXPECT_TRUE(waitFor([&] { return !fans_->isLoading(); }));
        return *fans_;
    }
    // Returns -1 when the id is absent; the index doubles as the table row because entries come
    // before the two closing rows.
    int rowOf(const std::string& userid) {
        const auto& list = fans_->listData();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].userid == userid) return static_cast<int>(i);
        return -1;
    }
    FollowEntryCell* rowCell(const std::string& userid) {
        const int row = rowOf(userid);
        if (row < 0) return nullptr;
        // dynamic_cast yields null if the row at that index is not a FollowEntryCell, and rowCell
        // passes that null on.
        return dynamic_cast<FollowEntryCell*>(cellAt(fans_->table(), row));
    }
    std::string buttonOf(const std::string& userid) {
        auto* cell = rowCell(userid);
        // "(no row)" turns a missing row into a plain mismatch in EXPECT_EQ instead of a null
        // dereference.
        return cell ? cell->followButton().currentTitle() : "(no row)";
    }
    void pressFollowButton(const std::string& userid) {
        auto* cell = rowCell(userid);
        // The user id is streamed into the failure message, so a missing row names the account it
        // looked for.
        ASSERT_NE(cell, nullptr) << userid;
        ASSERT_TRUE(screen_.tap(cell->followButton()));
        // Half a second lets the follow request finish and the cell or an alert update.
        screen_.advance(0.5);
    }
    static bool has(const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    std::shared_ptr<FansViewController> fans_;
};

TEST_F(FollowListsScreenTest, FollowingAFanAndUnfollowingChangeBothSidesLists) {
    const Session mama = signIn("xiaomei_mama");
    const Session doudou = session("doudou_mama"), lele = session("lele_baba"),
                  tiantian = session("tiantian_mama");
    open(FansViewController::fanList);
    EXPECT_EQ(fans_->listData().size(), 3u);
    // Three fans give five rows: three entries plus the contacts row and the community-friends
    // row, which the last test opens.
    EXPECT_EQ(fans_->table().numberOfRows(0), 5) << "the entries and the two closing rows";
    // Fans she already follows back offer to unfollow; the one she does not follow offers to
    // follow, with the plus icon.
    EXPECT_EQ(buttonOf(doudou.userid), "取消关注");
    EXPECT_EQ(buttonOf(lele.userid), "取消关注");
    ASSERT_EQ(buttonOf(tiantian.userid), "关注");
    EXPECT_EQ(rowCell(tiantian.userid)->followButton().currentImageName(), "+.png");

    // A fan not followed yet is followed at once.
    pressFollowButton(tiantian.userid);
    // Following takes effect at once with no alert, unlike unfollowing, which asks first.
    EXPECT_EQ(screen_.alert(), nullptr);
    EXPECT_EQ(buttonOf(tiantian.userid), "取消关注");
    // listOf queries the service as the given session, so the follow is checked from both ends:
    // her follow list and the other account's fans list.
    EXPECT_TRUE(has(listOf(mama, "URL_GETATTENTIONLIST"), tiantian.userid));
    EXPECT_TRUE(has(listOf(tiantian, "URL_GETFANSLIST"), mama.userid));

    // The follow list now holds her; unfollowing asks first, removes the row and keeps the
    // scroll position.
    ASSERT_TRUE(screen_.tap(fans_->followTab()));
    ASSERT_TRUE(waitFor([&] { return !fans_->isLoading(); }));
    EXPECT_EQ(fans_->showFlg(), FansViewController::followList);
    EXPECT_EQ(fans_->followTab().currentBackgroundImageName(), "btnl3.png");
    EXPECT_EQ(fans_->fansTab().currentBackgroundImageName(), "btnr1.png");
    ASSERT_EQ(fans_->listData().size(), 3u);
    EXPECT_EQ(buttonOf(tiantian.userid), "取消关注");

    pressFollowButton(tiantian.userid);
    EXPECT_EQ(screen_.alertTitle(), "友情提醒");
    EXPECT_EQ(screen_.alertMessage(), "关注取消后，Ta的所有更新都将不会\n再出现，真的要取消吗？");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"是", "否"}));
    // Answering "否" leaves both the rows and the service's follow untouched.
    ASSERT_TRUE(screen_.answerAlert("否"));
    screen_.advance(0.5);
    EXPECT_EQ(fans_->listData().size(), 3u);
    EXPECT_TRUE(has(listOf(mama, "URL_GETATTENTIONLIST"), tiantian.userid));

    pressFollowButton(tiantian.userid);
    // The offset is set after the alert opens and before it is answered, so the later check shows
    // that removing the row keeps the scroll at 12.
    fans_->table().setContentOffset({0, 12});
    ASSERT_TRUE(screen_.answerAlert("是"));
    screen_.advance(0.5);
    EXPECT_EQ(rowOf(tiantian.userid), -1);
    EXPECT_EQ(fans_->listData().size(), 2u);
    EXPECT_EQ(fans_->table().contentOffset().y, 12);
    EXPECT_FALSE(has(listOf(mama, "URL_GETATTENTIONLIST"), tiantian.userid));
    EXPECT_FALSE(has(listOf(tiantian, "URL_GETFANSLIST"), mama.userid));
}

// On the fans list, unfollowing keeps the row and flips its button back to follow; only her follow
// is removed, and the other account's follow of her stays.
TEST_F(FollowListsScreenTest, UnfollowingAFanKeepsTheRowAndOffersTheFollowAgain) {
    const Session mama = signIn("xiaomei_mama");
    const Session doudou = session("doudou_mama");
    open(FansViewController::fanList);
    pressFollowButton(doudou.userid);
    ASSERT_TRUE(screen_.answerAlert("是"));
    screen_.advance(0.5);
    EXPECT_EQ(fans_->listData().size(), 3u);
    EXPECT_EQ(buttonOf(doudou.userid), "关注");
    EXPECT_FALSE(has(listOf(mama, "URL_GETATTENTIONLIST"), doudou.userid));
    EXPECT_FALSE(has(listOf(doudou, "URL_GETFANSLIST"), mama.userid));
    EXPECT_TRUE(has(listOf(doudou, "URL_GETATTENTIONLIST"), mama.userid)) << "her side of it stays";
}

TEST_F(FollowListsScreenTest, AFollowQueryThatAnswersNothingMarksNoFanAndAPullShowsNewFans) {
    signIn("tiantian_mama");
    const Session doudou = session("doudou_mama"), lele = session("lele_baba");
    open(FansViewController::fanList);
    EXPECT_TRUE(fans_->listData().empty());
    // Both accounts follow her through the service after her empty list has loaded, so only a pull
    // can show them.
    ASSERT_TRUE(as(doudou, "URL_ATTENTIONUSER", {{"attentUid", me_.userid}, {"operate", "1"}}).succeeded());
    ASSERT_TRUE(as(lele, "URL_ATTENTIONUSER", {{"attentUid", me_.userid}, {"operate", "1"}}).succeeded());

    // Dragging 80 points down from the top triggers the refresh header.
    screen_.dragAndRelease(fans_->table(), {0, 80});
    ASSERT_TRUE(waitFor([&] { return !fans_->isLoading(); }));
    ASSERT_EQ(fans_->listData().size(), 2u);
    for (const auto& entry : fans_->listData()) {
        // She follows neither new fan back, so each entry's attenflg is "0" and its button offers
        // the follow.
        EXPECT_EQ(entry.attenflg, "0") << entry.username;
        EXPECT_EQ(buttonOf(entry.userid), "关注");
    }
    EXPECT_FALSE(fans_->refreshView().isLoading());
    screen_.advance(1);
    EXPECT_EQ(fans_->table().contentOffset().y, 0) << "the header is out of sight again";
    // The more-view stays hidden because the two entries fit on one page.
    EXPECT_TRUE(fans_->moreView().isHidden());
}

TEST_F(FollowListsScreenTest, FailuresShowTheAlertAndKeepTheList) {
    signIn("xiaomei_mama");
    const Session tiantian = session("tiantian_mama");
    open(FansViewController::fanList);
    ASSERT_EQ(fans_->listData().size(), 3u);

    // With the service stopped, both a follow and a reload fail with the network alert and leave
    // the existing rows as they were.
    service_.stop();
    pressFollowButton(tiantian.userid);
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    screen_.answerAlert("确定");
    EXPECT_EQ(buttonOf(tiantian.userid), "关注") << "a failed follow leaves the row";

    // getList(1) reloads page one directly, without a pull gesture.
    fans_->getList(1);
    ASSERT_TRUE(waitFor([&] { return !fans_->isLoading(); }));
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    screen_.answerAlert("确定");
    EXPECT_EQ(fans_->listData().size(), 3u) << "a failed reload keeps the list";

    // An expired login leads back to a sign-in that waits for the user.
    service_.start();
    // After a restart the service rejects this sid, so the reload reports the login-expired code
    // as the alert's tag.
    LoginState().setSid("expired");
    fans_->getList(1);
    ASSERT_TRUE(waitFor([&] { return !fans_->isLoading(); }));
    EXPECT_EQ(screen_.alert()->tag(), static_cast<int>(loginExpiredCode));
    screen_.answerAlert("确定");
    screen_.advance(1);
    EXPECT_EQ(topName(), "Login:changeUser");
}

TEST_F(FollowListsScreenTest, RowsOpenTheOtherPageTheContactsOrBindingAndTheCommunityFriends) {
    signIn("xiaomei_mama");
    const Session lele = session("lele_baba");
    std::vector<FriendInfoRoute> friendPages;
    // Each route handler records the route it got and returns a marker screen, so the test can
    // check both the route's fields and the top screen's name.
    app_.screens().add<FriendInfoRoute>([&](const FriendInfoRoute& route) {
        friendPages.push_back(route);
        return std::make_shared<testing::MarkerScreen>("FriendInfo");
    });
    std::vector<BindMobileRoute> bindings;
    app_.screens().add<BindMobileRoute>([&](const BindMobileRoute& route) {
        bindings.push_back(route);
        return std::make_shared<testing::MarkerScreen>("BindMobile");
    });
    app_.markRoute<ContactsRoute>("Contacts");
    app_.markRoute<FriendsRoute>("Friends");
    open(FansViewController::followList);
    const int rows = fans_->table().numberOfRows(0);
    // Two followed entries plus the two closing rows; rows - 2 is the contacts row and rows - 1 is
    // the community-friends row.
    ASSERT_EQ(rows, 4);

    auto back = [&] {
        navigation_->popViewController(false);
        screen_.advance(0.5);
    };
    ASSERT_TRUE(screen_.tap(rowCell(lele.userid)->nameButton()));
    screen_.advance(1);
    EXPECT_EQ(topName(), "FriendInfo");
    back();
    // The avatar opens the same friend page as the name button; this second recorded route carries
    // the user's id and name.
    ASSERT_TRUE(screen_.tap(rowCell(lele.userid)->avatar()));
    screen_.advance(1);
    ASSERT_EQ(friendPages.size(), 2u);
    EXPECT_EQ(friendPages[1].friendUserid, lele.userid);
    EXPECT_EQ(friendPages[1].username, "lele_baba");
    back();

    // The contacts row branches on the local login state: status 1 goes to the binding screen with
    // the number, and the status is passed as the string "1".
    LoginState login;
    login.setMobile("13800001111");
    login.setStatus(1);
    ASSERT_TRUE(screen_.tap(*cellAt(fans_->table(), rows - 2)));
    screen_.advance(1);
    EXPECT_EQ(topName(), "BindMobile");
    ASSERT_EQ(bindings.size(), 1u);
    EXPECT_EQ(bindings[0].telNumber, "13800001111");
    EXPECT_EQ(bindings[0].status, "1");
    back();
    // Status 2 (a verified number) opens the contacts screen instead of the binding screen.
    login.setStatus(2);
    ASSERT_TRUE(screen_.tap(*cellAt(fans_->table(), rows - 2)));
    screen_.advance(1);
    EXPECT_EQ(topName(), "Contacts");
    back();
    ASSERT_TRUE(screen_.tap(*cellAt(fans_->table(), rows - 1)));
    screen_.advance(1);
    EXPECT_EQ(topName(), "Friends");
}

} // namespace
} // namespace tendril
