/*
 * Adds an existing account to the family. The form is prefilled with the user name and password
 * held in LoginState. login checks them with checkLogin, confirms them by calling URL_LOGIN while
 * busy, and then passes them to linkFamilyAccount. A link button pushes AddNewUserViewController
 * for someone without an account.
 */
#include "account/screens/AddUserViewController.h"

#include "account/AccountRules.h"
#include "account/screens/AddNewUserViewController.h"
#include "account/screens/BusyCall.h"
#include "account/screens/FamilyLink.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

AddUserViewController::AddUserViewController() { setTitle("添加账号"); }

void AddUserViewController::loadView() {
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 416});
    background->setBackgroundColor(form::pageColor());
    background->onTap = [this] {
        tfUserName_->resignFirstResponder();
        tfPassword_->resignFirstResponder();
    };
    setView(background);
}

void AddUserViewController::viewDidLoad() {
    setNaviTitle(*this, "添加账号");
    auto signIn = form::makeBarButton("登录");
    signIn->onTap = [this] { login(); };
    navigationItem().setRightBarButtonItem(std::make_shared<BarButtonItem>(signIn));

    View& root = *view();
    root.addSubview(form::makeCaption({30, 18, 260, 20}, "用已有账号登录，把它加入家庭"));
    tfUserName_ = form::makeInput({30, 42, 260, 40}, "用户名");
    tfPassword_ = form::makeInput({30, 92, 260, 40}, "密码");
    tfPassword_->setSecureTextEntry(true);
    tfPassword_->setReturnKeyType(ReturnKeyType::Go);
    tfUserName_->onReturn = [this] { tfPassword_->becomeFirstResponder(); };
    tfPassword_->onReturn = [this] { login(); };
    root.addSubview(tfUserName_);
    root.addSubview(tfPassword_);
    auto registerButton = form::makeLinkButton({30, 146, 260, 32}, "没有账号？注册一个新账号");
    registerButton->onTap = [this] { goRegister(); };
    root.addSubview(registerButton);

    LoginState state;
    // A missing stored value leaves the input empty.
    tfUserName_->setText(state.username().value_or(""));
    tfPassword_->setText(state.password().value_or(""));
}

void AddUserViewController::goRegister() {
    // Without a navigation controller the tap does nothing.
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<AddNewUserViewController>(), true);
}

void AddUserViewController::login() {
    // Only the user name is trimmed of surrounding spaces and newlines; the password goes out
    // exactly as typed.
    std::string userName = common::trimmed(tfUserName_->text(), common::TrimSet::WhitespaceAndNewlines);
    std::string password = tfPassword_->text();
    if (auto problem = checkLogin(userName, password)) {
        showMessageAlert(*problem);
        return;
    }
    // The keyboard is dismissed only after the checks pass, so a failed check leaves editing where
    // it was.
    tfUserName_->resignFirstResponder();
    tfPassword_->resignFirstResponder();
    ServiceReply reply = callWhileBusy(ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                                           .field("registflg", "1")
                                           .field("username", userName)
                                           .field("password", password));
    // A failed sign-in shows the service's failure and links nothing.
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // Keeps this controller alive until login returns, across linkFamilyAccount.
    auto keepAlive = shared_from_this();
    linkFamilyAccount(*this, userName, password);
}

} // namespace tendril
