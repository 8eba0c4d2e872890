/*
 * Registration form: four inputs chained by the return key. The confirm bar button and the e-mail
 * input's return both lead to regist. regist checks the input with checkRegistration, calls
 * URL_REGISTER while busy, and on success hands the same user name and password to
 * linkFamilyAccount. While the e-mail input is edited, slideForm lifts the whole view 30 points
 * and lowers it again afterwards.
 */
#include "account/screens/AddNewUserViewController.h"

#include "account/AccountRules.h"
#include "account/screens/BusyCall.h"
#include "account/screens/FamilyLink.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

AddNewUserViewController::AddNewUserViewController() { setTitle("注册"); }

AddNewUserViewController::~AddNewUserViewController() {
    if (tfEmail_) tfEmail_->setDelegate(nullptr);
}

void AddNewUserViewController::loadView() {
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 416});
    background->setBackgroundColor(form::pageColor());
    // Tapping anywhere on the page background ends editing in all four inputs.
    background->onTap = [this] { viewPressed(); };
    setView(background);
}

void AddNewUserViewController::viewDidLoad() {
    setNaviTitle(*this, "注册");
    auto confirm = form::makeBarButton("确认");
    confirm->onTap = [this] { regist(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(confirm));

    View& root = *view();
    root.addSubview(form::makeCaption({30, 18, 260, 20}, "注册一个新账号并加入家庭"));
    tfUserName_ = form::makeInput({30, 42, 260, 40}, "用户名（6－16个字符）");
    tfPassword_ = form::makeInput({30, 92, 260, 40}, "密码（6个字符以上）");
    tfConfirmPwd_ = form::makeInput({30, 142, 260, 40}, "再次输入密码");
    tfEmail_ = form::makeInput({30, 192, 260, 40}, "电子邮箱");
    tfPassword_->setSecureTextEntry(true);
    tfConfirmPwd_->setSecureTextEntry(true);
    tfEmail_->setKeyboardType(KeyboardType::EmailAddress);
    tfEmail_->setReturnKeyType(ReturnKeyType::Done);
    // Only the e-mail input has this controller as delegate, so only that input triggers the
    // slide.
    tfEmail_->setDelegate(this);
    tfUserName_->onReturn = [this] { tfPassword_->becomeFirstResponder(); };
    tfPassword_->onReturn = [this] { tfConfirmPwd_->becomeFirstResponder(); };
    tfConfirmPwd_->onReturn = [this] { tfEmail_->becomeFirstResponder(); };
    tfEmail_->onReturn = [this] {
        viewPressed();
        std::weak_ptr<ViewController> weakSelf = weak_from_this();
        // Registration runs 0.1 s after the keyboard is dismissed. The weak pointer lets the call
        // lapse if the controller is gone by then.
        RunLoop::main().performAfterDelay(0.1, [weakSelf] {
            if (auto self = std::static_pointer_cast<AddNewUserViewController>(weakSelf.lock()))
                self->regist();
        });
    };
    for (const auto& field : {tfUserName_, tfPassword_, tfConfirmPwd_, tfEmail_}) root.addSubview(field);
}

void AddNewUserViewController::viewPressed() {
    for (const auto& field : {tfUserName_, tfPassword_, tfConfirmPwd_, tfEmail_})
        field->resignFirstResponder();
}

// The e-mail input sits low enough for the keyboard to cover it, so the form slides up
// by 30 while it is edited.
void AddNewUserViewController::textFieldDidBeginEditing(TextField& field) {
    if (&field == tfEmail_.get()) slideForm(30);
}

void AddNewUserViewController::textFieldDidEndEditing(TextField& field) {
    if (&field == tfEmail_.get()) slideForm(0);
}

void AddNewUserViewController::slideForm(double offset) {
    View* root = view();
    Rect frame = root->frame();
    // Moves by the difference from the current slide, not by the new offset. Going from 0 to 30
    // lifts the view 30 points, going back to 0 lowers it 30, and a repeated 30 moves nothing.
    frame.origin.y -= offset - slide_;
    slide_ = offset;
    AnimationOptions options;
    options.duration = 0.3;
    // Starting from the current state lets a slide back begin partway through a slide up without a
    // jump.
    options.beginFromCurrentState = true;
    Animation::animate(options, [root, frame] { root->setFrame(frame); });
}

void AddNewUserViewController::regist() {
    std::string userName = tfUserName_->text();
    std::string password = tfPassword_->text();
    std::string email = tfEmail_->text();
    // checkRegistration returns a message when a rule is broken; the message is shown as is and no
    // request is made.
    if (auto problem = checkRegistration(userName, password, tfConfirmPwd_->text(), email)) {
        showMessageAlert(*problem);
        return;
    }
    ServiceReply reply = callWhileBusy(ServiceCall("URL_REGISTER", CommonFields::AppOnly)
                                           .field("registflg", 1)
                                           .field("username", userName)
                                           .field("password", password)
                                           .field("email", email));
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // Holds a shared reference to this controller until regist returns, so it stays alive through
    // linkFamilyAccount.
    auto keepAlive = shared_from_this();
    linkFamilyAccount(*this, userName, password);
}

} // namespace tendril
