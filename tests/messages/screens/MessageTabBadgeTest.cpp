#include "MessageCentreFixture.h"
#include "app/TendrilViewController.h"
#include "messages/screens/BlessMessageCell.h"
#include "platform/ui/Label.h"

namespace tendril {
namespace {

using namespace platform;
using testing::MessageCentreTest;

// The message tab inside the real tab shell: the shell polls the new-blessing count, the
// message centre lists the blessings and marks them read.
class MessageTabBadgeTest : public MessageCentreTest {
protected:
    void SetUp() override { Bundle::main().setString("CACHE_OPERATION", "false"); }

    void openTabs() {
        tabs_ = std::make_shared<TendrilViewController>();
        screen_.show(tabs_);
        screen_.advance(0.5);
    }
    MessageViewController& messageCentre() {
        return dynamic_cast<MessageViewController&>(*tabs_->msgNaviController().viewControllers().front());
    }
    std::string badgeText() {
        auto* badge = tabs_->badgeImageView();
        if (!badge || badge->subviews().empty()) return "";
        auto* label = dynamic_cast<Label*>(badge->subviews().front().get());
        return label ? label->text() : "";
    }
    void blessAs(const Session& who, const std::string& words) {
        const ServiceReply reply =
            as(who, "URL_BLESS", {{"photoid", newestPhotoOf(me_)}, {"blessdesc", words}});
        ASSERT_TRUE(reply.succeeded()) << reply.failureMessage();
    }
    void finishWorkers() {
        WorkerPool::shared().waitIdle();
        screen_.settle();
    }

    std::shared_ptr<TendrilViewController> tabs_;
};

TEST_F(MessageTabBadgeTest, ABlessingRaisesTheBadgeWithinOnePollAndReadingClearsIt) {
    signIn("xiaomei_mama");
    const Session doudou = session("doudou_mama");
    ASSERT_TRUE(as(me_, "URL_UPDATEBLESSNEWFLAG").succeeded());
    openTabs();
    screen_.advance(TendrilViewController::pollInterval);
    EXPECT_FALSE(tabs_->isBadgeShown()) << "everything was read";

    blessAs(doudou, "豆豆来祝福");
    screen_.advance(TendrilViewController::pollInterval);
    ASSERT_TRUE(tabs_->isBadgeShown());
    EXPECT_EQ(badgeText(), "1");

    // Opening the tab lists the blessing; the shell marks it read and the badge goes.
    ASSERT_TRUE(screen_.tap(*tabs_->tabButton(4)));
    centre_ = std::static_pointer_cast<MessageViewController>(messageCentre().shared_from_this());
    ASSERT_TRUE(waitForList(MessageViewController::blessList));
    finishWorkers();
    ASSERT_FALSE(centre_->blessListData().empty());
    EXPECT_EQ(centre_->blessListData()[0].response_desc, "豆豆来祝福");
    EXPECT_EQ(centre_->blessListData()[0].userid, doudou.userid);
    EXPECT_FALSE(tabs_->isBadgeShown());
    EXPECT_EQ(as(me_, "URL_GETBLESSNEWCOUNT").reply["newcount"].intValue(), 0);

    // A new blessing while the tab is shown: the next poll raises the badge, and touching a
    // row marks the blessings read at once.
    blessAs(doudou, "又来祝福");
    screen_.advance(TendrilViewController::pollInterval);
    ASSERT_TRUE(tabs_->isBadgeShown());
    auto& table = centre_->table(MessageViewController::blessList);
    auto* cell = dynamic_cast<BlessMessageCell*>(table.cellForRow({0, 0}));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(screen_.tap(cell->avatar()));
    EXPECT_FALSE(tabs_->isBadgeShown()) << "the badge goes with the screen's own call";
    EXPECT_EQ(as(me_, "URL_GETBLESSNEWCOUNT").reply["newcount"].intValue(), 0);
    screen_.advance(0.5);
    EXPECT_EQ(std::string(tabs_->msgNaviController().topViewController()->className()), "FriendInfo");
}

} // namespace
} // namespace tendril
