/*
 * Tests ServiceCall, which builds a POST form for the URL stored under a bundle key and sends it.
 * It returns a ServiceReply that is checked for success, code, alert, not-found status, transport
 * errors, text decoding and multipart bodies. Each test points a key at the loopback server with a
 * canned body and then inspects both the reply and the request as recorded. The last tests cover
 * common::checkNetwork and the host name it asks about, including a look-up prepared ahead through
 * a scripted resolver.
 */
#include "ApiTestSupport.h"

#include "net/CommonNetwork.h"
#include "platform/net/HostAddressCache.h"
#include "support/ScriptedResolver.h"

#include <cstdlib>

namespace tendril::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class ServiceCallTest : public ApiTest {
protected:
    // Expected values are read from the main bundle instead of being hard-coded, so the tests
    // follow whatever the bundle holds.
    std::string appid() const { return platform::Bundle::main().localizedString("APPID"); }
    std::string token() const { return platform::Bundle::main().localizedString("TOKEN"); }
    std::string errFailed() const { return platform::Bundle::main().localizedString("ERR_FAILED"); }
};

TEST_F(ServiceCallTest, CommonFieldsLeadInOrderThenTheCallsOwn) {
    signIn("S-1", "42");
    answer("URL_GETPHOTOLIST", "/api/getphotolist", R"({"code":1})");
    // Integers are sent as decimal text. "a b&c" must come back whole, which shows the space and
    // the ampersand survive form encoding.
    auto reply = ServiceCall("URL_GETPHOTOLIST")
                     .field("pageoffset", 2)
                     .field("hitperpage", 20)
                     .field("note", "a b&c")
                     .startSynchronous();
    EXPECT_TRUE(reply.succeeded());
    auto received = server_.requests().at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.formFields(), (Fields{{"appid", appid()},
                                             {"token", token()},
                                             {"sid", "S-1"},
                                             {"userid", "42"},
                                             {"pageoffset", "2"},
                                             {"hitperpage", "20"},
                                             {"note", "a b&c"}}));
    // Without this check, an empty appid on both sides would let the comparison pass without
    // testing anything.
    EXPECT_FALSE(appid().empty());
}

TEST_F(ServiceCallTest, LoginCallsSendOnlyAppidAndTokenAndNoneValuesGoEmpty) {
    signIn("S-1", "42");
    answer("URL_LOGIN", "/api/login", R"({"code":1})");
    // AppOnly drops sid and userid even though the test is signed in.
    ServiceCall("URL_LOGIN", CommonFields::AppOnly)
        .field("username", "mum")
        .field("password", "secret")
        .startSynchronous();
    EXPECT_EQ(server_.requests().at(0).formFields(),
              (Fields{{"appid", appid()}, {"token", token()}, {"username", "mum"}, {"password", "secret"}}));

    // Before the first login "sid" and "userid" are none; they are sent, empty.
    platform::UserDefaults::standard().removeObjectForKey("sid");
    platform::UserDefaults::standard().removeObjectForKey("userid");
    ServiceCall("URL_LOGIN").field("optional", std::nullopt).startSynchronous();
    // The raw body shows the empty values as "sid=", "userid=" and "optional=". The default common
    // fields are still sent in their order.
    EXPECT_EQ(server_.requests().at(1).body,
              "appid=" + appid() + "&token=" + token() + "&sid=&userid=&optional=");
}

TEST_F(ServiceCallTest, SuccessOnlyForCodeOne) {
    struct Case {
        std::string body;
        bool success;
        long long code;
    };
    // Only code 1 succeeds, whether sent as a number or a string. A missing code, an HTML page or
    // an empty body reads as code 0. The alert tag always equals the code.
    const Case cases[] = {
        {R"({"code":1})", true, 1},
        {R"({"code":"1"})", true, 1},
        {R"({"code":0})", false, 0},
        {R"({"code":"0"})", false, 0},
        {R"({"code":-1})", false, -1},
        {R"({"code":"-1"})", false, -1},
        {R"({"message":"no code"})", false, 0},
        {R"({"code":160432131,"message":"请重新登录"})", false, 160432131},
        {"<html>Bad gateway</html>", false, 0},
        {"", false, 0},
    };
    for (const auto& test : cases) {
        answer("URL_VIEWPHOTO", "/api/viewphoto", test.body);
        auto reply = ServiceCall("URL_VIEWPHOTO").startSynchronous();
        EXPECT_EQ(reply.succeeded(), test.success) << test.body;
        EXPECT_EQ(reply.code(), test.code) << test.body;
        EXPECT_EQ(reply.failureAlert().tag, test.code) << test.body;
        EXPECT_EQ(reply.isLoginExpired(), test.code == loginExpiredCode) << test.body;
    }
}

TEST_F(ServiceCallTest, FailureMessageIsTheRepliesUnlessBlank) {
    struct Case {
        std::string body;
        std::string message; // empty: the ERR_FAILED text
    };
    // A blank message falls back to ERR_FAILED. Blank includes spaces, a tab with the ideographic
    // space U+3000, an empty string, null, a missing key and a body that is not JSON.
    const Case cases[] = {
        {R"({"code":0,"message":"照片不存在"})", "照片不存在"},
        {R"({"code":0,"message":"   "})", ""},
        {R"({"code":0,"message":"\t\u3000"})", ""},
        {R"({"code":0,"message":""})", ""},
        {R"({"code":0,"message":null})", ""},
        {R"({"code":0})", ""},
        {"not json", ""},
    };
    for (const auto& test : cases) {
        answer("URL_BLESS", "/api/bless", test.body);
        auto alert = ServiceCall("URL_BLESS").startSynchronous().failureAlert();
        EXPECT_EQ(alert.message, test.message.empty() ? errFailed() : test.message) << test.body;
        EXPECT_EQ(alert.title, "");
        // The title is always empty and the button text fixed, whatever the reply says.
        EXPECT_EQ(alert.buttonTitle, "确定");
    }
    EXPECT_FALSE(errFailed().empty());
}

TEST_F(ServiceCallTest, NotFoundIsReportedSeparately) {
    // The 404 body is still parsed as JSON. Passing true to failureAlert ignores the body's
    // message, and passing false uses it.
    answer("URL_LIKE", "/api/like", R"({"code":0,"message":"from the 404 page"})", 404);
    auto reply = ServiceCall("URL_LIKE").startSynchronous();
    EXPECT_TRUE(reply.isNotFound());
    EXPECT_FALSE(reply.succeeded());
    EXPECT_EQ(reply.failureAlert(true).message, errFailed());
    EXPECT_EQ(reply.failureAlert(false).message, "from the 404 page");
}

TEST_F(ServiceCallTest, TransportFailureGivesNoReplyAndTheGenericText) {
    // Starting a server and stopping it at once leaves a URL on which nothing listens, so the call
    // fails before any reply arrives.
    LoopbackServer closed;
    closed.start();
    platform::Bundle::main().setString("URL_DELETEPHOTO", closed.url("/api/deletephoto"));
    closed.stop();
    auto reply = ServiceCall("URL_DELETEPHOTO").startSynchronous();
    EXPECT_TRUE(reply.transportError.has_value());
    EXPECT_TRUE(reply.reply.isNone());
    // With no reply to read, the code is 0 and the alert falls back to ERR_FAILED.
    EXPECT_EQ(reply.code(), 0);
    EXPECT_EQ(reply.failureAlert().message, errFailed());
}

TEST_F(ServiceCallTest, RepliesInALaterEncodingOfTheListAreDecoded) {
    // "code" 1 with a Shift-JIS message: not valid UTF-8.
    answer("URL_FEEDBACK", "/api/feedback",
           std::string("{\"code\":1,\"message\":\"\x83\x65\x83\x58\x83\x67\"}"), 200,
           "application/octet-stream");
    // The octet-stream type gives no charset hint. The reply is expected to succeed, with its
    // message decoded to the expected text.
    auto reply = ServiceCall("URL_FEEDBACK").startSynchronous();
    EXPECT_TRUE(reply.succeeded());
    EXPECT_EQ(reply.reply["message"].text(), "テスト");
}

TEST_F(ServiceCallTest, AsynchronousCallDeliversTheDecodedReplyOnTheMainThread) {
    answer("URL_GETFANSLIST", "/api/getfanslist", R"({"code":"1","total":3})");
    std::optional<ServiceReply> delivered;
    // The callback runs from the main run loop, which runUntil pumps until something is delivered,
    // with a limit of 5.
    auto request = ServiceCall("URL_GETFANSLIST")
                       .field("pageoffset", 1)
                       .startAsynchronous([&delivered](const ServiceReply& reply) { delivered = reply; });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return delivered.has_value(); },
                                                   platform::RunLoopMode::Default, 5));
    EXPECT_TRUE(delivered->succeeded());
    EXPECT_EQ(delivered->reply["total"].intValue(), 3);

    // The same closed-server method is used for the asynchronous path, which must still deliver a
    // failure carrying the transport error.
    LoopbackServer closed;
    closed.start();
    platform::Bundle::main().setString("URL_GETFANSLIST", closed.url("/x"));
    closed.stop();
    delivered.reset();
    ServiceCall("URL_GETFANSLIST").startAsynchronous([&delivered](const ServiceReply& reply) {
        delivered = reply;
    });
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return delivered.has_value(); },
                                                   platform::RunLoopMode::Default, 5));
    EXPECT_FALSE(delivered->succeeded());
    EXPECT_TRUE(delivered->transportError.has_value());
}

TEST_F(ServiceCallTest, FilePartsMakeAMultipartForm) {
    signIn("S", "7");
    answer("URL_UPDATEBABYINFO", "/api/updatebabyinfo", R"({"code":1})");
    // One data part turns the whole body into multipart form data. Common fields such as sid
    // become plain parts, and a data part gets the name "file" and an octet-stream type.
    auto reply = ServiceCall("URL_UPDATEBABYINFO")
                     .field("babyname", "小宝")
                     .data("headimage", "JPEGBYTES")
                     .startSynchronous();
    EXPECT_TRUE(reply.succeeded());
    auto received = server_.requests().at(0);
    EXPECT_NE(received.header("Content-Type").find("multipart/form-data"), std::string::npos);
    EXPECT_NE(received.body.find("name=\"sid\"\r\n\r\nS\r\n"), std::string::npos);
    EXPECT_NE(received.body.find("name=\"headimage\"; filename=\"file\"\r\nContent-Type: "
                                 "application/octet-stream\r\n\r\nJPEGBYTES"),
              std::string::npos);
}

TEST_F(ServiceCallTest, CheckNetworkAsksAboutTheServiceHost) {
    // The variable is cleared first so that no value left over from the environment decides the
    // result.
    unsetenv("TENDRIL_OFFLINE");
    platform::Bundle::main().setString("SERVICE_HOST", "127.0.0.1");
    // The test expects 2 for the loopback host and 0 once TENDRIL_OFFLINE is set.
    EXPECT_EQ(common::checkNetwork(), 2);
    setenv("TENDRIL_OFFLINE", "1", 1);
    EXPECT_EQ(common::checkNetwork(), 0);
    unsetenv("TENDRIL_OFFLINE");
    // With SERVICE_HOST empty, the host name is taken from the SERVICE URL with its scheme and
    // port removed.
    platform::Bundle::main().setString("SERVICE_HOST", "");
    platform::Bundle::main().setString("SERVICE", "http://localhost:8642");
    EXPECT_EQ(common::serviceHostName(), "localhost");
    EXPECT_EQ(common::checkNetwork(), 2);
}

// The service's host name is looked up ahead, so the first check answers for it.
TEST_F(ServiceCallTest, PreparedNetworkCheckResolvesTheServiceHostAhead) {
    unsetenv("TENDRIL_OFFLINE");
    ScriptedResolver names;
    platform::HostResolverScope resolverScope(names.resolver());
    platform::Bundle::main().setString("SERVICE_HOST", "");
    platform::Bundle::main().setString("SERVICE", "http://tendril-service.test:8642");
    // The scripted resolver is set to fail. The check can then only return 0 if it uses the answer
    // looked up in advance.
    names.setResolves(false);
    common::prepareNetworkCheck();
    ASSERT_TRUE(platform::HostAddressCache::shared().waitUntilIdle(5));
    // The resolver was asked once, and only for the host part of the SERVICE URL.
    EXPECT_EQ(names.asked(), std::vector<std::string>{"tendril-service.test"});
    EXPECT_EQ(common::checkNetwork(), 0);
}

} // namespace
} // namespace tendril::testing
