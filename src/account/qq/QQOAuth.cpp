/*
 * Runs a QQ login and the API calls that follow it. authorize clears the last session, then either
 * hands the authorisation address to browserOpener_ or shows a dialog from dialogFactory_. A token
 * arriving through the dialog or handleOpenURL is stored, and a raw "me" request fetches the open
 * id. Its answer closes the dialog and tells sessionDelegate_ qqDidLogin or qqDidNotLogin. API
 * calls need both a valid token and an open id; each stays in apiRequests_ under its sequence
 * number until answered.
 */
#include "account/qq/QQOAuth.h"

#include "account/qq/QQJsonp.h"
#include "account/qq/QQUrl.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Bundle.h"

#include <cstdio>

namespace tendril {

using namespace tendril::platform;

// The redirect address, graph base and scheme prefix come from the bundle's localised strings, and
// every address below is built from them.
QQOAuth::QQOAuth(std::string appId, QQSessionDelegate* delegate)
    : appId_(std::move(appId)), redirectURI_(Bundle::main().localizedString("QQ_REDIRECT_URI")),
      graphBase_(Bundle::main().localizedString("QQ_GRAPH_BASE")),
      schemePrefix_(Bundle::main().localizedString("QQ_SCHEME_PREFIX")), sessionDelegate_(delegate) {}

// Cancels every outstanding request so none reports to this object once it is gone, and closes an
// open dialog as a failure.
QQOAuth::~QQOAuth() {
    if (request_) request_->cancel();
    if (meRequest_) meRequest_->cancel();
    for (auto& [seq, call] : apiRequests_) call->cancel();
    if (loginDialog_) loginDialog_->dismiss(false);
}

void QQOAuth::authorize(std::vector<std::string> permissions, bool inBrowser) {
    authorize(std::move(permissions), std::nullopt, inBrowser);
}

void QQOAuth::authorize(std::vector<std::string> permissions, std::optional<std::string> localAppId,
                        bool inBrowser) {
    permissions_ = std::move(permissions);
    localAppId_ = std::move(localAppId);
    authorizeWithQQAppAuthInBrowser(inBrowser);
}

std::string QQOAuth::getOwnBaseUrl() const { return schemePrefix_ + appId_ + "://" + redirectURI_; }

// Needs a non-empty token and an expiry still ahead; a token without an expiry counts as invalid.
bool QQOAuth::isSessionValid() const {
    return !accessToken_.empty() && expirationDate_ && *expirationDate_ > Date::now();
}

void QQOAuth::authorizeWithQQAppAuthInBrowser(bool inBrowser) {
    // A new authorisation replaces whatever the last one left.
    accessToken_.clear();
    expirationDate_.reset();
    openId_.clear();
    // A pending open-id request belongs to the old token, so it is cancelled before its answer
    // could log the user in.
    if (meRequest_) meRequest_->cancel();
    meRequest_.reset();
    // An open dialog is dismissed as a failure before a new one is made.
    if (loginDialog_) closeDialog(false);

    char systemVersion[64];
    // '%f' writes six decimals, so version 7.1 is sent as '7.100000'.
    std::snprintf(systemVersion, sizeof systemVersion, "%f", DeviceInfo::current().systemVersionNumber());
    QQParams params{
        {"response_type", std::string("token")},
        {"client_id", appId_},
        {"type", std::string("user_agent")},
        {"redirect_uri", redirectURI_},
        {"display", std::string("mobile")},
        {"status_os", std::string(systemVersion)},
        {"status_machine", DeviceInfo::current().model()},
        {"status_version", std::string("v2.0")},
    };
    // Permissions are comma-joined: {"a", "b"} gives scope "a,b". With none, no scope is sent.
    if (!permissions_.empty()) {
        std::string scope;
        for (const auto& permission : permissions_) scope += (scope.empty() ? "" : ",") + permission;
        params["scope"] = scope;
    }
    std::string url = graphBase_ + "oauth2.0/authorize";

    // The browser route swaps in the own base address as the redirect, so the answer returns
    // through handleOpenURL. When there is no opener or it returns false, the dialog is used
    // instead.
    if (inBrowser && browserOpener_) {
        QQParams browserParams = params;
        browserParams["redirect_uri"] = getOwnBaseUrl();
        if (browserOpener_(qq::serializeURL(url, browserParams, "GET"))) return;
    }
    // Without a factory there is no way to log in, which is reported as a failure that was not
    // cancelled.
    if (!dialogFactory_) {
        if (sessionDelegate_) sessionDelegate_->qqDidNotLogin(false);
        return;
    }
    // The dialog reports back through the QQLoginViewDelegate methods below.
    loginDialog_ = dialogFactory_(url, params, *this);
    if (loginDialog_) loginDialog_->show();
}

void QQOAuth::closeDialog(bool success) {
    // loginDialog_ is emptied before dismiss runs, so a second close finds nothing to dismiss.
    if (auto dialog = std::move(loginDialog_)) dialog->dismiss(success);
}

void QQOAuth::qqDialogLogin(const std::string& accessToken, std::optional<Date> expirationDate) {
    accessToken_ = accessToken;
    expirationDate_ = expirationDate;
    // The open id goes with the token; the answer is JSONP, read raw.
    if (meRequest_) meRequest_->cancel();
    // sessionDelegate_ hears of the login only when the "me" answer arrives. openUrl also records
    // this request as request_.
    meRequest_ = requestWithGraphPath("me", {{"access_token", accessToken}}, "GET", this);
}

void QQOAuth::qqDialogNotLogin(bool cancelled) {
    // The dialog closed itself, so it is only dropped, not dismissed.
    loginDialog_.reset();
    if (sessionDelegate_) sessionDelegate_->qqDidNotLogin(cancelled);
}

void QQOAuth::qqDialogDidNotNetWork() {
    loginDialog_.reset();
    if (sessionDelegate_) sessionDelegate_->qqDidNotNetWork();
}

bool QQOAuth::requestDidLoadRawResponse(QQRequest& request, const Bytes& raw) {
    // Raw answers of other requests are not handled here, so this returns false.
    if (&request != meRequest_.get()) return false;
    // meRequest_ is emptied at once, while keep holds the request alive until this method returns.
    auto keep = std::move(meRequest_);
    JsonValue answer = qq::decodeJsonp(QQRequest::responseString(raw));
    // An answer without an open id (the platform's refusal is an object too) is no login.
    const JsonValue& openid = answer["openid"];
    // {"openid":"x"} logs in; an object carrying only an error has no openid and fails.
    if (answer.isObject() && answer.size() > 0 && openid.isString() && !openid.textView().empty()) {
        openId_ = openid.textOr("");
        closeDialog(true);
        if (sessionDelegate_) sessionDelegate_->qqDidLogin();
    } else {
        closeDialog(false);
        if (sessionDelegate_) sessionDelegate_->qqDidNotLogin(false);
    }
    return true;
}

void QQOAuth::requestDidFailWithError(QQRequest& request, const QQError&) {
    // Failures of any other request are ignored.
    if (&request != meRequest_.get()) return;
    // Only a transport failure gets here: the answer itself is read raw.
    meRequest_.reset();
    closeDialog(false);
    if (sessionDelegate_) sessionDelegate_->qqDidNotNetWork();
}

bool QQOAuth::handleOpenURL(const std::string& url) {
    std::string base = getOwnBaseUrl();
    // Addresses that do not start with the own base are left to other handlers.
    if (!qq::isRedirectAddress(url, "", base)) return false;
    std::string_view rest = std::string_view(url).substr(base.size());
    // The fragment wins over the query: in 'base?x=1#access_token=t' only 'access_token=t' is
    // parsed.
    std::size_t fragment = rest.find('#');
    std::string_view pairs;
    if (fragment != std::string_view::npos) {
        pairs = rest.substr(fragment + 1);
    } else if (std::size_t query = rest.find('?'); query != std::string_view::npos) {
        pairs = rest.substr(query + 1);
    }
    auto values = qq::parseURLParams(pairs);
    auto find = [&](const char* key) -> std::optional<std::string> {
        auto at = values.find(key);
        return at == values.end() ? std::nullopt : std::optional<std::string>(at->second);
    };
    if (auto token = find("access_token")) {
        auto expiresIn = find("expires_in");
        // A missing expires_in means the token never expires; otherwise expiryFrom counts from
        // now.
        std::optional<Date> expiry = expiresIn ? qq::expiryFrom(expiresIn, Date::now()) : qq::distantFuture();
        // An empty token is reported as a failed login that was not cancelled.
        if (token->empty()) {
            qqDialogNotLogin(false);
        } else {
            qqDialogLogin(*token, expiry);
        }
        return true;
    }
    auto error = find("error");
    auto errorCode = find("error_code");
    // These two errors restart authorisation, in the browser or in the dialog; any other answer
    // ends it.
    if (error == "service_disabled_use_browser") {
        authorizeWithQQAppAuthInBrowser(true);
    } else if (error == "service_disabled") {
        authorizeWithQQAppAuthInBrowser(false);
    } else {
        // The login counts as cancelled only when there is no error_code and the error is absent
        // or 'access_denied'. For example, error=invalid_scope gives false.
        bool cancelled = errorCode ? false : (!error || *error == "access_denied");
        if (sessionDelegate_) sessionDelegate_->qqDidNotLogin(cancelled);
    }
    return true;
}

std::shared_ptr<QQRequest> QQOAuth::requestWithGraphPath(const std::string& path, QQParams params,
                                                         const std::string& httpMethod,
                                                         QQRequestDelegate* delegate) {
    return openUrl(graphBase_ + "oauth2.0/" + path, std::move(params), httpMethod, delegate);
}

std::shared_ptr<QQRequest> QQOAuth::requestWithMethodName(const std::string& method, QQParams params,
                                                          const std::string& httpMethod,
                                                          QQRequestDelegate* delegate) {
    return openUrl(graphBase_ + method, std::move(params), httpMethod, delegate);
}

std::shared_ptr<QQRequest> QQOAuth::requestWithParams(QQParams params, QQRequestDelegate* delegate) {
    // The "method" entry names the API path and is removed before sending. Without it as text
    // there is no request (nullptr); the method is always GET.
    auto method = params.find("method");
    if (method == params.end() || !std::holds_alternative<std::string>(method->second)) return nullptr;
    std::string name = std::get<std::string>(method->second);
    params.erase(method);
    return requestWithMethodName(name, std::move(params), "GET", delegate);
}

std::shared_ptr<QQRequest> QQOAuth::openUrl(const std::string& url, QQParams params,
                                            const std::string& httpMethod, QQRequestDelegate* delegate) {
    // format and the consumer key override caller values; token and open id are added only while
    // valid. request_ keeps only the latest request, the one the destructor cancels.
    params["format"] = std::string("json");
    params["oauth_consumer_key"] = appId_;
    if (isSessionValid()) params["access_token"] = accessToken_;
    if (isOpenIdValid()) params["openid"] = openId_;
    request_ = QQRequest::getRequestWithParams(url, std::move(params), httpMethod, delegate);
    request_->connect();
    return request_;
}

bool QQOAuth::startApiCall(const std::string& path, const std::string& httpMethod, QQParams params,
                           Callback callback) {
    // Refuses and sends nothing until both token and open id are valid.
    if (!isSessionValid() || !isOpenIdValid()) return false;
    // The selector is tied to alive_. On an answer it drops the call from apiRequests_, then calls
    // the chosen QQSessionDelegate member.
    QQTargetSelector selector =
        QQTargetSelector::target(alive_, [this, callback](const QQApiResponse& response) {
            apiRequests_.erase(std::to_string(response.seq));
            if (sessionDelegate_) (sessionDelegate_->*callback)(response);
        });
    auto apiCall = QQApiCall::makeWithUrl(graphBase_ + path, httpMethod, std::move(params),
                                          {appId_, accessToken_, openId_}, std::move(selector));
    // The table keeps the call alive until its answer; the key is its seq as text.
    apiRequests_[std::to_string(apiCall->seq())] = apiCall;
    apiCall->connect();
    return true;
}

// Each wrapper below is startApiCall with its API path, its HTTP method and the delegate member
// that receives the answer. The return says whether the call was sent.
bool QQOAuth::getUserInfo() {
    return startApiCall("user/get_user_info", "GET", {}, &QQSessionDelegate::getUserInfoResponse);
}
bool QQOAuth::getListAlbum() {
    return startApiCall("photo/list_album", "GET", {}, &QQSessionDelegate::getListAlbumResponse);
}
bool QQOAuth::getListPhotoWithParams(QQParams params) {
    return startApiCall("photo/list_photo", "GET", std::move(params),
                        &QQSessionDelegate::getListPhotoResponse);
}
// Like the other POST calls here, the share is sent only with a valid token and open id.
bool QQOAuth::addShareWithParams(QQParams params) {
    return startApiCall("share/add_share", "POST", std::move(params), &QQSessionDelegate::addShareResponse);
}
bool QQOAuth::uploadPicWithParams(QQParams params) {
    return startApiCall("photo/upload_pic", "POST", std::move(params), &QQSessionDelegate::uploadPicResponse);
}
bool QQOAuth::addAlbumWithParams(QQParams params) {
    return startApiCall("photo/add_album", "POST", std::move(params), &QQSessionDelegate::addAlbumResponse);
}
bool QQOAuth::addOneBlogWithParams(QQParams params) {
    return startApiCall("blog/add_one_blog", "POST", std::move(params),
                        &QQSessionDelegate::addOneBlogResponse);
}
bool QQOAuth::checkPageFansWithParams(QQParams params) {
    return startApiCall("user/check_page_fans", "GET", std::move(params),
                        &QQSessionDelegate::checkPageFansResponse);
}
bool QQOAuth::addTopicWithParams(QQParams params) {
    return startApiCall("shuoshuo/add_topic", "POST", std::move(params),
                        &QQSessionDelegate::addTopicResponse);
}

} // namespace tendril
