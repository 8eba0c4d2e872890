/*
 * Loads pages into a web view through a replaceable loader, follows redirects and meta refreshes
 * itself, and keeps a back history of loaded addresses. Every load takes a new generation number;
 * a result, redirect hop or refresh timer whose number no longer matches generation_ is dropped,
 * which is how stops and newer loads cancel older ones. Callbacks hold only a weak reference to
 * alive_. The delegate may refuse each start and each redirect, and is told of start, finish and
 * failure.
 */
#include "platform/ui/WebView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/net/UrlLoader.h"
#include "platform/ui/UiTimers.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

namespace tendril::platform {

namespace {
constexpr int maxRedirects = 10;

std::string lower(std::string text) {
    // The unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string decodeEntities(std::string text) {
    // &amp; is decoded last, so an escaped entity is unescaped only once: "&amp;lt;" becomes
    // "&lt;", not "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},  {"&gt;", ">"},   {"&quot;", "\""},
                                                            {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}};
    for (auto [from, to] : entities) {
        std::string f = from;
        for (std::size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + 1))
            text.replace(at, f.size(), to);
    }
    return text;
}
// The delay and address of a page's <meta http-equiv="refresh" content="N;url=...">.
std::optional<std::pair<double, std::string>> metaRefresh(const std::string& html) {
    // Matching runs on a lowercased copy of the same length, so its offsets also slice the
    // original and the address keeps its case. Only the first refresh tag counts; a malformed one
    // ends the search with no refresh. Example: content="5; url=/next" gives 5 seconds and
    // "/next".
    std::string low = lower(html);
    for (std::size_t at = low.find("<meta"); at != std::string::npos; at = low.find("<meta", at + 1)) {
        std::size_t end = low.find('>', at);
        if (end == std::string::npos) return std::nullopt;
        std::string tag = low.substr(at, end - at);
        if (tag.find("http-equiv=\"refresh\"") == std::string::npos) continue;
        std::size_t content = tag.find("content=\"");
        if (content == std::string::npos) return std::nullopt;
        // 9 is the length of content=" so the offset lands on the value's first character.
        content += 9;
        std::size_t close = tag.find('"', content);
        if (close == std::string::npos) return std::nullopt;
        std::string value = html.substr(at + content, close - content);
        std::size_t semicolon = value.find(';');
        double seconds = std::atof(value.substr(0, semicolon).c_str());
        if (semicolon == std::string::npos) return std::nullopt; // a reload of the same page: not followed
        std::string target = value.substr(semicolon + 1);
        target.erase(0, target.find_first_not_of(' '));
        if (lower(target.substr(0, 4)) != "url=") return std::nullopt;
        // A negative delay is clamped to zero; atof reads a delay that is no number as 0.
        return std::pair{std::max(0.0, seconds), decodeEntities(target.substr(4))};
    }
    return std::nullopt;
}

// `target` read against the page at `base`: absolute, from the host's root, or beside the page.
std::string resolved(const std::string& base, const std::string& target) {
    if (target.find("://") != std::string::npos) return target;
    std::size_t scheme = base.find("://");
    if (scheme == std::string::npos) return target;
    std::size_t pathStart = base.find('/', scheme + 3);
    std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
    if (!target.empty() && target.front() == '/') return origin + target;
    std::string page = base.substr(0, base.find_first_of("?#"));
    return page.substr(0, page.rfind('/') + 1) + target;
}

} // namespace

WebView::WebView(Rect frame) : View(frame), loader_(networkLoader()) { setBackgroundColor(Color::white()); }

// Pending callbacks hold a weak reference to alive_ and drop their results once it has expired.
WebView::~WebView() { *alive_ = false; }

WebView::Loader WebView::networkLoader() {
    return [](const std::string& url, LoadDone done) {
        // The request runs on a worker thread; the result is posted back to the main run loop, so
        // done runs on the main thread.
        WorkerPool::shared().submit([url, done = std::move(done)] {
            UrlRequest request;
            request.url = url;
            request.method = "GET";
            // Redirects come back to the web view, which offers each to its delegate.
            UrlLoadOptions options;
            options.followRedirects = false;
            auto reply = sendUrlRequest(request, options);
            WebLoadResult result;
            if (!reply.ok()) {
                // The phone reports transport failures in this domain; -1004 is "could not connect".
                result.error = WebError{"NSURLErrorDomain", -1004, reply.error().message};
            } else if (reply.value().redirectUrl) {
                result.redirectTo = *reply.value().redirectUrl;
            } else {
                // An error status still has a page to show, as a browser shows it.
                result.html.assign(reply.value().data.begin(), reply.value().data.end());
            }
            RunLoop::main().post([done, result = std::move(result)]() mutable { done(std::move(result)); });
        });
    };
}

void WebView::loadHTMLString(std::string html, std::string baseUrl) {
    // Bumping the generation discards any load still in flight. The string is shown without
    // touching history or scheduling a meta refresh; protector keeps the view alive through
    // delegate calls.
    ++generation_;
    auto protector = shared_from_this();
    html_ = std::move(html);
    url_ = std::move(baseUrl);
    loading_ = false;
    if (delegate_) delegate_->webViewDidStartLoad(*this);
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
}

void WebView::loadRequest(const std::string& url) { start(url, WebNavigationType::Other, 0); }

void WebView::followLink(const std::string& url) { start(url, WebNavigationType::LinkClicked, 0); }

void WebView::reload() {
    if (!url_.empty()) start(url_, WebNavigationType::Reload, 0);
}

void WebView::stopLoading() {
    // Pending results, redirect hops and refresh timers all compare against generation_, so
    // bumping it cancels them; the delegate hears nothing.
    ++generation_;
    loading_ = false;
}

bool WebView::goBack() {
    if (!canGoBack()) return false;
    // The last history entry is the current page. The previous one is popped too because finished
    // pushes it again once it loads: [A, B, C] becomes [A], then [A, B] after B loads.
    history_.pop_back();
    std::string previous = history_.back();
    history_.pop_back();
    start(previous, WebNavigationType::BackForward, 0);
    return true;
}

void WebView::start(const std::string& url, WebNavigationType type, int redirects) {
    auto protector = shared_from_this();
    // A refused load changes nothing, so a load already running goes on.
    if (delegate_ && !delegate_->webViewShouldStartLoad(*this, url, type)) return;
    std::uint64_t generation = ++generation_;
    loading_ = true;
    // Redirect hops never announce a new start, so the delegate sees one start per navigation.
    if (redirects == 0 && delegate_) delegate_->webViewDidStartLoad(*this);
    if (!loader_) {
        // Without a loader the failure goes through finished, so the delegate hears it as any
        // other failed load.
        finished(generation, url, WebLoadResult{{}, {}, WebError{"NSURLErrorDomain", -1000, "no loader"}},
                 redirects);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The loader is copied so replacing loader_ during the call does not affect it; this is
    // captured raw and used only after the alive check.
    auto loader = loader_;
    loader(url, [this, alive, generation, url, redirects](WebLoadResult result) {
        if (alive.expired()) return;
        finished(generation, url, std::move(result), redirects);
    });
}

void WebView::finished(std::uint64_t generation, const std::string& url, WebLoadResult result,
                       int redirects) {
    if (generation != generation_) return; // stopped or replaced by a newer load
    auto protector = shared_from_this();
    if (!result.redirectTo.empty()) {
        // redirects counts hops already followed, so at most maxRedirects are followed and the
        // next redirect fails with -1007.
        if (redirects >= maxRedirects) {
            result.error = WebError{"NSURLErrorDomain", -1007, "too many redirects"};
        } else if (delegate_ &&
                   !delegate_->webViewShouldStartLoad(*this, result.redirectTo, WebNavigationType::Other)) {
            // A refused redirect interrupts the frame load, as the phone reports it.
            loading_ = false;
            if (delegate_)
                delegate_->webViewDidFailLoad(*this,
                                              WebError{"WebKitErrorDomain", 102, "Frame load interrupted"});
            return;
        } else {
            std::string next = result.redirectTo;
            // A hop takes a new generation, so a stop during the hop still cancels it; the page
            // finally shown is stored under the last hop's address.
            std::uint64_t nextGeneration = ++generation_;
            std::weak_ptr<bool> alive = alive_;
            auto loader = loader_;
            loader(next, [this, alive, nextGeneration, next, redirects](WebLoadResult r) {
                if (alive.expired()) return;
                finished(nextGeneration, next, std::move(r), redirects + 1);
            });
            return;
        }
    }
    loading_ = false;
    if (result.error) {
        if (delegate_) delegate_->webViewDidFailLoad(*this, *result.error);
        return;
    }
    // Only successful loads enter history and replace the page; a failure leaves the old page and
    // address.
    html_ = std::move(result.html);
    url_ = url;
    history_.push_back(url);
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
    // A delegate that started another load in webViewDidFinishLoad has moved the generation on,
    // and then this page's refresh is not scheduled.
    if (generation == generation_) scheduleRefresh();
}

void WebView::scheduleRefresh() {
    auto refresh = metaRefresh(html_);
    if (!refresh) return;
    std::string target = resolved(url_, refresh->second);
    // The timer acts only if no load, stop or HTML string came after this page; the target was
    // resolved against this page's address.
    std::uint64_t generation = generation_;
    std::weak_ptr<bool> alive = alive_;
    UiTimers::after(refresh->first, [this, alive, generation, target] {
        if (alive.expired() || generation != generation_) return;
        start(target, WebNavigationType::Other, 0);
    });
}

std::string WebView::title() const {
    // Tags are found in a lowercased copy and the text cut from the original with the same
    // offsets; the text is entity-decoded and trimmed, and a page without a complete title gives
    // an empty string.
    std::string low = lower(html_);
    auto open = low.find("<title");
    if (open == std::string::npos) return {};
    auto start = low.find('>', open);
    if (start == std::string::npos) return {};
    auto end = low.find("</title", start);
    if (end == std::string::npos) return {};
    std::string text = decodeEntities(html_.substr(start + 1, end - start - 1));
    auto first = text.find_first_not_of(" \t\r\n");
    auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string{} : text.substr(first, last - first + 1);
}

std::string WebView::stringByEvaluatingJavaScript(const std::string& script) const {
    std::string trimmed = script;
    // All whitespace is removed before matching, so only document.title, with or without a
    // semicolon, is answered; any other script gives an empty string.
    trimmed.erase(
        std::remove_if(trimmed.begin(), trimmed.end(), [](unsigned char c) { return std::isspace(c); }),
        trimmed.end());
    if (trimmed == "document.title" || trimmed == "document.title;") return title();
    return {};
}

} // namespace tendril::platform
