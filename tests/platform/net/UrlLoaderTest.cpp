/*
 * Tests downloadUrl and sendUrlRequest against a LoopbackServer. Downloads return the reply bytes
 * after following redirects and fail on an error status or an unreachable server. They inflate
 * gzip bodies of one or more members under the maxResponseBytes cap. sendUrlRequest returns any
 * status and can hand a redirect back unfollowed. SetUp registers the fixed routes, and some tests
 * add routes of their own before requesting them.
 */
#include "platform/net/UrlLoader.h"

#include "support/Gzip.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace tendril::platform {
namespace {

using testing::gzipped;
using testing::LoopbackServer;
using testing::RecordedRequest;

class UrlLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.route("GET", "/picture.jpg", [](const RecordedRequest&, httplib::Response& reply) {
            // An eight-byte body with a zero byte inside, so any loss at an embedded zero shows up
            // as a mismatch.
            reply.set_content(std::string("\xff\xd8\xff\x00jpeg", 8), "image/jpeg");
        });
        server_.route("GET", "/missing.jpg", [](const RecordedRequest&, httplib::Response& reply) {
            reply.status = 404;
            reply.set_content("<html>gone</html>", "text/html");
        });
        server_.route("GET", "/moved.jpg", [this](const RecordedRequest&, httplib::Response& reply) {
            // Redirects to /picture.jpg on the same server, so following it must give that route's
            // body.
            reply.set_redirect(server_.url("/picture.jpg"), 302);
        });
        server_.route("GET", "/packed", [](const RecordedRequest&, httplib::Response& reply) {
            reply.set_header("Content-Encoding", "gzip");
            // 5000 bytes of z, gzipped and labelled with Content-Encoding gzip, so the loader must
            // inflate them.
            reply.set_content(gzipped(std::string(5000, 'z')), "application/octet-stream");
        });
        server_.route("POST", "/upload", [](const RecordedRequest& request, httplib::Response& reply) {
            // Echoes the received Content-Type and body length, so the test can check that both
            // arrived intact.
            reply.set_content("type=" + request.header("Content-Type") +
                                  ";size=" + std::to_string(request.body.size()),
                              "text/plain");
        });
        server_.start();
    }
    LoopbackServer server_;
};

TEST_F(UrlLoaderTest, DownloadGivesTheBytesAndFollowsRedirects) {
    for (const char* path : {"/picture.jpg", "/moved.jpg"}) {
        auto bytes = downloadUrl(server_.url(path));
        ASSERT_TRUE(bytes.ok()) << path << ": " << bytes.error().message;
        EXPECT_EQ(bytes.value(), std::string("\xff\xd8\xff\x00jpeg", 8)) << path;
    }
}

// A web view offers every redirect to its delegate, so its loads take them back unfollowed,
// fragment and all (a token arrives in the fragment).
TEST_F(UrlLoaderTest, ARedirectCanComeBackUnfollowed) {
    server_.route("GET", "/authorize", [](const RecordedRequest&, httplib::Response& reply) {
        reply.set_redirect("http://www.qarto.com#access_token=a%2Bb&expires_in=60", 302);
    });
    UrlRequest request;
    request.method = "GET";
    UrlLoadOptions options;
    // With followRedirects off, each reply carries its Location target in redirectUrl. A fragment
    // survives, and a target with no path gains a slash. A plain 200 has no redirectUrl, which
    // reads as empty.
    options.followRedirects = false;
    struct Case {
        std::string path, redirect;
    } cases[] = {
        {"/authorize", "http://www.qarto.com/#access_token=a%2Bb&expires_in=60"},
        {"/moved.jpg", server_.url("/picture.jpg")},
        {"/picture.jpg", ""},
    };
    for (const Case& c : cases) {
        request.url = server_.url(c.path);
        auto reply = sendUrlRequest(request, options);
        ASSERT_TRUE(reply.ok()) << reply.error().message;
        EXPECT_EQ(reply.value().redirectUrl.value_or(""), c.redirect) << c.path;
    }
    request.url = server_.url("/moved.jpg");
    // With default options the same redirect is followed: status 200 and no redirectUrl.
    auto followed = sendUrlRequest(request);
    ASSERT_TRUE(followed.ok());
    EXPECT_EQ(followed.value().statusCode, 200);
    EXPECT_FALSE(followed.value().redirectUrl);
}

TEST_F(UrlLoaderTest, DownloadFailsOnErrorStatusAndUnreachableServer) {
    // A 404 with an HTML body fails rather than returning the page as bytes.
    EXPECT_FALSE(downloadUrl(server_.url("/missing.jpg")).ok());
    LoopbackServer closed;
    closed.start();
    std::string url = closed.url("/picture.jpg");
    closed.stop();
    EXPECT_FALSE(downloadUrl(url).ok());
}

TEST_F(UrlLoaderTest, DownloadInflatesGzipUnderTheCap) {
    auto bytes = downloadUrl(server_.url("/packed"));
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.value(), std::string(5000, 'z'));
    // The cap counts inflated bytes, so a small compressed reply cannot fill memory.
    UrlLoadOptions tight;
    // The compressed body is far smaller than 1000 bytes, while the inflated 5000 exceed it, so
    // this failure can only come from counting inflated bytes.
    tight.maxResponseBytes = 1000;
    EXPECT_FALSE(downloadUrl(server_.url("/packed"), tight).ok());
}

// A gzip body may hold several members, read one after the other; anything else after a
// member, or a member cut short, must fail rather than pass for the whole picture.
TEST_F(UrlLoaderTest, DownloadReadsEveryGzipMemberAndRefusesTrailingBytes) {
    // Large enough to arrive in several reads.
    std::string first;
    // Several hundred thousand digits, varied enough not to shrink to almost nothing when gzipped.
    for (int i = 0; i < 100000; ++i) first += std::to_string(i * 7919 % 10007);
    const std::string second = "second member";
    struct Case {
        const char* path;
        std::string body;
        bool ok;
    };
    // Only two complete members pass. Text after a member, eight zero bytes, or a second member
    // cut to 12 bytes must each fail.
    const Case cases[] = {
        {"/two", gzipped(first) + gzipped(second), true},
        {"/garbage", gzipped(first) + "trailing", false},
        {"/zeros", gzipped(first) + std::string(8, '\0'), false},
        {"/cut", gzipped(first) + gzipped(second).substr(0, 12), false},
    };
    for (const auto& test : cases) {
        // The body is captured by value, so each route keeps its own copy rather than a reference
        // to the loop variable.
        server_.route("GET", test.path, [body = test.body](const RecordedRequest&, httplib::Response& reply) {
            reply.set_header("Content-Encoding", "gzip");
            reply.set_content(body, "application/octet-stream");
        });
        auto bytes = downloadUrl(server_.url(test.path));
        EXPECT_EQ(bytes.ok(), test.ok) << test.path;
        if (test.ok && bytes.ok()) {
            // EXPECT_TRUE on == keeps a failure from printing two long strings; the message shows
            // the size instead.
            EXPECT_TRUE(bytes.value() == first + second)
                << test.path << ": " << bytes.value().size() << " bytes";
        }
    }
}

TEST_F(UrlLoaderTest, RequestSendsBodyAndHeadersAndReturnsAnyStatus) {
    UrlRequest request;
    request.url = server_.url("/upload");
    request.headers = {{"Content-Type", "multipart/form-data; boundary=xyz"}};
    // A 300000-byte body; the echoed size shows all of it arrived.
    request.body = std::string(300000, 'b');
    auto reply = sendUrlRequest(request);
    ASSERT_TRUE(reply.ok()) << reply.error().message;
    EXPECT_EQ(reply.value().statusCode, 200);
    EXPECT_EQ(reply.value().data, "type=multipart/form-data; boundary=xyz;size=300000");

    request.url = server_.url("/nowhere");
    // An unrouted path gives a successful result with statusCode 404, unlike downloadUrl, which
    // fails on error statuses.
    auto missing = sendUrlRequest(request);
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing.value().statusCode, 404);
}

} // namespace
} // namespace tendril::platform
