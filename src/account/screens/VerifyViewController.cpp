/*
 * Runs the phone-binding screen: a number field with a send-code button, and a hidden panel with a
 * code field and a bind button. As the delegate of the number field, it caps the field at 11
 * characters and enables sending only at exactly 11. It strips dashes while the number is edited
 * and shows the formatted form afterwards. getVerifyView sends a code through sendIdentifyingCode,
 * reveals the panel and rests the button for resendDelay. goBind checks the code and pushes
 * BindSuccessViewController. Sending records the number with status 1 in LoginState, and binding
 * records it with status 2.
 */
#include "account/screens/VerifyViewController.h"

#include "account/Characters.h"
#include "account/MobileNumber.h"
#include "account/screens/BindSuccessViewController.h"
#include "account/screens/BusyCall.h"
#include "net/LoginState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

constexpr std::size_t numberLength = 11;

// Counts on withoutDashes of the text, the same form textFieldDidBeginEditing puts into the field
// while it is edited.
std::size_t digitsCount(std::string_view text) { return splitCharacters(withoutDashes(text)).size(); }

std::shared_ptr<Button> wideButton(Rect frame, const std::string& title) {
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setTitle(title);
    button->titleLabel().setFont(Font::systemFont(15));
    button->setTitleColor(Color::white());
    button->setTitleColor(Color::white(1, 0.6), ControlState::Disabled);
    button->setBackgroundImageNamed("btn07.png");
    button->setBackgroundImageNamed("btn07_h.png", ControlState::Highlighted);
    return button;
}

} // namespace

VerifyViewController::VerifyViewController(std::string mobile, std::string verifyFlg)
    : mobile_(std::move(mobile)), verifyFlg_(std::move(verifyFlg)) {
    setTitle("手机通讯录匹配");
}

VerifyViewController::~VerifyViewController() {
    // The field is shared with the view tree and can outlive this controller, so it must not keep
    // calling back into it.
    if (inputNumberField_) inputNumberField_->setDelegate(nullptr);
}

void VerifyViewController::loadView() {
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 416});
    background->setBackgroundColor(form::pageColor());
    // A tap anywhere on the background closes the keyboard for both fields.
    background->onTap = [this] {
        inputNumberField_->resignFirstResponder();
        inputverifyNumber_->resignFirstResponder();
    };
    // Everything fits above the keyboard (216 points under a 64-point bar): the code and
    // its button stay in reach while the code is typed.
    View& root = *background;
    root.addSubview(form::makeCaption({20, 10, 280, 20}, "输入你的手机号码，我们会发送验证码短信", 14));
    inputNumberField_ = form::makeInput({20, 34, 184, 40}, "手机号码");
    inputNumberField_->setKeyboardType(KeyboardType::PhonePad);
    inputNumberField_->setReturnKeyType(ReturnKeyType::Done);
    root.addSubview(inputNumberField_);
    sendCodeButton_ = wideButton({210, 34, 100, 40}, "获取验证码");
    sendCodeButton_->setTag(sendCodeTag);
    sendCodeButton_->onTap = [this] { getVerifyView(); };
    root.addSubview(sendCodeButton_);

    // The panel starts 10 points below the number row (34 + 40 = 74) and is 112 high, enough for
    // the code field and the bind button (70 + 42).
    verifyView_ = std::make_shared<View>(Rect{0, 84, 320, 112});
    verifyView_->setBackgroundColor(Color::clear());
    verifyView_->addSubview(form::makeCaption({20, 0, 280, 20}, "输入短信中的验证码", 14));
    inputverifyNumber_ = form::makeInput({20, 22, 280, 40}, "验证码");
    inputverifyNumber_->setKeyboardType(KeyboardType::NumberPad);
    inputverifyNumber_->setReturnKeyType(ReturnKeyType::Done);
    inputverifyNumber_->onReturn = [this] { goBind(); };
    verifyView_->addSubview(inputverifyNumber_);
    nextButton_ = wideButton({10, 70, 300, 42}, "验证并绑定");
    nextButton_->onTap = [this] { goBind(); };
    verifyView_->addSubview(nextButton_);
    root.addSubview(verifyView_);
    setView(background);
}

void VerifyViewController::viewDidLoad() {
    setNaviTitle(*this, "手机通讯录匹配");
    inputNumberField_->setDelegate(this);
    inputNumberField_->onReturn = [this] { inputNumberField_->resignFirstResponder(); };
    std::size_t length = splitCharacters(mobile_).size();
    // A number of exactly 11 characters is shown formatted; any other length is shown as given.
    inputNumberField_->setText(length == numberLength ? displayMobile(mobile_) : mobile_);
    verifyView_->setHidden(true);
    sendCodeButton_->setEnabled(length >= numberLength);
    // "fastVerify" sends a code at once, with all the alerts that sending can raise.
    if (verifyFlg_ == "fastVerify") getVerifyView();
}

bool VerifyViewController::textFieldShouldChangeCharacters(TextField& field, TextRange range,
                                                           const std::string& replacement) {
    if (&field != inputNumberField_.get()) return true;
    // The edit is judged on the text it would produce. An edit that goes past 11 is refused, and
    // the button keeps its state.
    std::string changed = replacingCharacters(field.text(), range, replacement);
    std::size_t digits = digitsCount(changed);
    if (digits > numberLength) return false;
    sendCodeButton_->setEnabled(digits == numberLength);
    return true;
}

void VerifyViewController::textFieldDidBeginEditing(TextField& field) {
    if (&field == inputNumberField_.get()) field.setText(withoutDashes(field.text()));
}

void VerifyViewController::textFieldDidEndEditing(TextField& field) {
    if (&field != inputNumberField_.get()) return;
    // Only a complete 11-character number is formatted again when editing ends; other lengths are
    // left as typed.
    if (digitsCount(field.text()) == numberLength) field.setText(displayMobile(withoutDashes(field.text())));
}

long long VerifyViewController::sendIdentifyingCode() {
    std::string number = cleanMobile(inputNumberField_->text());
    // An empty number alerts and answers 0, which getVerifyView treats as not sent.
    if (number.empty()) {
        showMessageAlert("手机号不能为空，请输入");
        return 0;
    }
    ServiceReply reply = callWhileBusy(ServiceCall("URL_SENDVERIFYCODE").field("mobile", number));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        // A failure answers the reply's code after its alert, and LoginState is left unchanged.
        return reply.code();
    }
    LoginState state;
    state.setMobile(number);
    state.setStatus(1);
    state.synchronize();
    return reply.code();
}

void VerifyViewController::getVerifyView() {
    inputNumberField_->resignFirstResponder();
    // Only code 1 counts as sent. Any other answer, including 0 for an empty number, keeps the
    // panel hidden.
    if (sendIdentifyingCode() != 1) {
        verifyView_->setHidden(true);
        return;
    }
    verifyView_->setHidden(false);
    // The button is disabled for resendDelay seconds and then enabled again, whatever the field
    // holds by then. The weak pointer lets a closed screen's button go.
    sendCodeButton_->setEnabled(false);
    std::weak_ptr<Button> weakButton = sendCodeButton_;
    RunLoop::main().performAfterDelay(resendDelay, [weakButton] {
        if (auto button = weakButton.lock()) button->setEnabled(true);
    });
    auto sent = std::make_shared<AlertView>("", "验证码已发送，请查收短信", nullptr, "确认");
    sent->show();
}

void VerifyViewController::goBind() {
    inputNumberField_->resignFirstResponder();
    inputverifyNumber_->resignFirstResponder();
    std::string number = cleanMobile(inputNumberField_->text());
    if (number.empty()) {
        showMessageAlert("手机号不能为空，请输入");
        return;
    }
    ServiceReply reply = callWhileBusy(
        ServiceCall("URL_VERIFYCODE").field("mobile", number).field("code", inputverifyNumber_->text()));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    LoginState state;
    state.setMobile(number);
    state.setStatus(2);
    state.synchronize();
    // Without a navigation controller the status is saved but no screen follows.
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<BindSuccessViewController>(number), true);
}

} // namespace tendril
