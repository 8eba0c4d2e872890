/*
 * Drives the feedback thread and the about screen through the shared account-screen fixture,
 * checking both what the user sees and what leaves the app. The feedback cases open an
 * opinionsViewController through openThread, which keeps it in thread_. This lets submit and the
 * assertions reach the same controller. submit taps send and then waits for the alert that ends
 * both a successful and a failed submission. The about case checks the bundle version text, then
 * checks that the second and third table rows ask the system sheets to open the community address
 * and to place a confirmed phone call.
 */
#include "AccountScreenFixture.h"
#include "account/screens/AboutViewController.h"
#include "account/screens/opinionsViewController.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/SystemSheets.h"
#include "platform/foundation/Bundle.h"

namespace tendril {
namespace {

using namespace platform;
using testing::AccountScreenTest;

class FeedbackScreenTest : public AccountScreenTest {
protected:
    // Stores the controller in thread_ as well as returning it, because submit reaches the send
    // button only through that field, so this call must come first.
    std::shared_ptr<opinionsViewController> openThread() {
        thread_ = std::make_shared<opinionsViewController>();
        show(thread_);
        return thread_;
    }
    // Waits for an alert rather than a fixed time, since success and failure both end in one; the
    // caller then reads its message and buttons.
    void submit() {
        ASSERT_TRUE(screen_.tap(thread_->feedbackSendedButton()));
        waitFor([&] { return screen_.alert() != nullptr; });
    }
    std::shared_ptr<opinionsViewController> thread_;
};

TEST_F(FeedbackScreenTest, AFirstFeedbackIsSentUntrimmedWithTheDeviceAndTheThreadReloads) {
    signIn("lele_baba");
    openThread();
    EXPECT_EQ(screen_.alert(), nullptr) << "no thread yet is no failure";
    EXPECT_TRUE(thread_->bubbleTexts().empty());

    ASSERT_TRUE(screen_.tap(thread_->feedbackTextField()));
    // The two spaces on each side stay in the text, and the first bubble checked below shows them
    // untrimmed.
    ASSERT_TRUE(screen_.type("  照片上传很快  "));
    submit();
    EXPECT_EQ(screen_.alertMessage(), "提交成功，谢谢您的意见和建议\n产品经理收到后24小时内答复");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"我知道了"}));
    // The field is emptied as soon as the send succeeds, before the alert is answered.
    EXPECT_EQ(thread_->feedbackTextField().text(), "");
    screen_.answerAlert("我知道了");
    // One second after the alert closes lets the thread reload, giving the user's bubble followed
    // by the team's reply.
    screen_.advance(1);

    const auto& device = DeviceInfo::current();
    ASSERT_EQ(thread_->bubbleTexts().size(), 2u);
    // The user bubble joins the typed text, the device model and the system version with newlines,
    // each after its own label.
    EXPECT_EQ(thread_->bubbleTexts()[0]->text(),
              "我:  照片上传很快  \n手机型号：" + device.model() + "\n系统版本：" + device.systemVersion());
    EXPECT_TRUE(thread_->bubbleTexts()[1]->text().starts_with("Tendril团队:"));
    EXPECT_GT(thread_->scrollView().contentSize().height, 0);
}

TEST_F(FeedbackScreenTest, EmptyTextIsRefusedAndAFailedSubmissionKeepsTheText) {
    signIn("lele_baba");
    openThread();
    // A plain space and a full-width space together count as empty, so the refusal alert is
    // already up right after the tap, with no wait.
    thread_->feedbackTextField().setText(" 　 ");
    ASSERT_TRUE(screen_.tap(thread_->feedbackSendedButton()));
    EXPECT_EQ(screen_.alertMessage(), "内容不能为空，请输入");
    screen_.answerAlert("确定");

    thread_->feedbackTextField().setText("宝宝的相册打不开");
    // With the service stopped the next submission fails; the alert shows the bundle's ERR_FAILED
    // string and the typed text stays in the field.
    service_.stop();
    submit();
    EXPECT_EQ(screen_.alertMessage(), Bundle::main().localizedString("ERR_FAILED"));
    screen_.answerAlert("确定");
    EXPECT_EQ(thread_->feedbackTextField().text(), "宝宝的相册打不开");
}

TEST_F(FeedbackScreenTest, APastedLongTextKeepsTwoThousandBytes) {
    signIn("lele_baba");
    openThread();
    ASSERT_TRUE(screen_.tap(thread_->feedbackTextField())) << screen_.alertMessage() << "\n" << screen_.dump();
    std::string pasted;
    // 3000 copies of one CJK character are pasted in a single insert; the field keeps 1000 of
    // them.
    for (int i = 0; i < 3000; ++i) pasted += "好";
    ASSERT_TRUE(thread_->feedbackTextField().insertText(pasted));
    EXPECT_EQ(characterCount(thread_->feedbackTextField().text()), 1000u);
}

TEST_F(FeedbackScreenTest, TheInputBarRidesAboveTheKeyboard) {
    signIn("lele_baba");
    openThread();
    EXPECT_EQ(thread_->feedbackSendedView().frame().y(), opinionsViewController::barTop);
    ASSERT_TRUE(screen_.tap(thread_->feedbackTextField()));
    screen_.advance(1);
    // While the field has focus the bar sits 216 above barTop, and it returns to barTop once focus
    // is resigned and a second passes.
    EXPECT_EQ(thread_->feedbackSendedView().frame().y(), opinionsViewController::barTop - 216);
    thread_->feedbackTextField().resignFirstResponder();
    screen_.advance(1);
    EXPECT_EQ(thread_->feedbackSendedView().frame().y(), opinionsViewController::barTop);
}

using AboutScreenTest = AccountScreenTest;

TEST_F(AboutScreenTest, ShowsTheBundleVersionAndOpensTheSiteAndThePhone) {
    signIn("lele_baba");
    auto about = std::make_shared<AboutViewController>();
    show(about);
    const Bundle& bundle = Bundle::main();
    EXPECT_NE(screen_.viewWithText("版本 " + bundle.bundleVersion()), nullptr) << screen_.dump();
    EXPECT_EQ(about->urlLabel().text(), bundle.localizedString("COMMUNITY_URL"));

    // Clearing the records first makes the two taps below the only entries, so index 0 is row 1
    // (the site) and index 1 is row 2 (the call).
    SystemSheets::shared().clearRecords();
    ASSERT_TRUE(tapRow(about->aboutTableView(), 0, 1));
    ASSERT_TRUE(tapRow(about->aboutTableView(), 0, 2));
    auto records = SystemSheets::shared().records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].request.kind, SheetKind::OpenAddress);
    EXPECT_EQ(records[0].request.address, bundle.localizedString("COMMUNITY_URL"));
    EXPECT_EQ(records[1].request.kind, SheetKind::PhoneCall);
    EXPECT_TRUE(records[1].request.confirm);
    // The dialled address is SERVICE_PHONE passed through dialledServiceNumber, not the string as
    // written in the table.
    EXPECT_EQ(records[1].request.address, dialledServiceNumber(bundle.localizedString("SERVICE_PHONE")));
}

} // namespace
} // namespace tendril
