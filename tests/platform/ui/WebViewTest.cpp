/*
 * Drives a WebView under a ScreenTester and checks, as a list of delegate calls, how it loads HTML
 * text and addresses, follows redirects and meta refreshes, and reports failures. FakeSite stands
 * in for the network: its loader looks addresses up in a table and answers on a later run-loop
 * turn, so a test must settle or advance the screen before any answer lands. Watcher records each
 * delegate call as a short string and can refuse any address containing a given text, which is how
 * the tests catch a callback redirect. Views are held in a shared_ptr so a test can drop one while
 * its answer is still queued.
 */
#include "platform/ui/WebView.h"
#include "platform/ui/testing/ScreenTester.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tendril::platform;

namespace {

// Serves pages from a table; answers on a later turn of the run loop, as a network would.
struct FakeSite {
    std::map<std::string, WebLoadResult> pages;
    // Every address handed to the loader, in order, including ones that fail; tests count it to
    // show a refused redirect is never fetched.
    std::vector<std::string> requested;
    WebView::Loader loader() {
        // The lambda captures this, so the site must outlive the view that calls it; each test
        // declares the site before the view.
        return [this](const std::string& url, WebView::LoadDone done) {
            requested.push_back(url);
            auto it = pages.find(url);
            WebLoadResult result =
                it != pages.end() ? it->second
                                  : WebLoadResult{{}, {}, WebError{"NSURLErrorDomain", -1100, "not found"}};
            // Posting instead of calling done here keeps loadRequest returning while still
            // loading, and lets the test decide when the answer lands.
            RunLoop::main().post([done, result] { done(result); });
        };
    }
};

struct Watcher : WebViewDelegate {
    std::vector<std::string> calls;
    std::string refuse;
    bool webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType type) override {
        calls.push_back("should " + url + (type == WebNavigationType::LinkClicked ? " (link)" : ""));
        // find of an empty string matches at 0, so without the empty check an empty refuse would
        // turn down every address.
        return url.find(refuse) == std::string::npos || refuse.empty();
    }
    void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
    // Records the title at finish time, so the call list also checks what the view parsed from the
    // page.
    void webViewDidFinishLoad(WebView& web) override { calls.push_back("finish " + web.title()); }
    void webViewDidFailLoad(WebView&, const WebError& e) override {
        calls.push_back("fail " + e.domain + " " + std::to_string(e.code));
    }
};

} // namespace

// HTML text needs no loader: both delegate calls happen inside loadHTMLString, with no
// should-start call, and the title comes back trimmed, entity decoded, from an upper-case tag.
TEST(WebViewTest, HtmlTextFinishesAtOnceAndAnswersItsTitle) {
    ScreenTester screen;
    Watcher watcher;
    auto web = std::make_shared<WebView>(Rect{0, 0, 320, 416});
    web->setDelegate(&watcher);
    web->loadHTMLString("<html><head><TITLE> 关于 &amp; 帮助 </TITLE></head><body>x</body></html>",
                        "http://localhost/");
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"start", "finish 关于 & 帮助"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScript("document.title"), "关于 & 帮助");
    // Scripts other than document.title answer an empty text rather than failing.
    EXPECT_EQ(web->stringByEvaluatingJavaScript("alert(1)"), "");
}

TEST(WebViewTest, AddressLoadsThroughTheLoaderAndOffersRedirects) {
    ScreenTester screen;
    FakeSite site;
    site.pages["http://auth/login"] = WebLoadResult{{}, "http://app/callback#access_token=abc", std::nullopt};
    site.pages["http://auth/page"] = WebLoadResult{"<title>授权</title>", {}, std::nullopt};
    Watcher watcher;
    auto web = std::make_shared<WebView>(Rect{0, 0, 320, 416});
    web->setLoader(site.loader());
    web->setDelegate(&watcher);

    web->loadRequest("http://auth/page");
    // Loading stays true from start until settle runs the posted answer.
    EXPECT_TRUE(web->isLoading());
    screen.settle();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"should http://auth/page", "start", "finish 授权"}));

    // The screen catches its callback address in should-start and refuses it.
    watcher.calls.clear();
    watcher.refuse = "http://app/callback";
    web->followLink("http://auth/login");
    screen.settle();
    // The redirect asks the delegate again without the link tag; refusing it ends the load with
    // code 102 in WebKitErrorDomain instead of a finish.
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"should http://auth/login (link)", "start",
                                                       "should http://app/callback#access_token=abc",
                                                       "fail WebKitErrorDomain 102"}));
    // One fetch for each of the two pages; the refused callback address never reached the loader.
    EXPECT_EQ(site.requested.size(), 2u);
    // The failed load leaves the title of the last page that finished.
    EXPECT_EQ(web->title(), "授权");
}

TEST(WebViewTest, FailureReachesTheDelegateWithDomainAndCode) {
    ScreenTester screen;
    FakeSite site;
    Watcher watcher;
    auto web = std::make_shared<WebView>(Rect{0, 0, 320, 416});
    web->setLoader(site.loader());
    web->setDelegate(&watcher);
    web->loadRequest("http://nowhere/");
    screen.settle();
    // The error built in FakeSite's not-found branch passes to the delegate with its domain and
    // code unchanged.
    EXPECT_EQ(watcher.calls.back(), "fail NSURLErrorDomain -1100");
}

TEST(WebViewTest, StoppedOrDroppedLoadsNeverCallBack) {
    ScreenTester screen;
    FakeSite site;
    site.pages["http://a/"] = WebLoadResult{"<title>A</title>", {}, std::nullopt};
    Watcher watcher;
    auto web = std::make_shared<WebView>(Rect{0, 0, 320, 416});
    web->setLoader(site.loader());
    web->setDelegate(&watcher);
    web->loadRequest("http://a/");
    // Stopped after start but before the answer; the answer still arrives during settle and must
    // be dropped.
    web->stopLoading();
    screen.settle();
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"should http://a/", "start"}));
    web->loadRequest("http://a/");
    web.reset();
    screen.settle(); // the answer arrives for a view that has gone
    // Only the should and start of the second load: once the last shared_ptr is gone, the queued
    // answer reaches nothing.
    EXPECT_EQ(watcher.calls.size(), 4u);
}

TEST(WebViewTest, APageThatRefreshesGoesOnWhenItsTimeComes) {
    ScreenTester screen;
    FakeSite site;
    site.pages["http://auth/oauth/ask?id=1"] = WebLoadResult{
        R"(<html><head><META HTTP-EQUIV="refresh" content="2; url=go?id=1&amp;ok=1"><title>授权</title></head></html>)",
        {},
        std::nullopt};
    site.pages["http://auth/oauth/go?id=1&ok=1"] =
        WebLoadResult{{}, "http://app/callback#access_token=abc", {}};
    site.pages["http://auth/root"] =
        WebLoadResult{R"(<meta http-equiv="refresh" content="0;url=/oauth/ask?id=1">)", {}, std::nullopt};
    site.pages["http://auth/same"] =
        WebLoadResult{R"(<meta http-equiv="refresh" content="1">)", {}, std::nullopt};
    Watcher watcher;
    watcher.refuse = "http://app/callback";
    auto web = std::make_shared<WebView>(Rect{0, 0, 320, 416});
    web->setLoader(site.loader());
    web->setDelegate(&watcher);

    web->loadRequest("http://auth/oauth/ask?id=1");
    // The refresh waits the 2 seconds its content names, so at 1.9 s only the first page has been
    // fetched.
    screen.advance(1.9);
    EXPECT_EQ(site.requested, std::vector<std::string>{"http://auth/oauth/ask?id=1"});
    // At 2.1 s the refresh fires: go?id=1&amp;ok=1 resolves against the page's directory with the
    // entity decoded, giving the address the table holds.
    screen.advance(0.2);
    EXPECT_EQ(watcher.calls.back(), "fail WebKitErrorDomain 102");
    EXPECT_EQ(site.requested.back(), "http://auth/oauth/go?id=1&ok=1");
    EXPECT_NE(
        std::find(watcher.calls.begin(), watcher.calls.end(), "should http://app/callback#access_token=abc"),
        watcher.calls.end());

    // From the host's root; and a stop (or a page refreshing itself) goes nowhere.
    site.requested.clear();
    web->loadRequest("http://auth/root");
    screen.advance(0.1);
    // Index 0 is the root; its leading-slash address resolves against the host, and the zero delay
    // fires within the first 0.1 s.
    EXPECT_EQ(site.requested.at(1), "http://auth/oauth/ask?id=1");
    // Stopping cancels whatever is pending, the ask page's answer or its two-second refresh, so
    // nothing more is fetched in the next 3 s.
    web->stopLoading();
    screen.advance(3);
    EXPECT_EQ(site.requested.size(), 2u);
    web->loadRequest("http://auth/same");
    screen.advance(3);
    // A refresh naming no address leads nowhere: only the single fetch of the same page is added.
    EXPECT_EQ(site.requested.size(), 3u);
}
