/*
 * Drives QQ sign-in through the UI harness against a loopback server that plays both the QQ
 * platform and the app service, so each test can make one step refuse, break or go unreachable.
 * The constructor points the QQ graph base at the server, seeds a prior sid of "OLD", and installs
 * good answers for the openid and profile paths. Each test then overrides a single route to break
 * one step. callsTo counts recorded requests per path, and expectNotSignedIn checks that a failed
 * attempt wrote nothing and left nothing on screen. server_ must be declared before ui_, because
 * ui_ is built from the started server's address.
 */
#include "QQScreenSupport.h"
#include "net/LoginState.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackServer.h"

namespace tendril {
namespace {

using namespace platform;
using testing::RecordedRequest;

// Starts the server and returns its base address. It runs inside ui_'s initialiser, so it depends
// on server_ being constructed first, which declaration order guarantees.
std::string started(testing::LoopbackServer& server) {
    server.start();
    return server.url("");
}

// QQ sign-in against a scripted QQ platform and service, for the answers the local
// service never gives. Every failure must end in its alert (or, for a cancel, in nothing)
// and leave the login state as it was.
class QQSignInFailureTest : public ::testing::Test {
protected:
    QQSignInFailureTest() {
        // QQ calls resolve under the server's "/qq/" prefix, so a path such as "/qq/oauth2.0/me"
        // is served by the routes registered below.
        Bundle::main().setString("QQ_GRAPH_BASE", server_.url("/qq/"));
        // "OLD" is the baseline that expectNotSignedIn compares against. Any failed attempt that
        // wrote a session would replace it.
        UserDefaults::standard().setString("sid", "OLD");
        // The openid answer comes wrapped as callback( ... ) with a trailing newline. Tests that
        // break this step override it.
        answer("/qq/oauth2.0/me", "callback( {\"client_id\":\"100289184\",\"openid\":\"OPENID\"} );\n");
        answer("/qq/user/get_user_info", R"({"ret":0,"nickname":"宝妈","figureurl":"http://qq/f.jpg"})");
    }

    // The authorise page sends the dialog on to `location`.
    void authoriseTo(const std::string& location) {
        // Tests call this again with a new location and expect the newest one to answer the
        // authorise page.
        server_.route(
            "GET", "/qq/oauth2.0/authorize",
            [location](const RecordedRequest&, httplib::Response& reply) { reply.set_redirect(location); });
    }
    void answer(const std::string& path, std::string body, std::string type = "text/plain") {
        // "*" matches any method. body and type are moved into the lambda, so the route keeps its
        // own copy after answer returns.
        server_.route("*", path,
                      [body = std::move(body), type = std::move(type)](const RecordedRequest&,
                                                                       httplib::Response& reply) {
                          reply.set_content(body, type);
                      });
    }
    std::size_t callsTo(const std::string& path) {
        std::size_t count = 0;
        // The bool adds as 0 or 1. Only the path is compared and the query is ignored, so every
        // openid call counts whatever token it carries.
        for (const auto& request : server_.requests()) count += request.path == path;
        return count;
    }
    // This is the state expected after every failure or cancel: the sid is still "OLD" and no
    // completion screen, dialog, tab root or baby-info screen is left.
    void expectNotSignedIn() {
        EXPECT_EQ(UserDefaults::standard().stringForKey("sid"), "OLD");
        EXPECT_EQ(ui_.completion(), nullptr);
        EXPECT_EQ(ui_.dialog(), nullptr);
        EXPECT_EQ(ui_.screen().viewWithClass("RootTabs"), nullptr);
        EXPECT_EQ(ui_.screen().viewWithClass("BabyInfo"), nullptr);
    }

    testing::LoopbackServer server_;
    testing::QQSignInHarness ui_{started(server_)};
};

TEST_F(QQSignInFailureTest, ClosingTheDialogCancelsWithoutAWord) {
    // A static page with no redirect, so the dialog stays open until it is closed by hand.
    answer("/qq/oauth2.0/authorize", "<html><head><title>QQ帐号授权</title></head><body>请授权</body></html>",
           "text/html; charset=utf-8");
    ui_.openLogin();
    // tapQQ waits until the predicate holds: the dialog is up and its title shows the page's own
    // <title>.
    ui_.tapQQ([&] { return ui_.dialog() && ui_.dialog()->titleLabel().text() == "QQ帐号授权"; });
    QQLoginView* dialog = ui_.dialog();
    ASSERT_NE(dialog, nullptr);
    // The page has finished loading, so the spinner has stopped.
    EXPECT_FALSE(dialog->spinner().isAnimating());
    // The last recorded request is the fetch of the authorise page. Its query must carry the token
    // response type, scope, client id and redirect address.
    auto page = server_.requests().back();
    EXPECT_EQ(page.path, "/qq/oauth2.0/authorize");
    EXPECT_NE(page.query.find("response_type=token&scope=get_user_info&status_machine="), std::string::npos)
        << page.query;
    EXPECT_NE(page.query.find("client_id=100289184"), std::string::npos);
    EXPECT_NE(page.query.find("redirect_uri=www.qarto.com"), std::string::npos);

    ASSERT_TRUE(ui_.screen().tap(dialog->closeButton()));
    // One step lets the close run through before the state is checked.
    ui_.screen().advance(1);
    EXPECT_EQ(ui_.screen().alert(), nullptr);
    expectNotSignedIn();
    // Closing before any token arrives means the openid endpoint is never contacted.
    EXPECT_EQ(callsTo("/qq/oauth2.0/me"), 0u);
}

TEST_F(QQSignInFailureTest, ARedirectWithoutAUsableTokenFails) {
    // meCalls and profileCalls say how far each location may carry the flow before the failure
    // alert. Only a token with no expiry reaches the openid call.
    struct Case {
        const char* location;
        std::size_t meCalls;
        std::size_t profileCalls;
    } cases[] = {
        {"http://www.qarto.com#error=access_denied", 0, 0},
        {"http://www.qarto.com#access_token=&expires_in=7776000", 0, 0},
        // A token offered anywhere but the registered address is never taken.
        {"http://evil.example/#access_token=STOLEN&expires_in=7776000", 0, 0},
        {"http://www.qarto.com.evil.example/#access_token=STOLEN&expires_in=7776000", 0, 0},
        // No expiry: the token is taken but counts as no session, so no profile is asked.
        {"http://www.qarto.com#access_token=T", 1, 0},
    };
    ui_.openLogin();
    for (const Case& c : cases) {
        // Clearing per case makes callsTo count only this case's requests.
        server_.clearRequests();
        authoriseTo(c.location);
        ui_.tapQQ();
        ui_.expectAlert("登录失败");
        expectNotSignedIn();
        EXPECT_EQ(callsTo("/qq/oauth2.0/me"), c.meCalls) << c.location;
        EXPECT_EQ(callsTo("/qq/user/get_user_info"), c.profileCalls) << c.location;
        // The app service's QQ login is never reached in any of these cases.
        EXPECT_EQ(callsTo("/api/loginbyqq"), 0u);
    }
}

TEST_F(QQSignInFailureTest, BrokenOrRefusingAnswersEndInTheirAlerts) {
    authoriseTo("http://www.qarto.com#access_token=T&expires_in=7776000");
    // Each case breaks one step after a good token: the openid reply, the profile reply or the
    // service's reply. It names the alert message and title that must follow. An empty title
    // stands for the default.
    struct Case {
        const char* path;
        const char* body;
        const char* title;
        const char* message;
    } cases[] = {
        {"/qq/oauth2.0/me", "callback( {\"openid\":\"OPENID\" );\n", "", "登录失败"},
        {"/qq/oauth2.0/me", "callback( {\"error\":100016,\"error_description\":\"token\"} );\n", "",
         "登录失败"},
        {"/qq/user/get_user_info", R"({"ret":100016,"msg":"access token check failed","error_code":100016})",
         "操作失败", "access token check failed"},
        {"/qq/user/get_user_info", R"({})", "操作失败", "服务器返回内容不正确"},
        {"/api/loginbyqq", R"({"code":0,"message":"QQ授权已失效，请重新登录"})", "",
         "QQ授权已失效，请重新登录"},
        {"/api/loginbyqq", "<html>busy</html>", "", "网络连接失败，请稍后再试"},
    };
    ui_.openLogin();
    for (const Case& c : cases) {
        // Restores the good defaults, because the previous case may have overridden either route.
        answer("/qq/oauth2.0/me", "callback( {\"openid\":\"OPENID\"} );\n");
        answer("/qq/user/get_user_info", R"({"ret":0,"nickname":"宝妈","figureurl":"http://qq/f.jpg"})");
        // Registered after the defaults, so this case's broken answer wins for its path.
        answer(c.path, c.body);
        ui_.tapQQ();
        ui_.expectAlert(c.message, c.title);
        expectNotSignedIn();
        // The activity indicator must be gone after a failure too, not only after success.
        EXPECT_EQ(ui_.screen().viewWithClass("TDActivityIndicator"), nullptr) << c.body;
    }
}

TEST_F(QQSignInFailureTest, AnUnreachablePlatformSaysThereIsNoNetwork) {
    // The test expects a connection failure here, not an answer, and that must end in the
    // no-network alert.
    Bundle::main().setString("QQ_GRAPH_BASE", "http://127.0.0.1:1/qq/");
    ui_.openLogin();
    ui_.tapQQ();
    ui_.expectAlert("无网络连接，请设置网络");
    expectNotSignedIn();
}

TEST_F(QQSignInFailureTest, TheServicesYesWritesTheLoginStateFromItsAnswer) {
    // The token arrives percent-encoded as "T%2B1". The form check below expects it decoded to
    // "T+1".
    authoriseTo("http://www.qarto.com#access_token=T%2B1&expires_in=7776000");
    answer("/api/loginbyqq",
           R"({"code":1,"sid":"S2","userid":5,"username":"qq_mama","password":"","email":"m@x.cn",)"
           R"("photo":"http://x/p.jpg","firstLogin":"false","albumEncryption":"false","babyid":9})");
    ui_.openLogin();
    ui_.tapQQ();
    ASSERT_NE(ui_.screen().viewWithClass("RootTabs"), nullptr) << ui_.screen().dump();
    std::vector<RecordedRequest> sent;
    for (const auto& request : server_.requests())
        if (request.path == "/api/loginbyqq") sent.push_back(request);
    ASSERT_EQ(sent.size(), 1u);
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // Fields must arrive in exactly this order. openid, qqnickname and avatar come from the
    // default QQ answers set in the constructor.
    EXPECT_EQ(sent[0].formFields(), (Fields{{"appid", "tendril-ios"},
                                            {"token", "5f1c0e7a9b3d4e21"},
                                            {"openid", "OPENID"},
                                            {"accessToken", "T+1"},
                                            {"qqnickname", "宝妈"},
                                            {"avatar", "http://qq/f.jpg"}}));
    // A fresh LoginState reads what the sign-in persisted. userid 5 and babyid 9 arrive as JSON
    // numbers and read back as the strings "5" and "9".
    LoginState state;
    EXPECT_EQ(state.sid(), "S2");
    EXPECT_EQ(state.userid(), "5");
    EXPECT_EQ(state.babyid(), "9");
    EXPECT_EQ(state.username(), "qq_mama");
    EXPECT_EQ(state.email(), "m@x.cn");
    EXPECT_EQ(state.photo(), "http://x/p.jpg");
    EXPECT_EQ(state.firstLogin(), "false");
    EXPECT_EQ(state.albumEncryption(), "false");
}

} // namespace
} // namespace tendril
