/*
 * Drives HttpStream against a LoopbackServer on the local machine. It covers keep-alive reuse, the
 * cookie store in HttpSession, and reporting status and redirect targets without following them.
 * It also covers cancelling from a tick callback, classifying failures and bodies streamed from a
 * file. Each test starts with an empty cookie store and the /echo and /login routes, and clears
 * cookies again afterwards, because HttpSession::shared() is one store used by every test.
 */
#include "platform/net/HttpStream.h"
#include "platform/net/HttpSession.h"

#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace tendril::platform {
namespace {

using testing::LoopbackServer;
using testing::RecordedRequest;

// Runs one request with no tick callback. An error is recorded as a test failure and becomes an
// empty HttpStreamResponse, so callers can go on comparing fields.
HttpStreamResponse mustPerform(HttpStreamRequest request) {
    HttpStream stream(std::move(request));
    auto outcome = stream.perform();
    if (auto* error = std::get_if<HttpStreamError>(&outcome)) ADD_FAILURE() << error->message;
    return std::get_if<HttpStreamResponse>(&outcome) != nullptr ? std::get<HttpStreamResponse>(outcome)
                                                                : HttpStreamResponse{};
}

class HttpStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpSession::shared().clearCookies();
        server_.route("*", "/echo", [](const RecordedRequest& request, httplib::Response& reply) {
            // The echo joins method and body with a colon, so a POST of n=2 reads back POST:n=2.
            reply.set_content(request.method + ":" + request.body, "application/octet-stream");
        });
        server_.route("GET", "/login", [](const RecordedRequest&, httplib::Response& reply) {
            reply.set_header("Set-Cookie", "session=abc123; Path=/");
            reply.set_content("ok", "application/octet-stream");
        });
        server_.start();
    }
    void TearDown() override { HttpSession::shared().clearCookies(); }
    LoopbackServer server_;
};

TEST_F(HttpStreamTest, SequentialRequestsShareOneKeptAliveConnection) {
    for (int i = 0; i < 4; ++i) {
        HttpStreamRequest request;
        request.method = "POST";
        request.url = server_.url("/echo");
        // A header value holding CR LF must reach the server neither as X-Split nor as a separate
        // X-Forged header. Only the first recorded request is checked for that.
        request.headers = {{"X-Kept", "yes"}, {"X-Split", "a\r\nX-Forged: 1"}};
        request.body = "n=" + std::to_string(i);
        EXPECT_EQ(mustPerform(request).body, "POST:n=" + std::to_string(i));
    }
    // Four requests over one connection show the default reuses a kept-alive connection.
    // reuseConnection = false then forces a second connection.
    EXPECT_EQ(server_.connectionCount(), 1u);
    auto first = server_.requests().at(0);
    EXPECT_EQ(first.header("X-Kept"), "yes");
    EXPECT_FALSE(first.hasHeader("X-Split"));
    EXPECT_FALSE(first.hasHeader("X-Forged"));

    HttpStreamRequest fresh;
    fresh.url = server_.url("/echo");
    fresh.reuseConnection = false;
    mustPerform(fresh);
    EXPECT_EQ(server_.connectionCount(), 2u);
}

TEST_F(HttpStreamTest, CookiesComeBackOnlyWhenTheRequestUsesTheStore) {
    HttpStreamRequest login;
    login.url = server_.url("/login");
    mustPerform(login);
    // The Set-Cookie from the login reply lands in the shared store.
    EXPECT_EQ(HttpSession::shared().cookieCount(), 1u);

    HttpStreamRequest with;
    with.url = server_.url("/echo");
    mustPerform(with);
    // A copy that differs only in useCookies, so the missing Cookie header can only come from that
    // flag.
    HttpStreamRequest without = with;
    without.useCookies = false;
    mustPerform(without);

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 3u);
    // Index 0 is the login. The stored cookie goes back on request 1 as name=value only, without
    // its Path attribute.
    EXPECT_EQ(requests[1].header("Cookie"), "session=abc123");
    EXPECT_FALSE(requests[2].hasHeader("Cookie"));
}

TEST_F(HttpStreamTest, ReplyHeadersStatusAndRedirectTargetAreReported) {
    server_.route("GET", "/moved", [](const RecordedRequest&, httplib::Response& reply) {
        reply.status = 302;
        reply.set_header("Location", "../echo?x=1");
    });
    HttpStreamRequest request;
    // The relative Location ../echo?x=1 resolves against /a/moved to /echo?x=1 on the same server.
    request.url = server_.url("/a/moved");
    server_.route("GET", "/a/moved", [](const RecordedRequest&, httplib::Response& reply) {
        reply.status = 302;
        reply.set_header("Location", "../echo?x=1");
    });
    auto reply = mustPerform(request);
    EXPECT_EQ(reply.statusCode, 302);
    ASSERT_TRUE(reply.redirectUrl.has_value());
    EXPECT_EQ(*reply.redirectUrl, server_.url("/echo?x=1"));
    // Only the 302 request reaches the server. The stream reports redirectUrl and leaves following
    // it to its caller.
    EXPECT_EQ(server_.requestCount(), 1u); // not followed by the stream itself
}

TEST_F(HttpStreamTest, TickCanCancelAndFailuresAreClassified) {
    // The handler stalls on waitOrStop, so no reply arrives before the tick cancels.
    server_.route("GET", "/stall", [this](const RecordedRequest&, httplib::Response& reply) {
        server_.waitOrStop(5);
        reply.set_content("late", "text/plain");
    });
    HttpStreamRequest request;
    request.url = server_.url("/stall");
    HttpStream stream(request);
    int ticks = 0;
    // The tick returns Continue four times and Cancel on its fifth call, which must end perform
    // with Cancelled.
    auto outcome = stream.perform([&ticks](const HttpStream&) {
        return ++ticks < 5 ? HttpStream::Verdict::Continue : HttpStream::Verdict::Cancel;
    });
    ASSERT_TRUE(std::holds_alternative<HttpStreamError>(outcome));
    EXPECT_EQ(std::get<HttpStreamError>(outcome).failure, HttpStreamFailure::Cancelled);

    struct Case {
        std::string url;
        HttpStreamFailure failure;
    };
    // Started and stopped at once, this server leaves a URL whose port no longer listens, which
    // must be classified as Connection. An unknown scheme must be BadUrl.
    LoopbackServer closed;
    closed.start();
    std::string closedUrl = closed.url("/");
    closed.stop();
    for (const Case& test : {Case{"notascheme://x", HttpStreamFailure::BadUrl},
                             Case{closedUrl, HttpStreamFailure::Connection}}) {
        HttpStreamRequest bad;
        bad.url = test.url;
        HttpStream failing(bad);
        auto result = failing.perform();
        ASSERT_TRUE(std::holds_alternative<HttpStreamError>(result)) << test.url;
        EXPECT_EQ(std::get<HttpStreamError>(result).failure, test.failure) << test.url;
    }
}

TEST_F(HttpStreamTest, BodyFileIsStreamedAndAMissingOneFails) {
    std::string path = ::testing::TempDir() + "/tendril-stream-body.bin";
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("from a file", file);
        std::fclose(file);
    }
    HttpStreamRequest request;
    request.method = "POST";
    request.url = server_.url("/echo");
    request.bodyFile = path;
    EXPECT_EQ(mustPerform(request).body, "POST:from a file");
    std::remove(path.c_str());
    // After the file is removed, the same request must fail as CannotReadBody.
    HttpStream missing(request);
    auto outcome = missing.perform();
    ASSERT_TRUE(std::holds_alternative<HttpStreamError>(outcome));
    EXPECT_EQ(std::get<HttpStreamError>(outcome).failure, HttpStreamFailure::CannotReadBody);
}

} // namespace
} // namespace tendril::platform
