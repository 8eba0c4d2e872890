/*
 * Tests alerts and action sheets through a ScreenTester, which reports what is on screen and can
 * tap or answer it. A Listener serves as delegate for both kinds and records each callback as a
 * string, so a test compares the whole sequence of calls at once. The tests cover the index and
 * tag passed to the delegate, alerts shown one at a time, action sheet button order, a dismiss
 * handler that drops its own delegate, and an alert shown before any window is key.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

using namespace tendril::platform;

namespace {

struct Listener : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> calls;
    // Click and dismiss entries carry the alert's tag and button index, so a mix-up between alerts
    // or buttons shows in the string.
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        calls.push_back("clicked " + std::to_string(alert.tag()) + ":" + std::to_string(index));
    }
    void alertViewDidDismiss(AlertView& alert, int index) override {
        calls.push_back("dismissed " + std::to_string(alert.tag()) + ":" + std::to_string(index));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override {
        calls.push_back("sheet " + std::to_string(index));
    }
};

} // namespace

TEST(AlertTest, ButtonIndexReachesTheDelegateWithTheTag) {
    ScreenTester screen;
    Listener listener;
    auto alert =
        std::make_shared<AlertView>("", "登录已失效", &listener, "确定", std::vector<std::string>{"重试"});
    alert->setTag(160432131);
    alert->show();

    ASSERT_EQ(screen.alert(), alert.get());
    EXPECT_EQ(screen.alertMessage(), "登录已失效");
    EXPECT_EQ(screen.alertButtons(), (std::vector<std::string>{"确定", "重试"}));
    // The cancel title takes index 0 and the other titles follow it, so the one other title is
    // index 1.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    // The alert's own buttons are real: tapping "重试" presses index 1.
    ASSERT_TRUE(screen.tap(*screen.button("重试", alert.get())));
    // The click is reported before the dismiss, both with index 1.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"clicked 160432131:1", "dismissed 160432131:1"}));
    EXPECT_EQ(screen.alert(), nullptr);
    EXPECT_FALSE(alert->isOnScreen());
}

TEST(AlertTest, AlertsAreShownOneAtATime) {
    ScreenTester screen;
    Listener listener;
    auto first = std::make_shared<AlertView>("一", "", &listener, "确定");
    first->setTag(1);
    auto second = std::make_shared<AlertView>("二", "", &listener, "确定");
    second->setTag(2);
    first->show();
    // The second show waits in the queue until the first alert is answered.
    second->show();
    EXPECT_EQ(screen.alertTitle(), "一");
    EXPECT_FALSE(second->isOnScreen());
    EXPECT_TRUE(screen.answerAlert("确定"));
    EXPECT_EQ(screen.alertTitle(), "二");
    EXPECT_TRUE(second->isOnScreen());
    second->dismissWithClickedButtonIndex(0, true);
    // Dismissed by code: no click reaches the delegate.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"clicked 1:0", "dismissed 1:0", "dismissed 2:0"}));
    // With nothing on screen answerAlert reports false.
    EXPECT_FALSE(screen.answerAlert(0));
}

TEST(AlertTest, ActionSheetIndexOrderPutsDestructiveFirstAndCancelLast) {
    ScreenTester screen;
    Listener listener;
    auto sheet = std::make_shared<ActionSheet>("真舍得删宝宝照片呀？", &listener, "舍不得", "删除",
                                               std::vector<std::string>{"保存"});
    sheet->showInView(screen.window());
    // Destructive comes first at 0, the other title at 1 and cancel last at 2; addButtonWithTitle
    // inserts before cancel, returning 2 and moving cancel to 3.
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->addButtonWithTitle("分享"), 2);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    ASSERT_EQ(screen.actionSheet(), sheet.get());
    // A sheet is reported by actionSheet, not alert, yet alertButtons lists its titles in index
    // order.
    EXPECT_EQ(screen.alert(), nullptr);
    EXPECT_EQ(screen.alertButtons(), (std::vector<std::string>{"删除", "保存", "分享", "舍不得"}));
    EXPECT_TRUE(screen.answerAlert("删除"));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"sheet 0"});
}

TEST(AlertTest, DelegateMayDropItsOwnerWhileDismissing) {
    ScreenTester screen;
    auto listener = std::make_unique<Listener>();
    auto alert = std::make_shared<AlertView>("", "删除成功", listener.get(), "确定");
    int dismissed = -1;
    // The handler destroys the Listener during the dismiss; with the delegate cleared, nothing
    // calls into it afterwards.
    alert->onDismiss = [&](int index) {
        dismissed = index;
        listener.reset();
    };
    alert->setDelegate(nullptr);
    alert->show();
    AlertView* raw = alert.get();
    // From here the test holds only a raw pointer, and the shown alert must still be there to
    // answer.
    alert.reset();
    EXPECT_EQ(screen.alert(), raw);
    EXPECT_TRUE(screen.answerAlert(0));
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(listener, nullptr);
}

TEST(AlertTest, AnAlertQueuedWithoutAKeyWindowNeverHoldsUpTheQueue) {
    // Clears alerts left in the shared queue by earlier tests.
    AlertQueue::shared().clear();
    auto early = std::make_shared<AlertView>("", "早", nullptr, "确定");
    {
        // A launch that fails before any window is key queues its alert with nowhere to go.
        auto gone = std::make_shared<Window>();
        gone->makeKeyAndVisible();
        gone.reset();
        early->show();
        EXPECT_FALSE(early->isOnScreen());
    }
    // The window that becomes key shows it, and the alerts after it follow.
    ScreenTester screen;
    // Showing it again once a window is key puts it up, and answering it once moves on to the
    // later alert.
    early->show();
    EXPECT_EQ(screen.alertMessage(), "早");
    auto later = std::make_shared<AlertView>("", "晚", nullptr, "确定");
    later->show();
    EXPECT_TRUE(screen.answerAlert("确定"));
    EXPECT_EQ(screen.alertMessage(), "晚");

    // A panel whose window let it go (emptied behind its back) is put back by the next one.
    screen.alert()->removeFromSuperview();
    auto next = std::make_shared<AlertView>("", "再", nullptr, "确定");
    next->show();
    // The removed later alert is put back first, and next waits behind it.
    EXPECT_TRUE(later->isOnScreen());
    EXPECT_TRUE(screen.answerAlert("确定"));
    EXPECT_EQ(screen.alertMessage(), "再");
    EXPECT_TRUE(screen.answerAlert("确定"));
    EXPECT_EQ(screen.alert(), nullptr);
}
