/*
 * Runs the first screen, which signs in with a user name and password and opens either the
 * baby-profile entry or the tabs. On its first appearance it may sign in again from the stored
 * `LoginState`; offline it opens the tabs directly. A successful reply is written to `LoginState`
 * and to the local database before the next screen opens. The QQ button hands the work to a
 * `QQSignIn` helper, which is created in `viewDidLoad`.
 */
#include "account/screens/LoginViewController.h"

#include "account/AccountRules.h"
#include "account/screens/QQSignIn.h"
#include "account/screens/RegisterViewController.h"
#include "messages/TDActivityIndicator.h"
#include "model/Database.h"
#include "model/RecordsFromReplies.h"
#include "net/CommonNetwork.h"
#include "net/CommonText.h"
#include "net/LoginState.h"
#include "platform/ui/NavigationController.h"
#include "shared/AppDelegate.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"
#include "shared/OpenScreen.h"
#include "shared/routes/AppRoutes.h"
#include "shared/routes/CalendarRoutes.h"

namespace tendril {

using namespace tendril::platform;

LoginViewController::LoginViewController(std::string loginFlg) : loginFlg_(std::move(loginFlg)) {
    setTitle("登录");
}

LoginViewController::~LoginViewController() = default;

void LoginViewController::loadView() {
    // The background is a control so that a tap on it, and only on it, ends editing.
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 480});
    background->setBackgroundColor(form::pageColor());
    // Taps on fields and buttons go to those controls, so only a tap on the bare page closes the
    // keyboard.
    background->onTap = [this] { viewPressed(); };
    setView(background);
}

void LoginViewController::viewDidLoad() {
    setNaviTitle(*this, "登录");
    View& root = *view();
    auto brand = std::make_shared<Label>(Rect{20, 28, 280, 40});
    brand->setText("Tendril");
    brand->setFont(Font::boldSystemFont(32));
    brand->setTextColor(form::brandColor());
    brand->setTextAlignment(TextAlignment::Center);
    brand->setBackgroundColor(Color::clear());
    root.addSubview(brand);
    auto motto = form::makeCaption({20, 70, 280, 20}, "记录宝宝成长的每一天");
    motto->setTextAlignment(TextAlignment::Center);
    root.addSubview(motto);

    tfUserName_ = form::makeInput({30, 112, 260, 40}, "用户名");
    tfPassword_ = form::makeInput({30, 162, 260, 40}, "密码");
    tfPassword_->setSecureTextEntry(true);
    tfPassword_->setReturnKeyType(ReturnKeyType::Go);
    // The return key moves the focus from the name field to the password field, and from the
    // password field it signs in.
    tfUserName_->onReturn = [this] { tfPassword_->becomeFirstResponder(); };
    tfPassword_->onReturn = [this] { login(); };
    root.addSubview(tfUserName_);
    root.addSubview(tfPassword_);

    auto loginButton = form::makePrimaryButton({30, 220, 260, 42}, "登录");
    loginButton->onTap = [this] { login(); };
    root.addSubview(loginButton);
    auto registerButton = form::makeLinkButton({30, 272, 260, 32}, "没有账号？注册新用户");
    registerButton->onTap = [this] { goRegister(); };
    root.addSubview(registerButton);
    auto qqButton = form::makeLinkButton({30, 316, 260, 40}, "QQ登录");
    qqButton->setBorderWidth(1);
    qqButton->setBorderColor(form::brandColor());
    qqButton->setCornerRadius(6);
    qqButton->onTap = [this] { loginWithQQ(); };
    root.addSubview(qqButton);
    qqSignIn_ = std::make_unique<QQSignIn>(*this);

    LoginState state;
    // The fields are filled from the stored account, and the automatic sign-in in `login` later
    // reads them back from here.
    tfUserName_->setText(state.username().value_or(""));
    tfPassword_->setText(state.password().value_or(""));
}

void LoginViewController::viewWillAppear(bool) {
    // The back button and left bar item are removed, so this screen cannot be left without signing
    // in.
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().setHidesBackButton(true);
}

void LoginViewController::viewDidAppear(bool) {
    // Only the first appearance tries to sign in again, so coming back to this screen does not
    // sign in a second time.
    if (appearedOnce_) return;
    appearedOnce_ = true;
    signInAgainOnFirstAppearance();
}

void LoginViewController::signInAgainOnFirstAppearance() {
    // With "changeUser" the stored account is left alone, so the screen just waits for the user.
    if (loginFlg_ == "changeUser") return;
    LoginState state;
    auto userName = state.username();
    auto password = state.password();
    if (common::isEmptyString(userName) || common::isEmptyString(password)) return;
    // A nonzero result from `checkNetwork` means online: the stored account is checked again with
    // the service through the filled fields.
    if (common::checkNetwork() != 0) {
        login();
        return;
    }
    // Offline with a stored account: straight to the tabs, which draw from the local store.
    openRootTabs(false);
    view()->removeFromSuperview();
}

void LoginViewController::openRootTabs(bool animated) { presentScreen(*this, RootTabsRoute{}, animated); }

void LoginViewController::viewPressed() {
    tfUserName_->resignFirstResponder();
    tfPassword_->resignFirstResponder();
}

void LoginViewController::goRegister() {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<RegisterViewController>(), true);
}

void LoginViewController::loginWithQQ() {
    viewPressed();
    if (qqSignIn_) qqSignIn_->loginWithQQ();
}

void LoginViewController::login() {
    std::string userName = common::trimmed(tfUserName_->text(), common::TrimSet::WhitespaceAndNewlines);
    std::string password = tfPassword_->text();
    // `checkLogin` returns a message only when the input is rejected, and then no request is sent.
    if (auto problem = checkLogin(userName, password)) {
        showMessageAlert(*problem);
        return;
    }
    viewPressed();
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = ServiceCall("URL_LOGIN", CommonFields::AppOnly)
                             .field("registflg", "1")
                             .field("username", userName)
                             .field("password", password)
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    // On failure the alert is shown and the screen and stored state stay as they were.
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    loginSucceeded(reply, userName, password);
}

void LoginViewController::loginSucceeded(const ServiceReply& reply, const std::string& userName,
                                         const std::string& password) {
    const JsonValue& answer = reply.reply;
    LoginState state;
    state.setSid(answer["sid"].text());
    state.setUserid(answer["userid"].text());
    state.setBabyid(answer["babyid"].text());
    state.setUsername(userName);
    state.setPassword(password);
    state.setEmail(answer["email"].text());
    state.setPhoto(answer["photo"].text());
    state.setFirstLogin(answer["firstLogin"].text());
    state.setAlbumEncryption(answer["albumEncryption"].text());
    // Every field is set before `synchronize` writes the state.
    state.synchronize();

    // Without an app delegate, only `LoginState` is updated and the local database is left
    // unchanged.
    if (auto* delegate = AppDelegate::shared()) {
        Database(delegate->storeStack())
            .updateLoginInfo(records::loginInfoFromReply(answer, userName, password));
    }

    // This holds a strong reference to the screen, so it stays alive while the next screen is
    // presented and its own view is removed.
    auto keepAlive = shared_from_this();
    // Only the exact string "true" counts; a missing field, another value or a non-string field
    // opens the tabs instead.
    if (answer["firstLogin"].isString() && answer["firstLogin"].textView() == "true") {
        pushScreen(*this, BabyInfoRoute{});
    } else {
        openRootTabs(false);
    }
    view()->removeFromSuperview();
}

} // namespace tendril
