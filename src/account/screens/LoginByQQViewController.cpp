/*
 * Runs the screen that follows a successful QQ authorisation, where the user either registers a
 * new account under a chosen name or binds the QQ identity to an existing account. The four QQ
 * values given to the constructor are sent with both requests, and `kbnLogin_` picks the request
 * that `login` sends. Each service call blocks the screen under the activity indicator. A name
 * check that fails fills the suggestion panel, and picking a suggestion writes it back into the
 * name field. Only a successful reply reaches `completeQQSignIn`.
 */
#include "account/screens/LoginByQQViewController.h"

#include "account/screens/QQSignInCompletion.h"
#include "messages/TDActivityIndicator.h"
#include "net/CommonText.h"
#include "net/ServiceCall.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Control.h"
#include "shared/FailureAlert.h"
#include "shared/FormControls.h"
#include "shared/NaviTitle.h"

namespace tendril {

using namespace tendril::platform;

namespace {

// Only the surrounding whitespace and newlines are dropped, so inner spaces remain part of the
// name sent to the service.
std::string trimmedText(const TextField& field) {
    return common::trimmed(field.text(), common::TrimSet::WhitespaceAndNewlines);
}

// The first two names of a ","-joined list, empty ones left out.
std::vector<std::string> firstTwo(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    // The `<=` lets the last piece after a trailing comma be read. For "a, ,b,c" the loop keeps
    // "a", skips the blank " " and stops after "b" with two names. An empty list returns no names.
    while (start <= list.size() && names.size() < 2) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string name =
            common::trimmed(list.substr(start, end - start), common::TrimSet::WhitespaceAndNewlines);
        if (!name.empty()) names.push_back(std::move(name));
        // This steps past the comma. Once no comma is left, `end` is the list size, so `start`
        // exceeds it and the loop ends.
        start = end + 1;
    }
    return names;
}

} // namespace

LoginByQQViewController::LoginByQQViewController(std::string openId, std::string nickname,
                                                 std::string accessToken, std::string avatar)
    : openId_(std::move(openId)), nickname_(std::move(nickname)), accessToken_(std::move(accessToken)),
      avatar_(std::move(avatar)) {
    setTitle("QQ授权成功");
}

void LoginByQQViewController::loadView() {
    auto background = std::make_shared<Control>(Rect{0, 0, 320, 480});
    background->setBackgroundColor(form::pageColor());
    // A tap on the bare background, outside any field, closes the keyboard.
    background->onTap = [this] { endEditing(); };
    setView(background);
}

void LoginByQQViewController::viewDidLoad() {
    setNaviTitle(*this, "QQ授权成功");
    buildNavigationButtons();
    buildTabs();
    buildRegistPanel();
    buildBindPanel();
    // The field is used here, so it must already exist; that is why this step follows the build
    // calls. The QQ nickname is offered as the first name.
    tfUserName_->setText(nickname_);
}

void LoginByQQViewController::viewDidAppear(bool) {
    // `viewDidAppear` runs on every return to the screen, so this flag limits the automatic name
    // check to the first appearance.
    if (checkedOnOpening_) return;
    checkedOnOpening_ = true;
    // The nickname is the first name offered; say at once when it is taken.
    if (!common::isEmptyString(nickname_)) checkUserName(false);
}

void LoginByQQViewController::endEditing() {
    // All three fields are resigned, because either panel may hold the keyboard.
    for (const auto& field : {tfUserName_, tfBindUserName_, tfBindPassword_}) field->resignFirstResponder();
}

void LoginByQQViewController::goBack() {
    auto alert = std::make_shared<AlertView>("温馨提醒", "离成功就一步之遥，继续？", nullptr, "否",
                                             std::vector<std::string>{"是"});
    // The alert may outlive the screen, so the callback keeps only a weak pointer; if the screen
    // is gone, dismissing the alert does nothing.
    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    alert->onDismiss = [weakSelf](int index) {
        // Only the button with index 0 goes back; every other button keeps the user on this
        // screen.
        if (index != 0) return;
        if (auto self = weakSelf.lock()) pressBack(*self);
    };
    alert->show();
}

void LoginByQQViewController::selectRegistOrBind(int tag) {
    // Tapping the active tab again returns here, so the focus stays put and the typed password is
    // kept.
    if (tag == kbnLogin_) return;
    kbnLogin_ = tag;
    if (tag == bindTag) {
        btnRegist_->setBackgroundImageNamed("bb_tab_3.png");
        btnBind_->setBackgroundImageNamed("bb_tab_4.png");
        viewBind_->setHidden(false);
        viewRegist_->setHidden(true);
        tfBindUserName_->becomeFirstResponder();
        // The password is cleared on every switch to the bind tab.
        tfBindPassword_->setText("");
    } else {
        btnRegist_->setBackgroundImageNamed("bb_tab_1.png");
        btnBind_->setBackgroundImageNamed("bb_tab_2.png");
        // The suggestions belong to the name check of the new-account panel, so they are hidden
        // here until the next check fails.
        viewRecommend_->setHidden(true);
        viewBind_->setHidden(true);
        viewRegist_->setHidden(false);
        tfUserName_->becomeFirstResponder();
    }
}

bool LoginByQQViewController::checkUserName(bool showAlert) {
    // The call is synchronous, so the indicator stays up until the reply arrives and is hidden on
    // both success and failure.
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = ServiceCall("URL_CHECKUSERNAME", CommonFields::AppOnly)
                             .field("username", trimmedText(*tfUserName_))
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (reply.succeeded()) {
        viewRecommend_->setHidden(true);
        return true;
    }
    if (showAlert) showMessageAlert(reply.failureMessage());
    // A missing "recommend" field becomes "", so `showRecommendations` hides the panel instead of
    // showing empty rows.
    showRecommendations(reply.reply["recommend"].textOr(""));
    return false;
}

// An answer without suggestions (a failed call) shows no empty panel.
void LoginByQQViewController::showRecommendations(const std::string& recommend) {
    auto names = firstTwo(recommend);
    if (names.empty()) {
        viewRecommend_->setHidden(true);
        return;
    }
    lblRecommend1_->setText(names[0]);
    // With only one suggestion, the second row is emptied and its radio button hidden.
    lblRecommend2_->setText(names.size() > 1 ? names[1] : "");
    btnRecommend2_->setHidden(names.size() < 2);
    // Both radio buttons are reset, so no earlier choice looks selected against the new names.
    btnRecommend1_->setImageNamed("radio0.png");
    btnRecommend2_->setImageNamed("radio0.png");
    viewRecommend_->setHidden(false);
}

void LoginByQQViewController::selectRecommend(int tag) {
    // Any tag other than `recommend1Tag` selects the second row.
    bool first = tag == recommend1Tag;
    tfUserName_->setText((first ? lblRecommend1_ : lblRecommend2_)->text());
    btnRecommend1_->setImageNamed(first ? "radio1.png" : "radio0.png");
    btnRecommend2_->setImageNamed(first ? "radio0.png" : "radio1.png");
}

void LoginByQQViewController::login() {
    // The keyboard is closed before either request, and the active tab then decides which request
    // is sent.
    endEditing();
    if (kbnLogin_ == bindTag)
        bind();
    else
        regist();
}

void LoginByQQViewController::regist() {
    std::string userName = trimmedText(*tfUserName_);
    // The name is trimmed before this check, so a name made only of spaces counts as empty.
    if (userName.empty()) {
        showMessageAlert("用户名不能为空，请输入");
        return;
    }
    int length = common::convertToInt(userName);
    if (length > 16) {
        showMessageAlert("用户名太长（6－16个字符以内）");
        return;
    }
    if (length < 6) {
        showMessageAlert("用户名太短（6－16个字符以内）");
        return;
    }
    // The name is checked again with alerts shown; a taken name fills the suggestions and stops
    // before anything is registered.
    if (!checkUserName(true)) return;
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = ServiceCall("URL_REGISTERBYQQ", CommonFields::AppOnly)
                             .field("openid", openId_)
                             .field("accessToken", accessToken_)
                             .field("avatar", avatar_)
                             .field("qqnickname", nickname_)
                             .field("username", userName)
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    // Registration passes no password to `completeQQSignIn`, unlike `bind`, which passes the one
    // the user typed.
    completeQQSignIn(*this, reply.reply);
}

void LoginByQQViewController::bind() {
    std::string userName = trimmedText(*tfBindUserName_);
    // Unlike the name, the password is sent untrimmed, exactly as typed.
    std::string password = tfBindPassword_->text();
    if (userName.empty()) {
        showMessageAlert("用户名不能为空，请输入");
        return;
    }
    if (password.empty()) {
        showMessageAlert("密码不能为空，请输入");
        return;
    }
    TDActivityIndicator::currentIndicator()->displayActivity();
    ServiceReply reply = ServiceCall("URL_BINDACCOUNTBYQQ", CommonFields::AppOnly)
                             .field("openid", openId_)
                             .field("accessToken", accessToken_)
                             .field("avatar", avatar_)
                             .field("qqnickname", nickname_)
                             .field("username", userName)
                             .field("password", password)
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    if (!reply.succeeded()) {
        showFailureAlert(*this, reply);
        return;
    }
    completeQQSignIn(*this, reply.reply, password);
}

} // namespace tendril
