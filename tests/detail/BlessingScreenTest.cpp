/*
 * Drives the photo detail page through whole exchanges between family accounts: blessing,
 * replying, liking and deleting. Each test then checks the listed rows, the toolbar titles, the
 * message-centre entries and the stored database rows. use is called before acting as another
 * account, and openMine and openTheirs open the page for the photo owner and a visitor. listed
 * flattens the table into texts with replies prefixed by "> ". Failures come from stopping the
 * service or from deleting the photo under an open page.
 */
#include "DetailFixture.h"

#include "detail/BlessLayout.h"
#include "detail/DetailTexts.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

#include <algorithm>

namespace tendril::testing {
namespace {

using namespace platform;

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class BlessingScreenTest : public DetailTest {};

TEST_F(BlessingScreenTest, BlessAndReplyReachBothSidesAndTheMessageCentre) {
    const Session mama = signIn("xiaomei_mama");
    const Session doudou = signIn("doudou_mama");
    const std::string photo = photosOf(mama).at(4);

    // Another family blesses the photo.
    auto theirs = openTheirs(mama, photo);
    // A visitor's blessing closes the input bar, goes first in the list and sets the toolbar count
    // to one.
    bless(*theirs, "祝小美天天开心");
    EXPECT_EQ(theirs->blessSendedView(), nullptr);
    ASSERT_FALSE(listed(*theirs).empty());
    EXPECT_EQ(listed(*theirs).front(), "祝小美天天开心");
    EXPECT_EQ(theirs->toolBar().btnPhotoBless().currentTitle(), "1 祝福");
    closeTop();

    // The owner sees it on her own page and replies to it.
    use(mama);
    // Message-centre entries read as a type and a text: the blessing comes as 0 here and the reply
    // as 1 below.
    EXPECT_TRUE(contains(messagesOfSignedIn(), "0:祝小美天天开心"));
    auto mine = openMine(mama, photo);
    ASSERT_EQ(listed(*mine), std::vector<std::string>{"祝小美天天开心"});
    auto* blessingRow = row(*mine, 0, 0);
    ASSERT_NE(blessingRow, nullptr);
    ASSERT_TRUE(screen_.tap(*blessingRow->replyButton()));
    send(*mine, "谢谢豆豆妈妈");
    EXPECT_EQ(listed(*mine), (std::vector<std::string>{"祝小美天天开心", "> 谢谢豆豆妈妈"}));
    closeTop();

    // The blesser finds the reply under her blessing and in her messages.
    use(doudou);
    EXPECT_TRUE(contains(messagesOfSignedIn(), "1:谢谢豆豆妈妈"));
    theirs = openTheirs(mama, photo);
    auto* blessing = row(*theirs, 0, 0);
    ASSERT_NE(blessing, nullptr);
    ASSERT_NE(blessing->replyCountLabel(), nullptr);
    // The count label shows the one reply, and tapping the row opens that reply under it.
    EXPECT_EQ(blessing->replyCountLabel()->text(), "[1]条");
    ASSERT_TRUE(screen_.tap(*blessing));
    EXPECT_EQ(listed(*theirs), (std::vector<std::string>{"祝小美天天开心", "> 谢谢豆豆妈妈"}));
    // Tapping the blessing again closes its replies.
    blessing = row(*theirs, 0, 0);
    ASSERT_TRUE(screen_.tap(*blessing));
    EXPECT_EQ(listed(*theirs), std::vector<std::string>{"祝小美天天开心"});
}

TEST_F(BlessingScreenTest, AFamilyMembersBlessingIsListedForTheOwner) {
    const Session mama = signIn("xiaomei_mama");
    signIn("xiaomei_baba");
    const std::string photo = photosOf(mama).at(6);
    auto page = openTheirs(mama, photo);
    // A blessing from another account in the owner's family shows on the owner's own page.
    bless(*page, "爸爸爱你");
    closeTop();
    use(mama);
    auto mine = openMine(mama, photo);
    EXPECT_EQ(listed(*mine), std::vector<std::string>{"爸爸爱你"});
}

TEST_F(BlessingScreenTest, EmptyAndOverlongTextsAreRefusedBeforeSending) {
    const Session mama = signIn("xiaomei_mama");
    const std::string photo = photosOf(mama).at(5);
    auto page = openMine(mama, photo);
    ASSERT_TRUE(screen_.tap(page->toolBar().btnPhotoBless()));
    screen_.advance(0.3);
    // Sending with an empty field raises an alert and sends nothing.
    ASSERT_TRUE(screen_.tap(page->blessSendedView()->blessSendedButton()));
    screen_.advance(0.3);
    EXPECT_EQ(screen_.alertMessage(), "请输入您对宝宝的祝福！");
    ASSERT_TRUE(screen_.answerAlert("确定"));

    std::string tooLong;
    // 501 characters are refused with the long-text alert.
    for (int i = 0; i < 501; ++i) tooLong += "福";
    page->blessSendedView()->blessTextField().setText(tooLong);
    ASSERT_TRUE(screen_.tap(page->blessSendedView()->blessSendedButton()));
    screen_.advance(0.3);
    EXPECT_EQ(screen_.alertMessage(), detailtexts::longBlessAlert);
    ASSERT_TRUE(screen_.answerAlert("确定"));
    // Nothing was sent, and the bar keeps the text for another try.
    EXPECT_TRUE(listed(*page).empty());
    ASSERT_NE(page->blessSendedView(), nullptr);
    EXPECT_EQ(page->blessSendedView()->blessTextField().text(), tooLong);

    // A blessing of spaces is sent.
    page->blessSendedView()->blessTextField().setText("  ");
    ASSERT_TRUE(screen_.tap(page->blessSendedView()->blessSendedButton()));
    screen_.advance(0.5);
    // No alert and one listed row show that the blank text went out instead of failing the empty
    // check.
    EXPECT_EQ(screen_.alert(), nullptr);
    EXPECT_EQ(listed(*page).size(), 1u);
}

TEST_F(BlessingScreenTest, TheInputBarRidesOnTheKeyboardAndGoesWithATapOutside) {
    const Session mama = signIn("xiaomei_mama");
    auto page = openMine(mama, photosOf(mama).at(0));
    ASSERT_TRUE(screen_.tap(page->toolBar().btnPhotoBless()));
    auto* bar = page->blessSendedView();
    ASSERT_NE(bar, nullptr);
    // Opening the bar focuses its field. Half a second later the keyboard is up and the bar sits
    // above it.
    EXPECT_TRUE(bar->blessTextField().isFirstResponder());
    screen_.advance(0.5);
    EXPECT_TRUE(screen_.window().keyboard().isVisible());
    // The bar's y is derived from Keyboard::height, so it follows the keyboard's size.
    EXPECT_DOUBLE_EQ(bar->frame().y(), 301 - Keyboard::height + 43);
    // A cover view tagged coverTag stays in place while the bar is open and goes away with it.
    ASSERT_NE(screen_.viewWithTag(PhotoDetailViewController::coverTag), nullptr);

    // A tap beside the bar closes it and the keyboard.
    ASSERT_TRUE(screen_.tap({160, 100}));
    screen_.advance(0.5);
    EXPECT_EQ(page->blessSendedView(), nullptr);
    EXPECT_EQ(screen_.viewWithTag(PhotoDetailViewController::coverTag), nullptr);
    EXPECT_FALSE(screen_.window().keyboard().isVisible());
}

TEST_F(BlessingScreenTest, OneLikePerUser) {
    const Session mama = signIn("xiaomei_mama");
    const Session baba = signIn("xiaomei_baba");
    const Session doudou = signIn("doudou_mama");
    const std::string photo = photosOf(mama).at(3);

    auto page = openTheirs(mama, photo);
    EXPECT_EQ(page->toolBar().toolLikeButton().currentTitle(), "喜欢");
    // A like raises likeNum to 1, switches the title to the liked form and disables the button.
    // The like image shows for likeShowSeconds and then hides.
    ASSERT_TRUE(screen_.tap(page->toolBar().toolLikeButton()));
    EXPECT_EQ(page->likeNum(), "1");
    EXPECT_EQ(page->toolBar().toolLikeButton().currentTitle(), "1 已喜欢");
    EXPECT_FALSE(page->toolBar().toolLikeButton().isEnabled());
    EXPECT_FALSE(page->likeImageView().isHidden());
    screen_.advance(PhotoDetailViewController::likeShowSeconds + 0.1);
    EXPECT_TRUE(page->likeImageView().isHidden());
    // The button cannot be pressed again.
    screen_.tap(page->toolBar().toolLikeButton());
    EXPECT_EQ(page->likeNum(), "1");
    closeTop();

    // Back on the page the like is remembered; the service counts it once.
    page = openTheirs(mama, photo);
    EXPECT_EQ(page->isLike(), 1);
    EXPECT_EQ(page->toolBar().toolLikeButton().currentTitle(), "1 已喜欢");
    // Calling the like service again directly still reports 1, so a second like from the same
    // account is not counted.
    const ServiceReply again = ServiceCall("URL_LIKE").field("photoid", photo).startSynchronous();
    EXPECT_EQ(again.reply["likenum"].intValue(), 1);
    closeTop();

    // Another member of the owner's family likes it too.
    use(baba);
    page = openTheirs(mama, photo);
    // An account that has not liked sees the existing count with the unliked title.
    EXPECT_EQ(page->toolBar().toolLikeButton().currentTitle(), "1 喜欢");
    ASSERT_TRUE(screen_.tap(page->toolBar().toolLikeButton()));
    EXPECT_EQ(page->toolBar().toolLikeButton().currentTitle(), "2 已喜欢");
    (void)doudou;
}

TEST_F(BlessingScreenTest, TheOwnerDeletesAnyBlessingAVisitorOnlyHerOwn) {
    const Session mama = signIn("xiaomei_mama");
    const Session doudou = signIn("doudou_mama");
    const Session baba = signIn("xiaomei_baba");
    const std::string photo = photosOf(mama).at(8);
    use(doudou);
    // Blessings are posted directly through BlessingList, so the page opens with them already
    // stored.
    ASSERT_TRUE(BlessingList::bless(photo, "豆豆的祝福").succeeded());
    use(baba);
    ASSERT_TRUE(BlessingList::bless(photo, "爸爸的祝福").succeeded());

    // A visitor: the delete gesture is offered on her own blessing only.
    use(doudou);
    auto theirs = openTheirs(mama, photo);
    // The newest blessing is listed first.
    ASSERT_EQ(listed(*theirs), (std::vector<std::string>{"爸爸的祝福", "豆豆的祝福"}));
    auto& table = theirs->blessListTableView();
    // Index pairs give the blessing position, then the row within it, 0 being the blessing itself
    // and 1 on its replies. The visitor may delete her own blessing at {1,0} but not the other at
    // {0,0}.
    EXPECT_FALSE(table.swipeToDelete({0, 0}));
    EXPECT_TRUE(table.swipeToDelete({1, 0}));
    closeTop();

    // The owner deletes another person's blessing with the swipe and "删除".
    use(mama);
    auto mine = openMine(mama, photo);
    auto* cell = row(*mine, 0, 0);
    ASSERT_NE(cell, nullptr);
    // A left swipe of 120 points reveals the confirmation button.
    ASSERT_TRUE(screen_.swipe(*cell, {-120, 0}));
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    ASSERT_TRUE(screen_.tap(*cell->deleteConfirmationButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alert(), nullptr) << screen_.alertMessage();
    EXPECT_EQ(listed(*mine), std::vector<std::string>{"豆豆的祝福"});
    EXPECT_EQ(mine->toolBar().btnPhotoBless().currentTitle(), "1 祝福");
    // The deletion also reaches the local database: one stored blessing remains, and the photo's
    // stored count reads "1".
    EXPECT_EQ(database().selectBlessInfoList(1, photo).size(), 1u);
    EXPECT_EQ(database().selectPhotoInfo(photo)->blessnum, "1");
}

TEST_F(BlessingScreenTest, DeletingTheLastReplyLeavesItsBlessingWithNone) {
    const Session mama = signIn("xiaomei_mama");
    const std::string photo = photosOf(mama).at(9);
    ASSERT_TRUE(BlessingList::bless(photo, "妈妈的祝福").succeeded());
    auto mine = openMine(mama, photo);
    ASSERT_TRUE(screen_.tap(*row(*mine, 0, 0)->replyButton()));
    send(*mine, "自己回复");
    ASSERT_EQ(listed(*mine), (std::vector<std::string>{"妈妈的祝福", "> 自己回复"}));
    auto* reply = row(*mine, 0, 1);
    ASSERT_TRUE(mine->blessListTableView().swipeToDelete({0, 1}));
    ASSERT_TRUE(screen_.tap(*reply->deleteConfirmationButton()));
    screen_.advance(0.5);
    EXPECT_EQ(listed(*mine), std::vector<std::string>{"妈妈的祝福"});
    // Removing the only reply resets the count to "0" and recomputes displayHeight, so the row
    // drops the 20 points a reply count keeps.
    EXPECT_EQ(mine->blessings().blessing(0).replyblessnum, "0");
    EXPECT_DOUBLE_EQ(mine->blessings().blessing(0).displayHeight,
                     blesslayout::blessingRowHeight(mine->blessings().blessing(0)));
}

TEST_F(BlessingScreenTest, FailedCallsLeaveEverythingAsItWas) {
    const Session mama = signIn("xiaomei_mama");
    const std::string photo = photosOf(mama).at(0);
    auto mine = openMine(mama, photo);
    const auto before = listed(*mine);
    ASSERT_FALSE(before.empty());

    // With the service stopped, every call below fails and shows an alert.
    service_.stop();
    // The bless fails: the alert, the bar keeps its text, the list is unchanged.
    ASSERT_TRUE(screen_.tap(mine->toolBar().btnPhotoBless()));
    send(*mine, "发不出去的祝福");
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    ASSERT_NE(mine->blessSendedView(), nullptr);
    EXPECT_EQ(mine->blessSendedView()->blessTextField().text(), "发不出去的祝福");
    ASSERT_TRUE(screen_.tap({160, 100}));
    screen_.advance(0.5);

    // The deletion fails: the row and its stored copy stay.
    auto* first = row(*mine, 0, 0);
    ASSERT_TRUE(mine->blessListTableView().swipeToDelete({0, 0}));
    ASSERT_TRUE(screen_.tap(*first->deleteConfirmationButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "网络连接失败，请稍后再试");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(listed(*mine), before);
    EXPECT_EQ(database().selectBlessInfoList(1, photo).size(), before.size());

    // The like fails: still not liked.
    const std::string likes = mine->toolBar().toolLikeButton().currentTitle();
    ASSERT_TRUE(screen_.tap(mine->toolBar().toolLikeButton()));
    screen_.advance(0.3);
    // The like's alert text is only checked to be non-empty.
    EXPECT_FALSE(screen_.alertMessage().empty());
    ASSERT_TRUE(screen_.answerAlert("确定"));
    EXPECT_EQ(mine->toolBar().toolLikeButton().currentTitle(), likes);
    EXPECT_TRUE(mine->toolBar().toolLikeButton().isEnabled());
}

TEST_F(BlessingScreenTest, ThePhotoDeletedMeanwhileEndsThePage) {
    const Session mama = signIn("xiaomei_mama");
    const Session doudou = signIn("doudou_mama");
    const std::string photo = photosOf(mama).at(7);
    auto theirs = openTheirs(mama, photo);
    ASSERT_EQ(navigation_->topViewController(), theirs.get());

    use(mama);
    ASSERT_TRUE(ServiceCall("URL_DELETEPHOTO").field("photoid", photo).startSynchronous().succeeded());
    use(doudou);

    // A like on the deleted photo gets the not-found alert. After it is answered, the stack
    // returns to opener_ and the app's isMyRefresh reads "YES".
    ASSERT_TRUE(screen_.tap(theirs->toolBar().toolLikeButton()));
    screen_.advance(0.3);
    EXPECT_EQ(screen_.alertMessage(), "照片不存在或已被删除");
    ASSERT_TRUE(screen_.answerAlert("确定"));
    screen_.advance(0.5);
    EXPECT_EQ(navigation_->topViewController(), opener_.get());
    EXPECT_EQ(app_.isMyRefresh(), "YES");
}

TEST_F(BlessingScreenTest, AuthorsOpenTheirPageOrTheHomeTab) {
    const Session mama = signIn("xiaomei_mama");
    const Session doudou = signIn("doudou_mama");
    const std::string photo = photosOf(mama).at(0);
    use(doudou);
    ASSERT_TRUE(BlessingList::bless(photo, "来自豆豆").succeeded());
    use(mama);
    auto mine = openMine(mama, photo);
    auto* author = row(*mine, 0, 0);
    ASSERT_NE(author, nullptr);
    // Tapping an author's avatar opens a FriendInfo screen, which is popped without animation
    // before the next step.
    ASSERT_TRUE(screen_.tap(*author->avatar()));
    screen_.advance(0.5);
    EXPECT_NE(screen_.viewWithClass("FriendInfo"), nullptr);
    navigation_->popViewController(false);
    screen_.advance(0.5);
    // The owner's own name leads back to the root of the stack.
    mine->baseScrollView().setContentOffset({0, 0});
    ASSERT_TRUE(screen_.tap(mine->ownerBar().username()));
    screen_.advance(0.5);
    EXPECT_EQ(navigation_->topViewController(), opener_.get());
}

} // namespace
} // namespace tendril::testing
