#pragma once

#include "account/qq/QQApiCall.h"
#include "account/qq/QQApiResponse.h"
#include "account/qq/QQLoginDialog.h"
#include "account/qq/QQRequest.h"
#include "platform/foundation/Date.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tendril {

// What the QQ client tells the screen that drives it. Each has a default that does
// nothing, so a screen implements only what it listens to.
class QQSessionDelegate {
public:
    virtual ~QQSessionDelegate() = default;
    // Token and open id obtained.
    virtual void qqDidLogin() {}
    // No token: `cancelled` when the user gave up (closed the dialog, refused).
    virtual void qqDidNotLogin(bool /*cancelled*/) {}
    // The authorisation page or the open-id query could not reach the platform.
    virtual void qqDidNotNetWork() {}

    virtual void getUserInfoResponse(const QQApiResponse& /*response*/) {}
    virtual void getListAlbumResponse(const QQApiResponse& /*response*/) {}
    virtual void getListPhotoResponse(const QQApiResponse& /*response*/) {}
    virtual void addShareResponse(const QQApiResponse& /*response*/) {}
    virtual void uploadPicResponse(const QQApiResponse& /*response*/) {}
    virtual void addAlbumResponse(const QQApiResponse& /*response*/) {}
    virtual void addOneBlogResponse(const QQApiResponse& /*response*/) {}
    virtual void checkPageFansResponse(const QQApiResponse& /*response*/) {}
    virtual void addTopicResponse(const QQApiResponse& /*response*/) {}
};

// The QQ open platform's OAuth 2.0 client: authorises the user in the embedded dialog (or
// the system browser), keeps the access token, its expiry and the open id, and makes the
// open API calls with them.
//
// Token, expiry and open id live in this object only: never written anywhere, never
// logged; a new authorisation replaces them. A token is taken only from the registered
// redirect address (the dialog and handleOpenURL check it).
//
// The graph base, the redirect address and the application-scheme prefix come from the
// string table ("QQ_GRAPH_BASE", "QQ_REDIRECT_URI", "QQ_SCHEME_PREFIX"). The session
// delegate is not owned; destroying the client cancels its requests and closes its dialog
// without a word. Main thread only.
class QQOAuth : public QQLoginViewDelegate, public QQRequestDelegate {
public:
    QQOAuth(std::string appId, QQSessionDelegate* delegate);
    ~QQOAuth() override;
    QQOAuth(const QQOAuth&) = delete;
    QQOAuth& operator=(const QQOAuth&) = delete;

    const std::string& appId() const { return appId_; }
    const std::string& redirectURI() const { return redirectURI_; }
    void setRedirectURI(std::string redirectURI) { redirectURI_ = std::move(redirectURI); }
    const std::string& graphBase() const { return graphBase_; }
    void setGraphBase(std::string graphBase) { graphBase_ = std::move(graphBase); }
    void setSessionDelegate(QQSessionDelegate* delegate) { sessionDelegate_ = delegate; }
    // Makes the embedded dialog. Without one the authorisation fails at once.
    void setDialogFactory(QQDialogFactory factory) { dialogFactory_ = std::move(factory); }
    // Opens an address in the system browser and answers whether it did. Without one (a
    // desktop cannot hand the answer back to the app) the dialog is used.
    void setBrowserOpener(std::function<bool(const std::string&)> opener) {
        browserOpener_ = std::move(opener);
    }

    const std::vector<std::string>& permissions() const { return permissions_; }
    const std::optional<std::string>& localAppId() const { return localAppId_; }
    const std::string& accessToken() const { return accessToken_; }
    const std::optional<platform::Date>& expirationDate() const { return expirationDate_; }
    const std::string& openId() const { return openId_; }

    void authorize(std::vector<std::string> permissions, bool inBrowser);
    void authorize(std::vector<std::string> permissions, std::optional<std::string> localAppId,
                   bool inBrowser);
    // The browser's return to the app. False for an address that is not this app's.
    bool handleOpenURL(const std::string& url);
    // "<scheme prefix><app id>://<redirect address>".
    std::string getOwnBaseUrl() const;

    // A token exists and its expiry lies after now.
    bool isSessionValid() const;
    bool isOpenIdValid() const { return !openId_.empty(); }

    // The open API. Each answers false and sends nothing without a valid session and open
    // id; its answer goes to the session delegate's callback of the same name.
    bool getUserInfo();
    bool getListAlbum();
    bool getListPhotoWithParams(QQParams params);
    bool addShareWithParams(QQParams params);
    bool uploadPicWithParams(QQParams params);
    bool addAlbumWithParams(QQParams params);
    bool addOneBlogWithParams(QQParams params);
    bool checkPageFansWithParams(QQParams params);
    bool addTopicWithParams(QQParams params);
    // Calls still waiting for their answer, by sequence number.
    std::size_t pendingApiCalls() const { return apiRequests_.size(); }

    // Raw requests: under "<graph base>oauth2.0/", under the graph base, or with the method
    // named by the parameter "method" (none is sent without it).
    std::shared_ptr<QQRequest> requestWithGraphPath(const std::string& path, QQParams params,
                                                    const std::string& httpMethod,
                                                    QQRequestDelegate* delegate);
    std::shared_ptr<QQRequest> requestWithMethodName(const std::string& method, QQParams params,
                                                     const std::string& httpMethod,
                                                     QQRequestDelegate* delegate);
    std::shared_ptr<QQRequest> requestWithParams(QQParams params, QQRequestDelegate* delegate);
    std::shared_ptr<QQRequest> openUrl(const std::string& url, QQParams params, const std::string& httpMethod,
                                       QQRequestDelegate* delegate);

    // QQLoginViewDelegate: what the dialog reports.
    void qqDialogLogin(const std::string& accessToken, std::optional<platform::Date> expirationDate) override;
    void qqDialogNotLogin(bool cancelled) override;
    void qqDialogDidNotNetWork() override;

private:
    using Callback = void (QQSessionDelegate::*)(const QQApiResponse&);

    void authorizeWithQQAppAuthInBrowser(bool inBrowser);
    bool startApiCall(const std::string& path, const std::string& httpMethod, QQParams params,
                      Callback callback);
    void closeDialog(bool success);

    // The "me" answer (JSONP) and its failure.
    bool requestDidLoadRawResponse(QQRequest& request, const platform::Bytes& raw) override;
    void requestDidFailWithError(QQRequest& request, const QQError& error) override;

    std::string appId_;
    std::string redirectURI_;
    std::string graphBase_;
    std::string schemePrefix_;
    std::vector<std::string> permissions_;
    std::optional<std::string> localAppId_;
    std::string accessToken_;
    std::optional<platform::Date> expirationDate_;
    std::string openId_;
    QQSessionDelegate* sessionDelegate_;
    QQDialogFactory dialogFactory_;
    std::function<bool(const std::string&)> browserOpener_;

    std::shared_ptr<QQRequest> request_;
    std::shared_ptr<QQRequest> meRequest_;
    std::shared_ptr<QQLoginDialog> loginDialog_;
    std::map<std::string, std::shared_ptr<QQApiCall>> apiRequests_;
    // The target of the API calls' callbacks: gone with this client.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace tendril
