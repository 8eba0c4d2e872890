/*
 * Connects a screen to the QQ client. The constructor reads the app id and redirect address from
 * the main bundle and makes the client open a QQLoginView for authorisation. loginWithQQ starts
 * authorisation with the permission list; the client then calls qqDidLogin, qqDidNotLogin or
 * qqDidNotNetWork, and after a profile request, getUserInfoResponse. The activity indicator shown
 * in qqDidLogin is hidden on each path that follows.
 */
#include "account/screens/QQSignIn.h"

#include "account/screens/QQLoginView.h"
#include "account/screens/QQSignInCompletion.h"
#include "messages/TDActivityIndicator.h"
#include "net/ServiceCall.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/AlertView.h"
#include "shared/FailureAlert.h"
#include "shared/OpenScreen.h"
#include "shared/routes/AccountRoutes.h"

namespace tendril {

using namespace tendril::platform;

namespace {

void showTitledAlert(const std::string& title, const std::string& message) {
    // A single "确定" button and no delegate.
    auto alert = std::make_shared<AlertView>(title, message, nullptr, "确定");
    alert->show();
}

} // namespace

QQSignIn::QQSignIn(ViewController& screen)
    : screen_(screen), qqOAuth_(std::make_unique<QQOAuth>(Bundle::main().localizedString("QQ_APPID"), this)) {
    qqOAuth_->setRedirectURI(Bundle::main().localizedString("QQ_REDIRECT_URI"));
    qqOAuth_->setDialogFactory(
        [](const std::string& url, const QQParams& params, QQLoginViewDelegate& delegate) {
            // A new dialog is made for each authorisation, owned by a shared_ptr as
            // QQLoginView::show needs.
            return std::make_shared<QQLoginView>(url, params, delegate);
        });
}

void QQSignIn::loginWithQQ() { qqOAuth_->authorize(permissions_, false); }

void QQSignIn::qqDidLogin() {
    TDActivityIndicator::currentIndicator()->displayActivity();
    // A true answer means the profile request went out; the indicator stays up until
    // getUserInfoResponse.
    if (qqOAuth_->getUserInfo()) return;
    // The token came without a usable expiry: nothing was asked, so say the sign-in failed.
    TDActivityIndicator::currentIndicator()->hide();
    showMessageAlert("登录失败");
}

void QQSignIn::qqDidNotLogin(bool cancelled) {
    // A cancel from the close button shows nothing.
    if (!cancelled) showMessageAlert("登录失败");
}

void QQSignIn::qqDidNotNetWork() { showMessageAlert("无网络连接，请设置网络"); }

void QQSignIn::getUserInfoResponse(const QQApiResponse& response) {
    // A non-zero retCode shows QQ's own error message under "操作失败".
    if (response.retCode != 0) {
        TDActivityIndicator::currentIndicator()->hide();
        showTitledAlert("操作失败", response.errorMsg);
        return;
    }
    // A missing nickname or figureurl becomes an empty string and is still sent.
    std::string nickname = response.jsonResponse["nickname"].textOr("");
    std::string avatar = response.jsonResponse["figureurl"].textOr("");
    // startSynchronous blocks until the reply arrives, with the indicator still showing.
    ServiceReply reply = ServiceCall("URL_LOGINBYQQ", CommonFields::AppOnly)
                             .field("openid", qqOAuth_->openId())
                             .field("accessToken", qqOAuth_->accessToken())
                             .field("qqnickname", nickname)
                             .field("avatar", avatar)
                             .startSynchronous();
    TDActivityIndicator::currentIndicator()->hide();
    // Checked before succeeded(), so that this code leads to the completion screen with the QQ
    // identity rather than to the failure alert.
    if (reply.code() == qqNotBoundCode) {
        pushScreen(screen_, LoginByQQRoute{qqOAuth_->openId(), nickname, qqOAuth_->accessToken(), avatar});
        return;
    }
    if (!reply.succeeded()) {
        showFailureAlert(screen_, reply);
        return;
    }
    completeQQSignIn(screen_, reply.reply);
}

} // namespace tendril
