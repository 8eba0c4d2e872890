#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tendril::platform {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A failed load, told to the delegate with the domain and code the phone would give.
struct WebError {
    std::string domain;
    long code = 0;
    std::string message;
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Answering false stops the load before it starts (a screen catching its callback URL).
    virtual bool webViewShouldStartLoad(WebView& /*web*/, const std::string& /*url*/,
                                        WebNavigationType /*type*/) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& /*web*/) {}
    virtual void webViewDidFinishLoad(WebView& /*web*/) {}
    virtual void webViewDidFailLoad(WebView& /*web*/, const WebError& /*error*/) {}
};

// What a loader answers for an address: the page, a redirect to follow, or an error.
struct WebLoadResult {
    std::string html;
    std::string redirectTo;
    std::optional<WebError> error;
};

// Shows HTML text, or the page at an address fetched through its loader. The loader is a
// plain function so screens and tests can serve pages without a network; by default it is
// the platform's HTTP loader on a worker thread. Each redirect is offered to the delegate
// before it is followed, as links are, and so is the address of a page's
// <meta http-equiv="refresh" content="N;url=..."> once its N seconds have passed (unless
// another load or stopLoading came first). Only document.title is evaluated of scripts.
//
// The delegate is not owned. Main thread only; the loader may answer on any thread.
class WebView : public View {
public:
    using LoadDone = std::function<void(WebLoadResult)>;
    using Loader = std::function<void(const std::string& url, LoadDone done)>;

    explicit WebView(Rect frame = {});
    ~WebView() override;
    const char* className() const override { return "WebView"; }

    WebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    void setLoader(Loader loader) { loader_ = std::move(loader); }
    static Loader networkLoader();

    void loadHTMLString(std::string html, std::string baseUrl);
    void loadRequest(const std::string& url);
    // A person followed a link on the page.
    void followLink(const std::string& url);
    void reload();
    void stopLoading();
    bool goBack();
    bool canGoBack() const { return history_.size() > 1; }

    bool isLoading() const { return loading_; }
    const std::string& html() const { return html_; }
    const std::string& url() const { return url_; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

    // "document.title" answers the page's title; anything else answers empty text.
    std::string stringByEvaluatingJavaScript(const std::string& script) const;
    std::string title() const;

private:
    void start(const std::string& url, WebNavigationType type, int redirects);
    void finished(std::uint64_t generation, const std::string& url, WebLoadResult result, int redirects);
    void scheduleRefresh();

    WebViewDelegate* delegate_ = nullptr;
    Loader loader_;
    std::string html_;
    std::string url_;
    std::vector<std::string> history_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool loading_ = false;
    bool scalesPageToFit_ = false;
};

} // namespace tendril::platform
