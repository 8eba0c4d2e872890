/*
 * Runs the registration screen. Four inputs sit on a tappable background, and the return key moves
 * focus field by field, with the last field submitting. regist() checks the inputs with
 * checkRegistration, then sends URL_REGISTER synchronously under the activity indicator. On
 * success it saves the login state and the login info and pushes the baby-profile screen. Editing
 * the e-mail field slides the whole view up, and ending the edit slides it back.
 */
#include "account/screens/RegisterViewController.h"

#include "account/AccountRules.h"
#include "messages/TDActivityIndicator.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/LoginState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/CalendarRoutes.h"

namespace tendril {

using namespace tendril::platform;

RegisterViewController::RegisterViewController() { setTitle("注册"); }

void RegisterViewController::loadView() {
    // The background is a Control, so a tap outside the inputs runs viewPressed and closes the
    // keyboard.
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 480});
    background->setBackgroundColor(form::pageColor());
    background->onTap = [this] { viewPressed(); };
    setView(background);
}

void RegisterViewController::viewDidLoad() {
    setNaviTitle(*this, "注册");
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(makeBackButton(*this)));
    auto confirm = form::makeBarButton("确认");
    confirm->onTap = [this] { regist(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(confirm));

    View& root = *view();
    root.addSubview(form::makeCaption({30, 18, 260, 20}, "用户名 6－16个字符，一个汉字算两个字符"));
    tfUserName_ = form::makeInput({30, 42, 260, 40}, "用户名");
    tfPassword_ = form::makeInput({30, 92, 260, 40}, "密码（6个字符以上）");
    tfConfirmPwd_ = form::makeInput({30, 142, 260, 40}, "再次输入密码");
    tfEmail_ = form::makeInput({30, 192, 260, 40}, "电子邮箱");
    tfPassword_->setSecureTextEntry(true);
    tfConfirmPwd_->setSecureTextEntry(true);
    tfEmail_->setKeyboardType(KeyboardType::EmailAddress);
    tfEmail_->setReturnKeyType(ReturnKeyType::Done);
    tfEmail_->setDelegate(this);
    tfUserName_->onReturn = [this] { tfPassword_->becomeFirstResponder(); };
    tfPassword_->onReturn = [this] { tfConfirmPwd_->becomeFirstResponder(); };
    tfConfirmPwd_->onReturn = [this] { tfEmail_->becomeFirstResponder(); };
    tfEmail_->onReturn = [this] {
        viewPressed();
        // regist runs 0.1 seconds after the keyboard is dismissed, through a weak pointer. If the
        // screen is gone by then, nothing is sent.
        std::weak_ptr<ViewController> weakSelf = shared_from_this();
        RunLoop::main().performAfterDelay(0.1, [weakSelf] {
            // The cast holds because weakSelf came from this controller.
            if (auto self = std::static_pointer_cast<RegisterViewController>(weakSelf.lock())) self->regist();
        });
    };
    for (const auto& field : {tfUserName_, tfPassword_, tfConfirmPwd_, tfEmail_}) root.addSubview(field);
}

void RegisterViewController::viewPressed() {
    // Resigning all four fields covers whichever one is active.
    for (const auto& field : {tfUserName_, tfPassword_, tfConfirmPwd_, tfEmail_})
        field->resignFirstResponder();
}

// The e-mail input sits low enough for the keyboard to cover it, so the form slides up
// while it is edited.
void RegisterViewController::textFieldDidBeginEditing(TextField& field) {
    // -30 moves the 480-high view 30 points up; slideForm(0) puts it back.
    if (&field == tfEmail_.get()) slideForm(-30);
}

void RegisterViewController::textFieldDidEndEditing(TextField& field) {
    if (&field == tfEmail_.get()) slideForm(0);
}

void RegisterViewController::slideForm(double y) {
    View* root = view();
    AnimationOptions options;
    options.duration = 0.3;
    // A slide that starts while another is still running continues from the view's current
    // position instead of jumping.
    options.beginFromCurrentState = true;
    Animation::animate(options, [root, y] { root->setFrame({0, y, 320, 480}); });
}

void RegisterViewController::regist() {
    std::string userName = tfUserName_->text();
    std::string password = tfPassword_->text();
    std::string email = tfEmail_->text();
    // checkRegistration answers the first problem it finds as a message; if there is one, nothing
    // is sent.
    if (auto problem = checkRegistration(userName, password, tfConfirmPwd_->text(), email)) {
        showMessageAlert(*problem);
        return;
    }
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = ServiceCall("URL_REGISTER", CommonFields::AppOnly)
                             .field("registflg", 1)
                             .field("username", userName)
                             .field("password", password)
                             .field("email", email)
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // Holds the controller while its view is taken off the screen and the next screen is pushed.
    auto keepAlive = shared_from_this();
    view()->removeFromSuperview();
    // Username, password and e-mail come from the inputs; only sid and userid come from the reply.
    LoginState state;
    state.setSid(reply.reply["sid"].text());
    state.setUsername(userName);
    state.setPassword(password);
    state.setUserid(reply.reply["userid"].text());
    state.setEmail(email);
    state.synchronize();
    auto* delegate = AppDelegate::shared();
    // Without an app delegate the login state is already saved, but the database is not updated
    // and no screen is pushed.
    if (!delegate) return;
    Database(delegate->storeStack())
        .updateLoginInfo(records::loginInfoFromRegistration(reply.reply, userName, password, email));
    pushScreen(*this, BabyInfoRoute{});
}

} // namespace tendril
