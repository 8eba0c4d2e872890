/*
 * Drives QQRequest end to end against the loopback QQ platform set up by QQTest. Each test builds
 * a request with getRequestWithParams, calls connect and runs the main run loop until its Recorder
 * delegate has heard an outcome. It then checks both that callback and what the server recorded.
 * Recorder keeps whichever callback arrived, and its done() is the stop condition passed to
 * runUntil.
 */
#include "account/qq/QQRequest.h"

#include "QQTestSupport.h"

#include <optional>

namespace tendril {
namespace {

// Keeps whichever delegate callback fired. requestDidLoadRawResponse returns takeRaw, and the
// raw-answer test expects a true return to leave neither a decoded load nor a failure recorded.
struct Recorder : QQRequestDelegate {
    std::optional<JsonValue> loaded;
    std::optional<QQError> failed;
    bool takeRaw = false;
    std::optional<std::string> raw;
    bool requestDidLoadRawResponse(QQRequest&, const platform::Bytes& bytes) override {
        if (takeRaw) raw = bytes;
        return takeRaw;
    }
    void requestDidLoad(QQRequest&, const JsonValue& result, const platform::Bytes&) override {
        loaded = result;
    }
    void requestDidFailWithError(QQRequest&, const QQError& error) override { failed = error; }
    // Any one outcome counts, so runUntil stops at the first callback heard.
    bool done() const { return loaded || failed || raw; }
};

using QQRequestTest = testing::QQTest;

// The parameters are given out of key order, and the expected query has them sorted by key with
// each value escaped. In a b&c, the space becomes %20 rather than a plus and the ampersand becomes
// %26.
TEST_F(QQRequestTest, AGetSendsItsTextsInTheAddressAsQQConnect) {
    answer("/qq/user/get_user_info", R"({"ret":0,"nickname":"宝妈"})");
    Recorder recorder;
    auto request = QQRequest::getRequestWithParams(
        server_.url("/qq/user/get_user_info"),
        {{"openid", std::string("OID")}, {"format", std::string("json")}, {"note", std::string("a b&c")}},
        "GET", &recorder);
    request->connect();
    // The request already reports loading when connect returns, before the run loop has delivered
    // anything.
    EXPECT_TRUE(request->isLoading());
    ASSERT_TRUE(runUntil([&] { return recorder.done(); }));
    ASSERT_TRUE(recorder.loaded);
    EXPECT_EQ((*recorder.loaded)["nickname"].textOr(""), "宝妈");
    EXPECT_FALSE(request->isLoading());
    auto sent = requestsTo("/qq/user/get_user_info");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].query, "format=json&note=a%20b%26c&openid=OID");
    EXPECT_EQ(sent[0].header("User-Agent"), "QQConnect");
}

TEST_F(QQRequestTest, PostsSendAFormAndUploadsAMultipartBody) {
    answer("/qq/share/add_share", "true");
    answer("/qq/photo/upload_pic", R"({"albumid":"1"})");
    Recorder share;
    auto form = QQRequest::getRequestWithParams(
        server_.url("/qq/share/add_share"),
        {{"title", std::string("宝宝")}, {"url", std::string("http://x/?a=1")}}, "POST", &share);
    form->connect();
    Recorder upload;
    auto multipart = QQRequest::getRequestWithParams(
        server_.url("/qq/photo/upload_pic"),
        {{"photodesc", std::string("desc")}, {"picture", QQData{"JPEGBYTES"}}}, "POST", &upload);
    multipart->connect();
    // Both requests are in flight at once, so the loop runs until both recorders are done.
    ASSERT_TRUE(runUntil([&] { return share.done() && upload.done(); }));
    ASSERT_TRUE(share.loaded);
    EXPECT_EQ((*share.loaded)["result"].textOr(""), "true");

    auto sentForm = requestsTo("/qq/share/add_share").at(0);
    EXPECT_EQ(sentForm.method, "POST");
    // Text values of a POST form a URL-encoded body. The title's UTF-8 bytes are escaped one by
    // one, and the colon, slashes, question mark and equals sign inside the url value are escaped
    // too.
    EXPECT_EQ(sentForm.body, "title=%E5%AE%9D%E5%AE%9D&url=http%3A%2F%2Fx%2F%3Fa%3D1");
    EXPECT_EQ(sentForm.header("Content-Type"), "application/x-www-form-urlencoded");

    auto sentUpload = requestsTo("/qq/photo/upload_pic").at(0);
    // A QQData value turns the POST into multipart with the fixed uploadBoundary. Text fields get
    // a name disposition, and data gets a filename disposition with type content/unknown. Each
    // part is followed by CRLF and the boundary line.
    const std::string boundary = QQRequest::uploadBoundary;
    EXPECT_EQ(sentUpload.header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    EXPECT_EQ(sentUpload.body, "--" + boundary +
                                   "\r\n"
                                   "Content-Disposition: form-data; name=\"photodesc\"\r\n\r\n"
                                   "desc\r\n--" +
                                   boundary +
                                   "\r\n"
                                   "Content-Disposition: form-data; filename=\"picture\"\r\n"
                                   "Content-Type: content/unknown\r\n\r\n"
                                   "JPEGBYTES\r\n--" +
                                   boundary + "\r\n");
}

// The server is stopped before connecting, so the request must fail. Its description must be
// exactly the ERR_FAILED string set in the bundle, under NSURLErrorDomain, so neither the address
// nor its access_token query shows in it.
TEST_F(QQRequestTest, NoAnswerFailsWithoutNamingTheAddress) {
    platform::Bundle::main().setString("ERR_FAILED", "网络连接失败，请稍后再试");
    std::string url = server_.url("/qq/oauth2.0/me?access_token=SECRET");
    server_.stop();
    Recorder recorder;
    auto request = QQRequest::getRequestWithParams(url, {}, "GET", &recorder);
    request->connect();
    ASSERT_TRUE(runUntil([&] { return recorder.done(); }));
    ASSERT_TRUE(recorder.failed);
    EXPECT_EQ(recorder.failed->domain, "NSURLErrorDomain");
    EXPECT_EQ(recorder.failed->description(), "网络连接失败，请稍后再试");
}

// The raw recorder takes the JSONP text undecoded, and neither a decoded load nor a failure
// follows it. The second request is cancelled right after connect.
TEST_F(QQRequestTest, ARawAnswerIsTakenUndecodedAndACancelledRequestIsNotHeard) {
    answer("/qq/oauth2.0/me", "callback( {\"openid\":\"X\"} );\n");
    Recorder raw;
    raw.takeRaw = true;
    auto me = QQRequest::getRequestWithParams(server_.url("/qq/oauth2.0/me"), {}, "GET", &raw);
    me->connect();
    Recorder cancelled;
    auto gone = QQRequest::getRequestWithParams(server_.url("/qq/oauth2.0/me"), {}, "GET", &cancelled);
    gone->connect();
    gone->cancel();
    // Waiting for two recorded requests shows that the cancelled call still reached the server. It
    // also gives its reply a chance to come back.
    ASSERT_TRUE(runUntil([&] { return raw.done() && requestsTo("/qq/oauth2.0/me").size() == 2; }));
    EXPECT_EQ(raw.raw, "callback( {\"openid\":\"X\"} );\n");
    EXPECT_FALSE(raw.loaded || raw.failed);
    // The extra 0.3 seconds let a late callback arrive before the check that none came.
    runFor(0.3);
    EXPECT_FALSE(cancelled.done());
}

} // namespace
} // namespace tendril
