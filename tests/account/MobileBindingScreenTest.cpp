/*
 * Walks the mobile binding flow through the account fixture. It goes from the edit-user row to the
 * bind screen, the verify form, the success screen, the phone book upload and the unbinding. Each
 * step checks the screens, and also the service's own view fetched with call. verify() casts the
 * navigation stack's top controller, so it yields null while another screen is on top. LoginState
 * is read after each step: it moves 0 → 1 → 2 as a code is sent and accepted, and back to 0 with
 * an empty mobile once the number is removed, matching the status the service reports.
 */
#include "AccountScreenFixture.h"
#include "account/screens/BindMobileViewController.h"
#include "account/screens/BindSuccessViewController.h"
#include "account/screens/EditUserViewController.h"
#include "account/screens/VerifyViewController.h"
#include "platform/foundation/Bundle.h"
#include "shared/routes/SocialRoutes.h"

namespace tendril {
namespace {

using namespace platform;
using testing::AccountScreenTest;

// An eleven-digit number; the form shows it grouped with dashes, as 138-1234-5678, once editing
// ends.
constexpr const char* number = "13812345678";

class MobileBindingScreenTest : public AccountScreenTest {
protected:
    VerifyViewController* verify() {
        return dynamic_cast<VerifyViewController*>(navigation_->topViewController());
    }
    void typeInto(TextField& field, const std::string& text) {
        ASSERT_TRUE(screen_.tap(field));
        ASSERT_TRUE(screen_.type(text));
    }
    // Queries the service directly rather than through a screen, so a case can check that the
    // server agrees with LoginState.
    JsonValue serviceStatus() { return call("URL_BINDSTATUS").reply; }
};

TEST_F(MobileBindingScreenTest, BindWithTheTypedCodeUploadThePhoneBookAndUnbind) {
    // Registering the route under the name "Contacts" lets topName confirm that the phone-book
    // step opened it.
    app_.markRoute<ContactsRoute>("Contacts");
    signIn("doudou_mama");
    // Two cards. The second has no TEL line, so the upload checked later holds two entries, both
    // from the first card, with the spaces kept.
    ASSERT_TRUE(
        files::writeAtomically(app_.home() / "Contacts.vcf",
                               "BEGIN:VCARD\nVERSION:3.0\nN:Wang;Mei;;;\nTEL:138 0000 1111\nTEL:+86 10 5555\n"
                               "END:VCARD\nBEGIN:VCARD\nVERSION:3.0\nN:;;;;\nFN:Nobody\nEND:VCARD\n"));
    show(std::make_shared<EditUserViewController>());
    ASSERT_TRUE(screen_.tap(*screen_.viewWithText("未绑定")->superview())); // the mobile row
    screen_.advance(1);
    ASSERT_EQ(topName(), "BindMobileViewController");
    ASSERT_TRUE(screen_.tap(*screen_.button("绑定手机号码")));
    screen_.advance(1);
    auto* form = verify();
    ASSERT_NE(form, nullptr);
    // The code area stays hidden and send stays disabled until a full number is typed.
    EXPECT_TRUE(form->verifyView().isHidden());
    EXPECT_FALSE(form->sendCodeButton().isEnabled());

    // Ten digits leave send disabled, the eleventh enables it, and a twelfth is dropped.
    typeInto(form->inputNumberField(), "1381234567");
    EXPECT_FALSE(form->sendCodeButton().isEnabled());
    ASSERT_TRUE(screen_.type("8"));
    EXPECT_TRUE(form->sendCodeButton().isEnabled());
    screen_.type("9"); // a twelfth digit is refused
    EXPECT_EQ(form->inputNumberField().text(), number);
    form->inputNumberField().resignFirstResponder();
    EXPECT_EQ(form->inputNumberField().text(), "138-1234-5678");

    ASSERT_TRUE(screen_.tap(form->sendCodeButton()));
    screen_.advance(0.5);
    // Sending the code already sets status 1 and stores the number, before any verification.
    EXPECT_EQ(screen_.alertMessage(), "验证码已发送，请查收短信");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"确认"}));
    screen_.answerAlert("确认");
    EXPECT_FALSE(form->verifyView().isHidden());
    EXPECT_FALSE(form->sendCodeButton().isEnabled());
    EXPECT_EQ(LoginState().status(), 1);
    EXPECT_EQ(LoginState().mobile(), number);
    // Send stays disabled after the alert and becomes enabled only once resendDelay has passed.
    screen_.advance(VerifyViewController::resendDelay);
    EXPECT_TRUE(form->sendCodeButton().isEnabled());

    // A wrong code: the service's message, and the user may type again.
    typeInto(form->inputverifyNumber(), "000000");
    ASSERT_TRUE(screen_.tap(form->nextButton()));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "验证码不正确");
    screen_.answerAlert("确定");
    EXPECT_EQ(topName(), "VerifyViewController");
    EXPECT_EQ(LoginState().status(), 1);

    // devCode gives the code the service issued for this number, so this attempt succeeds.
    form->inputverifyNumber().setText(devCode(number));
    ASSERT_TRUE(screen_.tap(form->nextButton()));
    screen_.advance(1);
    auto* bound = dynamic_cast<BindSuccessViewController*>(navigation_->topViewController());
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->lblMobile().text(), "138-1234-5678");
    EXPECT_EQ(LoginState().status(), 2);
    // The service reports status 2 as well, matching LoginState.
    EXPECT_EQ(serviceStatus()["status"].intValue(), 2);

    ASSERT_TRUE(screen_.tap(*screen_.button("匹配手机通讯录亲友")));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertTitle(), "匹配手机通讯录亲友");
    EXPECT_EQ(screen_.alertMessage(), "看看手机通讯录里谁也在使用Tendril，需要读取上传通讯录匹配。");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"找亲友", "取消"}));
    // Confirming reads the contacts file, uploads it and pushes the Contacts screen.
    screen_.answerAlert("找亲友");
    screen_.advance(1);
    EXPECT_EQ(topName(), "Contacts");
    auto phonebook =
        call("URL_GETPHONEBOOK", {{"pageoffset", "1"}, {"hitperpage", "1000"}}).reply["phonebook"];
    ASSERT_EQ(phonebook.size(), 2u);
    EXPECT_EQ(phonebook[0]["name"].text(), "Mei Wang");
    EXPECT_EQ(phonebook[0]["mobile"].text(), "138 0000 1111");
    EXPECT_EQ(phonebook[1]["mobile"].text(), "+86 10 5555");
    // Popping without animation returns to the success screen, where the unbind button is tapped.
    navigation_->popViewController(false);
    screen_.advance(1);

    ASSERT_TRUE(screen_.tap(*screen_.button("解除绑定")));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertTitle(), "手机号码解绑");
    EXPECT_EQ(screen_.alertMessage(), "解绑后，你手机通讯录中的亲友将无法找到你，你也无法找到他们。");
    // Answering yes unbinds on the service, clears status and mobile locally, and leaves the
    // verify form on top.
    screen_.answerAlert("是");
    screen_.advance(1);
    EXPECT_EQ(topName(), "VerifyViewController");
    EXPECT_EQ(LoginState().status(), 0);
    EXPECT_EQ(LoginState().mobile(), "");
    EXPECT_EQ(serviceStatus()["status"].intValue(), 0);
}

TEST_F(MobileBindingScreenTest, BackFromTheBoundNumberReturnsToTheOwnAccount) {
    signIn("doudou_mama");
    show(std::make_shared<EditUserViewController>());
    push(std::make_shared<BindMobileViewController>());
    // With the stack built directly, back from the success screen skips the verify and bind
    // screens and returns to the account editor.
    push(std::make_shared<VerifyViewController>("", "initVerify"));
    push(std::make_shared<BindSuccessViewController>(number));
    ASSERT_TRUE(screen_.tap(*screen_.button("返回")));
    screen_.advance(1);
    EXPECT_EQ(topName(), "EditUserViewController");
}

TEST_F(MobileBindingScreenTest, APastedNumberWithDashesCountsElevenAndFastVerifySendsAtOnce) {
    signIn("doudou_mama");
    show(std::make_shared<VerifyViewController>("", "initVerify"));
    auto* form = verify();
    ASSERT_TRUE(screen_.tap(form->inputNumberField()));
    // A pasted number with dashes counts as eleven digits, so send becomes enabled at once.
    EXPECT_TRUE(form->inputNumberField().insertText("138-1234-5678"));
    EXPECT_TRUE(form->sendCodeButton().isEnabled());

    // "fastVerify" sends the code as soon as the screen appears, showing the number formatted and
    // the code area open.
    push(std::make_shared<VerifyViewController>(number, "fastVerify"));
    EXPECT_EQ(screen_.alertMessage(), "验证码已发送，请查收短信");
    screen_.answerAlert("确认");
    EXPECT_EQ(verify()->inputNumberField().text(), "138-1234-5678");
    EXPECT_FALSE(verify()->verifyView().isHidden());
    EXPECT_FALSE(devCode(number).empty());

    // A single space counts as an empty number, and the next button refuses it with an alert.
    verify()->inputNumberField().setText(" ");
    ASSERT_TRUE(screen_.tap(verify()->nextButton()));
    EXPECT_EQ(screen_.alertMessage(), "手机号不能为空，请输入");
    screen_.answerAlert("确定");
}

TEST_F(MobileBindingScreenTest, ANumberAwaitingVerificationCanBeVerifiedOrDeleted) {
    signIn("doudou_mama");
    // Sending a code first leaves the number awaiting verification, so a controller built with the
    // number and "1" shows it as unverified with verify and delete buttons.
    ASSERT_TRUE(call("URL_SENDVERIFYCODE", {{"mobile", number}}).succeeded());
    auto bind = std::make_shared<BindMobileViewController>(number, "1");
    show(bind);
    ASSERT_NE(bind->lbltelnumber(), nullptr);
    EXPECT_EQ(bind->lbltelnumber()->text(), "138-1234-5678");
    EXPECT_EQ(bind->lblstatus()->text(), "未验证");
    EXPECT_NE(screen_.button("马上验证"), nullptr);

    ASSERT_TRUE(screen_.tap(*screen_.button("删除")));
    screen_.advance(0.5);
    EXPECT_EQ(screen_.alertMessage(), "是否删除手机号码？");
    EXPECT_EQ(screen_.alertButtons(), (std::vector<std::string>{"是", "否"}));
    screen_.answerAlert("是");
    screen_.advance(1);
    EXPECT_EQ(serviceStatus()["status"].intValue(), 0);
    EXPECT_EQ(LoginState().status(), 0);
    EXPECT_EQ(LoginState().mobile(), "");
    // Once the number is deleted the number label is gone, and the screen offers a fresh binding
    // with no delete button.
    EXPECT_EQ(bind->lbltelnumber(), nullptr);
    EXPECT_NE(screen_.button("绑定手机号码"), nullptr);
    EXPECT_EQ(screen_.button("删除"), nullptr);
}

TEST_F(MobileBindingScreenTest, AFailedStatusQueryAlertsAndOffersAFreshBinding) {
    signIn("doudou_mama");
    // With the service stopped the status query fails; the controller alerts, falls back to status
    // "0" with an empty number, and offers a new binding.
    service_.stop();
    auto bind = std::make_shared<BindMobileViewController>(number, "1");
    show(bind);
    EXPECT_EQ(screen_.alertMessage(), Bundle::main().localizedString("ERR_FAILED"));
    screen_.answerAlert("确定");
    EXPECT_EQ(bind->status(), "0");
    EXPECT_EQ(bind->telNumber(), "");
    EXPECT_NE(screen_.button("绑定手机号码"), nullptr);
}

} // namespace
} // namespace tendril
