#pragma once

#include "account/qq/QQLoginDialog.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

namespace tendril {

// The QQ authorisation dialog: the platform's page in a web view under a "QQ登录" title,
// with a close button and a spinner while a page loads, laid over the whole window.
//
// It watches every address the page goes to. The registered redirect address ends the
// dialog: with a token it hands the token (and its expiry) to the client and stays open
// until the client dismisses it; without one it reports no login. An address that offers a
// token anywhere else is refused the same way, so a token is taken only from the address
// the client registered. A page that fails to load (not the interruption of a refused
// redirect) reports no network; the close button reports a cancel.
//
// Main thread only. The delegate (the QQ client) is not owned and hears nothing after
// dismiss().
class QQLoginView : public platform::View, public platform::WebViewDelegate, public QQLoginDialog {
public:
    QQLoginView(std::string url, QQParams params, QQLoginViewDelegate& delegate);
    const char* className() const override { return "QQLoginView"; }

    void show() override;
    void dismiss(bool success) override;

    platform::WebView& webView() { return *webView_; }
    platform::Label& titleLabel() { return *titleLabel_; }
    platform::Button& closeButton() { return *closeButton_; }
    platform::ActivityIndicatorView& spinner() { return *spinner_; }
    platform::View& panel() { return *panel_; }
    // The address of the authorisation page, parameters included.
    std::string pageUrl() const;

private:
    bool webViewShouldStartLoad(platform::WebView& web, const std::string& url,
                                platform::WebNavigationType type) override;
    void webViewDidFinishLoad(platform::WebView& web) override;
    void webViewDidFailLoad(platform::WebView& web, const platform::WebError& error) override;

    void cancel();
    // Takes the dialog off the window; answers the delegate to tell, once.
    QQLoginViewDelegate* close();
    void bounce();

    std::string url_;
    QQParams params_;
    QQLoginViewDelegate* delegate_;
    std::shared_ptr<platform::View> panel_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::WebView> webView_;
    std::shared_ptr<platform::ActivityIndicatorView> spinner_;
};

} // namespace tendril
