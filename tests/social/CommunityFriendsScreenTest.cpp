/*
 * Drives the community-friends screen through the social test fixture and checks its list, its
 * invite button and its failure paths. open() first shows a marker screen so that going back has
 * somewhere to land, then pushes a new FriendsViewController and lets it load. tick() taps one row
 * to toggle its checkmark. The tests cover the loaded list of two-way follows, inviting with and
 * without ticks, a failed invite that keeps the ticks, a failed load that pops back to the marker,
 * and an expired session that ends on the change-user sign-in.
 */
#include "SocialScreenFixture.h"
#include "social/screens/FriendsViewController.h"

namespace tendril {
namespace {

using namespace platform;
using testing::SocialScreenTest;

class CommunityFriendsScreenTest : public SocialScreenTest {
protected:
    // The failed-load test relies on this order: it expects popping the friends screen to land on
    // the "Opener" marker.
    FriendsViewController& open() {
        // Under a screen to go back to.
        show(std::make_shared<testing::MarkerScreen>("Opener"));
        friends_ = std::make_shared<FriendsViewController>();
        navigation_->pushViewController(friends_, false);
        // One second of simulated time lets the list request finish, so callers can read friends()
        // straight away.
        screen_.advance(1);
        return *friends_;
    }
    void tick(int row) {
        // ASSERT inside a void helper only returns from the helper, so the test itself goes on
        // after a failed tap.
        ASSERT_TRUE(screen_.tap(*cellAt(friends_->table(), row)));
        screen_.advance(0.3);
    }

    std::shared_ptr<FriendsViewController> friends_;
};

TEST_F(CommunityFriendsScreenTest, TickedFriendsAreInvitedAndNoTickSendsNothing) {
    signIn("xiaomei_mama");
    const Session doudou = session("doudou_mama"), lele = session("lele_baba");
    open();
    // The title embeds the product's own name, which is part of the tested text.
    EXPECT_EQ(friends_->title(), "Qarto好友");
    // The friends are the accounts she and the other follow both ways.
    ASSERT_EQ(friends_->friends().size(), 2u);
    EXPECT_EQ(friends_->friends()[0].friendID, doudou.userid);
    EXPECT_EQ(friends_->friends()[0].friendname, "doudou_mama");
    EXPECT_EQ(friends_->friends()[1].friendID, lele.userid);

    ASSERT_TRUE(screen_.tap(friends_->inviteButton()));
    screen_.advance(0.5);
    // With nothing ticked, the invite button only shows a notice and sends no request.
    EXPECT_EQ(screen_.alertMessage(), "您还没有邀请好友");
    screen_.answerAlert("确定");

    // Row 1 is ticked once and row 0 is ticked twice, which leaves row 0 cleared, so the selected
    // ids equal the second friend's id alone.
    tick(1);
    EXPECT_EQ(friends_->table().cellForRow({0, 1})->accessoryType(), TableViewCellAccessory::Checkmark);
    tick(0);
    tick(0);
    EXPECT_EQ(friends_->table().cellForRow({0, 0})->accessoryType(), TableViewCellAccessory::None);
    EXPECT_EQ(selectedFriendIds(friends_->friends()), lele.userid);

    ASSERT_TRUE(screen_.tap(friends_->inviteButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "邀请私信发送成功，被邀请人登录Qarto网站后就会收到您发的私信。");
    screen_.answerAlert("确定");
    EXPECT_EQ(topName(), "FriendsViewController");
}

TEST_F(CommunityFriendsScreenTest, AFailedInvitationKeepsTheTicksAndAFailedLoadGoesBack) {
    signIn("xiaomei_mama");
    open();
    tick(0);
    // Stopping the service makes the invite request fail after row 0 is ticked, so the check below
    // proves the tick survives the failure.
    service_.stop();
    ASSERT_TRUE(screen_.tap(friends_->inviteButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    screen_.answerAlert("确定");
    screen_.advance(1);
    EXPECT_EQ(topName(), "FriendsViewController");
    EXPECT_TRUE(friends_->friends()[0].selected);

    // A new controller is pushed while the service is still down, so its own load fails; answering
    // that alert pops back to the opener.
    navigation_->popViewController(false);
    friends_ = std::make_shared<FriendsViewController>();
    navigation_->pushViewController(friends_, false);
    screen_.advance(1);
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    screen_.answerAlert("确定");
    screen_.advance(1);
    EXPECT_EQ(topName(), "Opener");
}

TEST_F(CommunityFriendsScreenTest, AnExpiredLoginLeadsToTheNewSignIn) {
    signIn("xiaomei_mama");
    // The service rejects this sid, so the list load reports the login-expired code as the alert's
    // tag.
    LoginState().setSid("expired");
    open();
    EXPECT_EQ(screen_.alert()->tag(), static_cast<int>(loginExpiredCode));
    screen_.answerAlert("确定");
    screen_.advance(1);
    EXPECT_EQ(topName(), "Login:changeUser");
}

} // namespace
} // namespace tendril
