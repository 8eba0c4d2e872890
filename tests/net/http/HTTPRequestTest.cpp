/*
 * Drives HTTPRequest through server_, the loopback server that records each request. Its /echo
 * route replies with the method, a space and the body, as the expectations show. The tests pin
 * down defaults, header rules, redirect limits and method changes, cookie sharing between
 * requests, connection reuse, gzip inflation at completion or on first read, size caps, reply text
 * decoding, time-outs and cancellation. Failures surface through error() with numeric codes the
 * tests rely on: 1 connection failure, 2 time-out, 4 cancel, 5 unusable URL, 9 too many redirects,
 * 11 decompression. Asynchronous requests complete off the main thread, at most four at once, and
 * their callbacks arrive on the main run loop while spinUntil runs.
 */
#include "HttpTestSupport.h"

#include "net/HTTPRequestQueue.h"

#include <atomic>
#include <thread>

namespace tendril::testing {
namespace {

class HTTPRequestTest : public EngineTest {
protected:
    // Builds an unstarted POST carrying the single pair k=value. Sent to /echo, its reply reads
    // "POST k=" followed by the encoded value.
    std::shared_ptr<FormDataRequest> post(const std::string& path, const std::string& value = "v") {
        auto request = FormDataRequest::requestWithURL(server_.url(path));
        request->setRequestMethod("POST");
        request->setPostValue(value, "k");
        return request;
    }
};

TEST_F(HTTPRequestTest, DefaultsAfterConstruction) {
    auto request = FormDataRequest::requestWithURL("http://127.0.0.1/x");
    EXPECT_EQ(request->requestMethod(), "GET");
    // Ten seconds of inactivity are allowed, and kept-alive connections are held for sixty.
    EXPECT_EQ(request->timeOutSeconds(), 10);
    EXPECT_TRUE(request->shouldAttemptPersistentConnection());
    EXPECT_EQ(request->persistentConnectionTimeoutSeconds(), 60);
    EXPECT_TRUE(request->shouldRedirect());
    EXPECT_TRUE(request->allowCompressedResponse());
    EXPECT_TRUE(request->shouldWaitToInflateCompressedResponses());
    // Reply bytes without a charset are decoded as Latin-1, as ReplyTextUsesTheCharsetElseLatin1
    // checks.
    EXPECT_EQ(request->defaultResponseEncoding(), platform::TextEncoding::Latin1);
    EXPECT_TRUE(request->useCookiePersistence());
    EXPECT_TRUE(request->validatesSecureCertificate());
    // Status 0 with empty headers and data means no reply has been received yet.
    EXPECT_EQ(request->responseStatusCode(), 0);
    EXPECT_FALSE(request->responseHeaders().has_value());
    EXPECT_FALSE(request->responseData().has_value());
    EXPECT_EQ(request->postFormat(), FormDataRequest::URLEncodedPostFormat);
    EXPECT_EQ(request->stringEncoding(), platform::TextEncoding::UTF8);
}

TEST_F(HTTPRequestTest, HeadersCarryUserAgentGzipAndTheLastExtraValue) {
    auto request = post("/echo");
    request->addRequestHeader("X-Extra", "one");
    // The names differ only in case, and the later value "two" is the one the server receives.
    request->addRequestHeader("x-extra", "two");
    request->startSynchronous();
    auto received = server_.requests().at(0);
    EXPECT_EQ(received.header("X-Extra"), "two");
    EXPECT_EQ(received.header("Accept-Encoding"), "gzip");
    std::string agent = received.header("User-Agent");
    EXPECT_EQ(agent, HTTPRequest::defaultUserAgentString());
    // "Tendril 1.0 rv:1.0.0 (model; system version; locale)" with the bundle's values.
    EXPECT_EQ(agent.rfind("Tendril 1.0 rv:1.0.0 (", 0), 0u) << agent;
    // Two semicolons separate the three fields inside the parentheses.
    EXPECT_EQ(std::count(agent.begin(), agent.end(), ';'), 2) << agent;

    auto own = post("/echo");
    own->addRequestHeader("User-Agent", "Mine");
    // With compression off, no Accept-Encoding header is sent at all.
    own->setAllowCompressedResponse(false);
    own->startSynchronous();
    received = server_.requests().at(1);
    // A User-Agent set by the caller is sent instead of the default.
    EXPECT_EQ(received.header("User-Agent"), "Mine");
    EXPECT_FALSE(received.hasHeader("Accept-Encoding"));
}

TEST_F(HTTPRequestTest, FiveRedirectsAreFollowedAndTheSixthFails) {
    // Route /hopN replies 302 pointing to the relative hop N+1, for N from 0 to 5; /hop6 is the
    // end of the chain.
    for (int i = 0; i < 6; ++i) {
        server_.route("*", "/hop" + std::to_string(i), [i](const RecordedRequest&, httplib::Response& reply) {
            reply.status = 302;
            reply.set_header("Location", "hop" + std::to_string(i + 1));
        });
    }
    server_.route("*", "/hop6", [](const RecordedRequest&, httplib::Response& reply) {
        reply.set_content("arrived", "text/plain");
    });

    // From /hop1, the chain hop1 through hop6 takes five redirects, which is within the limit.
    auto five = HTTPRequest::requestWithURL(server_.url("/hop1"));
    five->startSynchronous();
    ASSERT_FALSE(five->error().has_value()) << five->error()->localizedDescription;
    EXPECT_EQ(five->responseString(), "arrived");
    // url() moves to the final address after redirects, while originalURL() keeps the first.
    EXPECT_EQ(five->url(), server_.url("/hop6"));
    EXPECT_EQ(five->originalURL(), server_.url("/hop1"));

    // From /hop0 the sixth redirect is one too many, so the request fails with code 9 and no
    // response data.
    auto six = HTTPRequest::requestWithURL(server_.url("/hop0"));
    six->startSynchronous();
    ASSERT_TRUE(six->error().has_value());
    EXPECT_EQ(six->error()->code, 9);
    EXPECT_EQ(six->error()->domain, "HTTPRequestErrorDomain");
    EXPECT_EQ(six->error()->localizedDescription, "The request failed because it redirected too many times");
    EXPECT_FALSE(six->responseData().has_value());
}

TEST_F(HTTPRequestTest, PostRedirectedBy302BecomesGetAnd307KeepsEverything) {
    for (int status : {302, 307}) {
        // Re-registered for each status before the request is built.
        server_.route("*", "/moved", [status](const RecordedRequest&, httplib::Response& reply) {
            reply.status = status;
            reply.set_header("Location", "/echo");
        });
        server_.clearRequests();
        auto request = post("/moved", "body value");
        request->addRequestHeader("Accept", "text/plain");
        request->addRequestHeader("X-Token", "abc");
        request->startSynchronous();
        ASSERT_FALSE(request->error().has_value());
        auto requests = server_.requests();
        // Exactly two requests arrive: the POST to /moved and the one that followed the redirect.
        ASSERT_EQ(requests.size(), 2u);
        const auto& followed = requests[1];
        EXPECT_EQ(followed.header("Accept"), "text/plain");
        EXPECT_FALSE(followed.header("User-Agent").empty());
        // A 302 turns the POST into a GET with no body, dropping Content-Type and the custom
        // X-Token but keeping Accept and User-Agent. A 307 repeats the method, the body and every
        // header.
        if (status == 302) {
            EXPECT_EQ(followed.method, "GET");
            EXPECT_EQ(followed.body, "");
            EXPECT_FALSE(followed.hasHeader("X-Token"));
            EXPECT_FALSE(followed.hasHeader("Content-Type"));
            // /echo replies with the method and the empty body.
            EXPECT_EQ(request->responseString(), "GET ");
        } else {
            EXPECT_EQ(followed.method, "POST");
            EXPECT_EQ(followed.body, "k=body%20value");
            EXPECT_EQ(followed.header("X-Token"), "abc");
            EXPECT_EQ(followed.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
        }
    }
}

TEST_F(HTTPRequestTest, RedirectIsReturnedAsIsWhenNotFollowing) {
    server_.route("*", "/moved", [](const RecordedRequest&, httplib::Response& reply) {
        reply.status = 301;
        reply.set_header("Location", "/echo");
    });
    auto request = HTTPRequest::requestWithURL(server_.url("/moved"));
    request->setShouldRedirect(false);
    request->startSynchronous();
    EXPECT_FALSE(request->error().has_value());
    EXPECT_EQ(request->responseStatusCode(), 301);
    // The header lookup ignores case; the server sent Location.
    EXPECT_EQ(request->responseHeader("location"), "/echo");
    // Only the first hop reached the server.
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(HTTPRequestTest, CookiesSetByTheServerAreSentBackAlsoAcrossRedirects) {
    server_.route("*", "/login", [](const RecordedRequest&, httplib::Response& reply) {
        reply.set_header("Set-Cookie", "sid=s1; Path=/");
        reply.status = 302;
        reply.set_header("Location", "/echo");
    });
    // The cookie arrives on the 302 itself, so the followed hop to /echo already carries it.
    auto login = HTTPRequest::requestWithURL(server_.url("/login"));
    login->startSynchronous();
    // A separate request sends the cookie too, because stored cookies are shared between requests.
    auto next = post("/echo");
    next->startSynchronous();
    auto noCookies = post("/echo");
    // With persistence off, no stored cookies are sent.
    noCookies->setUseCookiePersistence(false);
    noCookies->startSynchronous();
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_FALSE(requests[0].hasHeader("Cookie"));
    EXPECT_EQ(requests[1].header("Cookie"), "sid=s1"); // the redirect's hop
    EXPECT_EQ(requests[2].header("Cookie"), "sid=s1");
    EXPECT_FALSE(requests[3].hasHeader("Cookie"));
}

TEST_F(HTTPRequestTest, SequentialRequestsReuseOneConnectionUnlessTold) {
    // Five requests run one after another over a single server connection.
    for (int i = 0; i < 5; ++i) post("/echo")->startSynchronous();
    EXPECT_EQ(server_.connectionCount(), 1u);
    auto fresh = post("/echo");
    // This request opens its own connection instead of reusing the kept one, raising the count to
    // two.
    fresh->setShouldAttemptPersistentConnection(false);
    fresh->startSynchronous();
    EXPECT_EQ(server_.connectionCount(), 2u);
}

TEST_F(HTTPRequestTest, GzipRepliesAreInflatedWhenRead) {
    // 20000 repeated bytes plus multi-byte text, so the reply compresses well and the utf-8 decode
    // is checked too.
    std::string text(20000, 'a');
    text += "宝宝";
    server_.route("*", "/packed", [text](const RecordedRequest&, httplib::Response& reply) {
        reply.set_header("Content-Encoding", "gzip");
        reply.set_content(gzipped(text), "application/octet-stream; charset=utf-8");
    });
    server_.route("*", "/broken", [text](const RecordedRequest&, httplib::Response& reply) {
        reply.set_header("Content-Encoding", "gzip");
        std::string packed = gzipped(text);
        // Only the first half of the compressed stream is sent.
        reply.set_content(packed.substr(0, packed.size() / 2), "application/octet-stream");
    });
    auto request = HTTPRequest::requestWithURL(server_.url("/packed"));
    request->startSynchronous();
    ASSERT_FALSE(request->error().has_value());
    // Waiting to inflate is the default, so this read inflates the body and yields the original
    // bytes.
    EXPECT_EQ(request->responseData(), text);
    EXPECT_EQ(request->responseString(), text);

    // Inflated at completion instead: a broken stream then fails the request itself.
    auto eager = HTTPRequest::requestWithURL(server_.url("/broken"));
    // Inflating when the transfer completes turns the broken stream into a failure of the request
    // itself, so the fail callback runs.
    eager->setShouldWaitToInflateCompressedResponses(false);
    bool failed = false;
    eager->setDidFailSelector([&failed](HTTPRequest&) { failed = true; });
    eager->startSynchronous();
    EXPECT_TRUE(failed);
    ASSERT_TRUE(eager->error().has_value());
    EXPECT_EQ(eager->error()->code, 11);
    EXPECT_EQ(eager->error()->localizedDescription.rfind("Decompression of data failed with code ", 0), 0u);

    // Read lazily: the body reads as none and the error tells why.
    auto lazy = HTTPRequest::requestWithURL(server_.url("/broken"));
    lazy->startSynchronous();
    // No error exists before the body is read. Reading it runs the inflation, which fails, sets
    // code 11 and returns none, so these three checks must stay in this order.
    EXPECT_FALSE(lazy->error().has_value());
    EXPECT_FALSE(lazy->responseData().has_value());
    ASSERT_TRUE(lazy->error().has_value());
    EXPECT_EQ(lazy->error()->code, 11);
}

// Several gzip members are one body; bytes after a member that are not a whole member
// fail the read instead of passing the first member off as the reply.
TEST_F(HTTPRequestTest, GzipRepliesOfSeveralMembersAreReadWholeOrFail) {
    const std::string first(20000, 'a');
    const std::string second = "{\"code\":1}";
    struct Case {
        const char* path;
        std::string body;
        bool ok;
    };
    // The cases are: two members; three with an empty one in the middle; trailing text; trailing
    // zero bytes; a cut second member; and a member followed by two stray bytes. Only the first
    // two are whole bodies.
    const Case cases[] = {
        {"/two", gzipped(first) + gzipped(second), true},
        {"/three", gzipped(first) + gzipped("") + gzipped(second), true},
        {"/garbage", gzipped(first) + "garbage", false},
        {"/zeros", gzipped(first + second) + std::string(4, '\0'), false},
        {"/cut", gzipped(first) + gzipped(second).substr(0, 15), false},
        {"/magic-only", gzipped(first) + "\x1f\x8b", false},
    };
    for (const auto& test : cases) {
        // The body is captured by value, so each route keeps its own copy after the loop moves on.
        server_.route("*", test.path, [body = test.body](const RecordedRequest&, httplib::Response& reply) {
            reply.set_header("Content-Encoding", "gzip");
            reply.set_content(body, "application/octet-stream");
        });
        // Each case runs once inflating on read and once inflating at completion, and both must
        // give the same outcome.
        for (bool eager : {false, true}) {
            auto request = HTTPRequest::requestWithURL(server_.url(test.path));
            request->setShouldWaitToInflateCompressedResponses(!eager);
            request->startSynchronous();
            const auto& data = request->responseData();
            EXPECT_EQ(data.has_value(), test.ok) << test.path << " eager=" << eager;
            EXPECT_EQ(request->error().has_value(), !test.ok) << test.path << " eager=" << eager;
            // data is checked before it is dereferenced, because a failed expectation above does
            // not stop the test.
            if (test.ok && data) {
                // Whole bodies concatenate the members' contents, and the empty member adds
                // nothing.
                EXPECT_EQ(*data, first + second) << test.path;
            } else if (request->error()) {
                EXPECT_EQ(request->error()->code, 11) << test.path;
            }
        }
    }
}

TEST_F(HTTPRequestTest, SizeCapsFailTheRequestInsteadOfFillingMemory) {
    server_.route("*", "/big", [](const RecordedRequest&, httplib::Response& reply) {
        reply.set_content(std::string(200000, 'x'), "application/octet-stream");
    });
    server_.route("*", "/bomb", [](const RecordedRequest&, httplib::Response& reply) {
        reply.set_header("Content-Encoding", "gzip");
        reply.set_content(gzipped(std::string(2'000'000, '\0')), "application/octet-stream");
    });
    auto big = HTTPRequest::requestWithURL(server_.url("/big"));
    // A 200000-byte reply over a 100000-byte cap fails as a connection failure, code 1, not with a
    // code of its own.
    big->setMaxResponseBytes(100000);
    big->startSynchronous();
    ASSERT_TRUE(big->error().has_value());
    EXPECT_EQ(big->error()->code, 1);
    EXPECT_EQ(big->error()->localizedDescription, "A connection failure occurred");

    auto bomb = HTTPRequest::requestWithURL(server_.url("/bomb"));
    // The two million inflated bytes exceed the one-million cap, though the compressed reply
    // itself is small.
    bomb->setMaxInflatedBytes(1'000'000);
    bomb->startSynchronous();
    // Read first, because the inflation, and with it the error, happens on this read.
    EXPECT_FALSE(bomb->responseData().has_value());
    ASSERT_TRUE(bomb->error().has_value());
    EXPECT_EQ(bomb->error()->code, 11);
}

TEST_F(HTTPRequestTest, ReplyTextUsesTheCharsetElseLatin1) {
    server_.route("*", "/latin", [](const RecordedRequest&, httplib::Response& reply) {
        // There is no charset, so the default Latin-1 turns the last byte into é.
        reply.set_content("caf\xe9", "application/octet-stream");
    });
    server_.route("*", "/gbk", [](const RecordedRequest&, httplib::Response& reply) {
        // The charset parameter is honoured even for a non-text media type.
        reply.set_content("\xb1\xa6\xb1\xa6", "application/octet-stream; charset=GB18030");
    });
    server_.route("*", "/empty",
                  [](const RecordedRequest&, httplib::Response& reply) { reply.status = 204; });
    auto latin = HTTPRequest::requestWithURL(server_.url("/latin"));
    latin->startSynchronous();
    EXPECT_EQ(latin->responseString(), "café");
    auto gbk = HTTPRequest::requestWithURL(server_.url("/gbk"));
    gbk->startSynchronous();
    EXPECT_EQ(gbk->responseString(), "宝宝");
    // No route matches this path, so the server answers 404.
    auto missing = HTTPRequest::requestWithURL(server_.url("/nowhere"));
    missing->startSynchronous();
    EXPECT_FALSE(missing->error().has_value()); // an HTTP error status is not an engine error
    EXPECT_EQ(missing->responseStatusCode(), 404);
}

TEST_F(HTTPRequestTest, InactivityTimeOutFailsWithCodeTwoAndZeroDisablesIt) {
    server_.route("*", "/slow", [this](const RecordedRequest&, httplib::Response& reply) {
        // The handler waits 0.8 s, or until the server stops, before replying.
        server_.waitOrStop(0.8);
        reply.set_content("late", "text/plain");
    });
    auto impatient = HTTPRequest::requestWithURL(server_.url("/slow"));
    // 0.3 s without activity ends the request with code 2, well before the 0.8 s reply. A wait
    // under 0.75 s shows it did not wait for that reply.
    impatient->setTimeOutSeconds(0.3);
    auto started = std::chrono::steady_clock::now();
    impatient->startSynchronous();
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(impatient->error().has_value());
    EXPECT_EQ(impatient->error()->code, 2);
    EXPECT_EQ(impatient->error()->localizedDescription, "The request timed out");
    EXPECT_LT(waited, 0.75);

    auto patient = HTTPRequest::requestWithURL(server_.url("/slow"));
    // Zero disables the time-out, so the 0.8 s wait ends in a normal reply.
    patient->setTimeOutSeconds(0);
    patient->startSynchronous();
    EXPECT_FALSE(patient->error().has_value());
    EXPECT_EQ(patient->responseString(), "late");
}

TEST_F(HTTPRequestTest, TransportFailuresHaveTheirCodes) {
    // Starting and then stopping a server gives a URL with nothing serving it, which must fail
    // with code 1.
    LoopbackServer closed;
    closed.start();
    std::string refused = closed.url("/");
    closed.stop();
    struct Case {
        std::string url;
        int code;
    };
    for (const Case& test :
         {Case{refused, 1}, Case{"not a url", 5}, Case{"ftp://127.0.0.1/file", 5}, Case{"", 5}}) {
        auto request = HTTPRequest::requestWithURL(test.url);
        request->startSynchronous();
        ASSERT_TRUE(request->error().has_value()) << test.url;
        EXPECT_EQ(request->error()->code, test.code) << test.url;
        EXPECT_FALSE(request->responseData().has_value());
    }
}

// Counts delegate calls. lastCode keeps the error code of the latest failure, or 0 when that
// failure carried no error.
class RecordingDelegate : public HTTPRequestDelegate {
public:
    void requestFinished(HTTPRequest&) override { ++finished; }
    void requestFailed(HTTPRequest& request) override {
        ++failed;
        lastCode = request.error() ? request.error()->code : 0;
    }
    int finished = 0;
    int failed = 0;
    int lastCode = 0;
};

TEST_F(HTTPRequestTest, AsynchronousCallbacksArriveOnTheMainThread) {
    RecordingDelegate delegate;
    auto request = post("/echo", "async");
    request->setDelegate(&delegate);
    std::thread::id callbackThread;
    // The selector forwards to the delegate and records the thread it ran on.
    request->setDidFinishSelector([&callbackThread, &delegate](HTTPRequest& done) {
        callbackThread = std::this_thread::get_id();
        delegate.requestFinished(done);
    });
    request->startAsynchronous();
    EXPECT_EQ(delegate.finished, 0); // not before the main loop runs
    ASSERT_TRUE(spinUntil([&] { return delegate.finished == 1; }));
    // The callback ran on the thread that runs the main loop, which is the test's own thread.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(request->responseString(), "POST k=async");

    // The test expects a connection failure here, reported through requestFailed with code 1.
    auto failing = HTTPRequest::requestWithURL("http://127.0.0.1:1/");
    failing->setDelegate(&delegate);
    failing->startAsynchronous();
    ASSERT_TRUE(spinUntil([&] { return delegate.failed == 1; }));
    EXPECT_EQ(delegate.lastCode, 1);
}

TEST_F(HTTPRequestTest, ClearDelegatesAndCancelLeavesNoLateCallback) {
    server_.route("*", "/stall", [this](const RecordedRequest&, httplib::Response& reply) {
        // Holds the reply for up to 3 s, or until the server stops, so the request is still
        // running when cancelled.
        server_.waitOrStop(3);
        reply.set_content("late", "text/plain");
    });
    RecordingDelegate delegate;
    auto stalled = HTTPRequest::requestWithURL(server_.url("/stall"));
    stalled->setDelegate(&delegate);
    stalled->startAsynchronous();
    // A finished request whose callback is already posted but not yet run.
    auto quick = post("/echo");
    quick->setDelegate(&delegate);
    quick->startAsynchronous();
    // Wait without running the main loop, so the finished callback stays queued there.
    for (int i = 0; i < 500 && !quick->isComplete(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // After up to 500 waits of 10 ms, quick is done while its callback still waits on the unpumped
    // main loop.
    ASSERT_TRUE(quick->isComplete());
    // Cancelling a request that has already completed still drops its queued callback.
    quick->clearDelegatesAndCancel();
    stalled->clearDelegatesAndCancel();
    // Cancelling the stalled request completes it with code 4, but with its delegates cleared
    // nothing is called.
    ASSERT_TRUE(spinUntil([&] { return stalled->isComplete(); }));
    // Runs the main loop for 0.2 s with a condition that is never true, so any late callback would
    // show in the counts.
    spinUntil([] { return false; }, 0.2);
    EXPECT_EQ(delegate.finished, 0);
    EXPECT_EQ(delegate.failed, 0);
    ASSERT_TRUE(stalled->error().has_value());
    EXPECT_EQ(stalled->error()->code, 4);

    // Plain cancel keeps the delegate and reports the cancellation.
    auto cancelled = HTTPRequest::requestWithURL(server_.url("/stall"));
    cancelled->setDelegate(&delegate);
    cancelled->startAsynchronous();
    // Cancels straight after starting. The delegate stays set and receives requestFailed with code
    // 4.
    cancelled->cancel();
    ASSERT_TRUE(spinUntil([&] { return delegate.failed == 1; }));
    EXPECT_EQ(delegate.lastCode, 4);
}

TEST_F(HTTPRequestTest, AtMostFourRequestsRunAtOnce) {
    // On the heap, held by the route: the server's threads touch them last, and the only
    // thing ordering that before the test's end is the reply on the socket, which
    // ThreadSanitizer cannot see; on this frame's stack it would report the next frame.
    struct Counts {
        std::atomic<int> inside{0};
        std::atomic<int> most{0};
    };
    auto counts = std::make_shared<Counts>();
    server_.route("*", "/busy", [counts](const RecordedRequest&, httplib::Response& reply) {
        // Counts the requests inside the handler and records the highest count seen.
        int now = ++counts->inside;
        int seen = counts->most.load();
        // compare_exchange_weak reloads seen when it fails. The loop ends once most is at least
        // now, whichever thread stored it.
        while (now > seen && !counts->most.compare_exchange_weak(seen, now)) {
        }
        // 60 ms per reply keeps the requests overlapping long enough for the limit to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        --counts->inside;
        reply.set_content("ok", "text/plain");
    });
    std::vector<std::shared_ptr<HTTPRequest>> requests;
    int finished = 0;
    for (int i = 0; i < 10; ++i) {
        auto request = HTTPRequest::requestWithURL(server_.url("/busy"));
        request->setDidFinishSelector([&finished](HTTPRequest&) { ++finished; });
        request->startAsynchronous();
        // Holds every request until the test ends.
        requests.push_back(request);
    }
    // Ten requests at four at a time take at least three rounds of 60 ms, and ten seconds leaves
    // ample room.
    ASSERT_TRUE(spinUntil([&] { return finished == 10; }, 10));
    // Exactly four shows that the queue runs four together and never more.
    EXPECT_EQ(counts->most.load(), 4);
    EXPECT_LE(HTTPRequestQueue::shared().highestRunningCount(), 4u);
}

TEST_F(HTTPRequestTest, SynchronousRequestOnTheMainThreadKeepsServingPostedTasks) {
    server_.route("*", "/slow", [this](const RecordedRequest&, httplib::Response& reply) {
        // Replies after 0.3 s, which leaves time for the posted task to run during the wait.
        server_.waitOrStop(0.3);
        reply.set_content("done", "text/plain");
    });
    bool ranDuringRequest = false;
    bool timerFired = false;
    // A zero-delay timer on the main loop, which the synchronous wait must not fire.
    auto timer = platform::RunLoop::main().performAfterDelay(0, [&timerFired] { timerFired = true; });
    std::thread poster([this, &ranDuringRequest] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Posted from another thread after 50 ms, while the outer request is still waiting on
        // /slow.
        platform::RunLoop::main().post([&ranDuringRequest, url = server_.url("/echo")] {
            // A nested synchronous request, run while the outer one waits.
            auto nested = HTTPRequest::requestWithURL(url);
            nested->startSynchronous();
            // /echo answers a GET with "GET " and an empty body.
            ranDuringRequest = nested->responseString() == "GET ";
        });
    });
    auto request = HTTPRequest::requestWithURL(server_.url("/slow"));
    bool finishedAtOnce = false;
    request->setDidFinishSelector([&finishedAtOnce](HTTPRequest&) { finishedAtOnce = true; });
    // Returns only after the reply and the finish callback, having run the posted task while it
    // waited.
    request->startSynchronous();
    poster.join();
    EXPECT_TRUE(finishedAtOnce);
    EXPECT_TRUE(ranDuringRequest);
    EXPECT_FALSE(timerFired); // timers wait for the default mode
    // Removes the timer, whose callback refers to a local of this frame, before the test returns.
    platform::RunLoop::main().cancel(timer);
}

} // namespace
} // namespace tendril::testing
