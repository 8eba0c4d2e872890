/*
 * Builds and runs the QQ authorisation dialog, a dimmed 320×480 view holding a bordered panel with
 * a title bar, a close button, a web view and a spinner. show() puts the view on the key window,
 * plays the bounce and loads the page address built from url_ and params_. The web-view callbacks
 * judge each navigation and each load result. Every path that ends the dialog goes through
 * close(), which clears delegate_ and hands back the delegate to tell, so the delegate hears at
 * most one outcome. close() also detaches and stops the web view and fades the view out before
 * removing it.
 */
#include "account/screens/QQLoginView.h"

#include "account/qq/QQUrl.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

namespace tendril {

using namespace tendril::platform;

namespace {
// The web view starts below the title bar and loses the same height: 440 - 36 = 404.
constexpr double titleHeight = 36;
// Length of each of the two bounce steps, so the whole bounce takes about 0.3 seconds.
constexpr double bounceStep = 0.15;
constexpr double fadeOut = 0.3;
} // namespace

// The delegate is kept only as a pointer; close() sets it to null, and that is how later outcomes
// are silenced.
QQLoginView::QQLoginView(std::string url, QQParams params, QQLoginViewDelegate& delegate)
    : View(Rect{0, 0, 320, 480}), url_(std::move(url)), params_(std::move(params)), delegate_(&delegate) {
    setBackgroundColor(Color::black(0.35));

    panel_ = std::make_shared<View>(Rect{10, 30, 300, 440});
    panel_->setBackgroundColor(Color::white());
    panel_->setCornerRadius(6);
    panel_->setClipsToBounds(true);
    panel_->setBorderWidth(1);
    panel_->setBorderColor(Color::rgb(80, 100, 140));
    addSubview(panel_);

    auto titleBar = std::make_shared<View>(Rect{0, 0, 300, titleHeight});
    titleBar->setBackgroundColor(Color::rgb(90, 114, 168));
    panel_->addSubview(titleBar);
    titleLabel_ = std::make_shared<Label>(Rect{12, 0, 240, titleHeight});
    titleLabel_->setText("QQ登录");
    titleLabel_->setFont(Font::boldSystemFont(14));
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setBackgroundColor(Color::clear());
    titleBar->addSubview(titleLabel_);

    closeButton_ = std::make_shared<Button>(Rect{266, 3.5, 29, 29});
    closeButton_->setImageNamed("close_btn_src_normal.png");
    closeButton_->setImageNamed("closeimg.png", ControlState::Highlighted);
    closeButton_->setTitleColor(Color::rgb(167, 184, 216));
    closeButton_->setTitleColor(Color::white(), ControlState::Highlighted);
    closeButton_->setBackgroundColor(Color::clear());
    closeButton_->onTap = [this] { cancel(); };
    titleBar->addSubview(closeButton_);

    webView_ = std::make_shared<WebView>(Rect{0, titleHeight, 300, 440 - titleHeight});
    webView_->setDelegate(this);
    panel_->addSubview(webView_);

    spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::Gray);
    // Centred in the 300-wide panel: 140 + 20 / 2 = 150.
    spinner_->setFrame({140, titleHeight + 180, 20, 20});
    panel_->addSubview(spinner_);
}

std::string QQLoginView::pageUrl() const { return qq::serializeURL(url_, params_, "GET"); }

void QQLoginView::show() {
    auto window = Window::keyWindow();
    // With no key window the dialog is never shown. close() still clears the delegate and reports
    // no network, and it skips the fade because the view has no superview.
    if (!window) {
        if (auto* delegate = close()) delegate->qqDialogDidNotNetWork();
        return;
    }
    // The window keeps a shared reference. shared_from_this requires this view to be owned by a
    // shared_ptr already, as the dialog factory in QQSignIn makes it.
    window->addSubview(shared_from_this());
    bounce();
    spinner_->startAnimating();
    webView_->loadRequest(pageUrl());
}

// Grows from nothing past its size and settles, in two steps.
void QQLoginView::bounce() {
    View* panel = panel_.get();
    // The tiny scale is set without animation, so the first step grows from it rather than from
    // whatever scale the panel had.
    Animation::withoutAnimation([panel] { panel->setTransform(AffineTransform::scale(0.001, 0.001)); });
    // The completion holds only a weak pointer. If the panel is gone before the first step ends,
    // the settle step is skipped.
    std::weak_ptr<View> weakPanel = panel_;
    Animation::animate(
        bounceStep, [panel] { panel->setTransform(AffineTransform::scale(1.1, 1.1)); },
        [weakPanel](bool) {
            auto panel = weakPanel.lock();
            if (!panel) return;
            Animation::animate(bounceStep, [&] { panel->setTransform(AffineTransform::identity()); });
        });
}

bool QQLoginView::webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType) {
    std::string redirect;
    // redirect_uri is used only when the parameter holds a string; otherwise redirect stays empty.
    if (auto at = params_.find("redirect_uri"); at != params_.end())
        if (const auto* text = std::get_if<std::string>(&at->second)) redirect = *text;
    bool atRedirect = qq::isRedirectAddress(url, redirect, "");
    bool offersToken = url.find("access_token=") != std::string::npos;
    // Addresses that are neither the redirect nor carry a token load normally.
    if (!atRedirect && !offersToken) return true;

    // A token is read only at the redirect address. A token offered anywhere else leaves this
    // empty and ends as a login failure with cancelled = false.
    std::string token = atRedirect ? qq::valueForKey(url, "access_token").value_or("") : std::string();
    if (token.empty()) {
        if (auto* delegate = close()) delegate->qqDialogNotLogin(false);
        return false;
    }
    auto expiry = qq::expiryFrom(qq::valueForKey(url, "expires_in"), Date::now());
    // The dialog is not closed here; delegate_ stays set until the client calls dismiss().
    spinner_->startAnimating(); // while the client asks for the open id
    // Returning false keeps the redirect page itself from loading.
    if (delegate_) delegate_->qqDialogLogin(token, expiry);
    return false;
}

void QQLoginView::webViewDidFinishLoad(WebView& web) {
    spinner_->stopAnimating();
    // The page's own title replaces the initial "QQ登录".
    titleLabel_->setText(web.stringByEvaluatingJavaScript("document.title"));
}

void QQLoginView::webViewDidFailLoad(WebView&, const WebError& error) {
    // A refused redirect interrupts the frame load; that is no network failure.
    if (error.domain == "WebKitErrorDomain" && error.code == 102) return;
    // Any other failure closes the dialog and reports no network, once.
    if (auto* delegate = close()) delegate->qqDialogDidNotNetWork();
}

void QQLoginView::cancel() {
    // Reports cancelled = true, which QQSignIn answers with no alert.
    if (auto* delegate = close()) delegate->qqDialogNotLogin(true);
}

// The success flag is ignored. If close() already ran, this does nothing.
void QQLoginView::dismiss(bool) { close(); }

// Answers null on every call after the first, so each caller's `if (auto* delegate = close())`
// reports at most once.
QQLoginViewDelegate* QQLoginView::close() {
    QQLoginViewDelegate* delegate = delegate_;
    if (!delegate) return nullptr;
    delegate_ = nullptr;
    // The web view's delegate is cleared before stopLoading, so callbacks raised by the stop no
    // longer reach this view.
    webView_->setDelegate(nullptr);
    webView_->stopLoading();
    spinner_->stopAnimating();
    // The completion captures self, which keeps the view alive until it has been removed from its
    // superview.
    auto self = shared_from_this();
    if (!superview()) return delegate;
    Animation::animate(
        fadeOut, [this] { setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
    return delegate;
}

} // namespace tendril
