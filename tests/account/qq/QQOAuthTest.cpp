/*
 * Unit-tests the QQOAuth client against a loopback server, with a fake dialog and a recording
 * session delegate. The dialog factory keeps every dialog it makes, so a test can play the page's
 * part through the dialog delegate. A token handed over that way triggers the openid call, and
 * only a JSONP answer with an openid makes the session hear "login". API calls go out only while
 * the token is live and an openid is held. Other tests check how handleOpenURL reads return
 * addresses, and that destroying the client dismisses its dialog and silences the session.
 */
#include "account/qq/QQOAuth.h"

#include "QQTestSupport.h"
#include "account/qq/QQUrl.h"
#include "platform/foundation/Clock.h"

#include <memory>
#include <vector>

namespace tendril {
namespace {

using platform::Date;

// Stands in for the embedded dialog: records what the client asks of it and lets the
// test play the page's part.
struct FakeDialog : QQLoginDialog {
    std::string url;
    QQParams params;
    QQLoginViewDelegate* delegate = nullptr;
    bool shown = false;
    std::optional<bool> dismissed; // with success
    void show() override { shown = true; }
    void dismiss(bool success) override { dismissed = success; }
    std::string param(const std::string& key) const {
        auto at = params.find(key);
        return at == params.end() ? "<none>" : std::get<std::string>(at->second);
    }
};

// events records sign-in outcomes in order, answered records which API callback fired, and
// userInfo keeps the last profile answer.
struct Session : QQSessionDelegate {
    std::vector<std::string> events;
    std::optional<QQApiResponse> userInfo;
    std::vector<std::string> answered;
    void qqDidLogin() override { events.push_back("login"); }
    void qqDidNotLogin(bool cancelled) override { events.push_back(cancelled ? "cancelled" : "failed"); }
    void qqDidNotNetWork() override { events.push_back("no network"); }
    void getUserInfoResponse(const QQApiResponse& response) override {
        userInfo = response;
        answered.push_back("getUserInfo");
    }
    void getListAlbumResponse(const QQApiResponse&) override { answered.push_back("getListAlbum"); }
    void getListPhotoResponse(const QQApiResponse&) override { answered.push_back("getListPhoto"); }
    void addShareResponse(const QQApiResponse&) override { answered.push_back("addShare"); }
    void uploadPicResponse(const QQApiResponse&) override { answered.push_back("uploadPic"); }
    void addAlbumResponse(const QQApiResponse&) override { answered.push_back("addAlbum"); }
    void addOneBlogResponse(const QQApiResponse&) override { answered.push_back("addOneBlog"); }
    void checkPageFansResponse(const QQApiResponse&) override { answered.push_back("checkPageFans"); }
    void addTopicResponse(const QQApiResponse&) override { answered.push_back("addTopic"); }
};

class QQOAuthTest : public testing::QQTest {
protected:
    void SetUp() override {
        QQTest::SetUp();
        // The client keeps a pointer to session_, which is declared before client_ and so outlives
        // it.
        client_ = std::make_unique<QQOAuth>("100289184", &session_);
        client_->setDialogFactory(
            [this](const std::string& url, const QQParams& params, QQLoginViewDelegate& delegate) {
                // The factory returns the dialog but also keeps it in dialogs_, so a test can
                // still inspect it after the client lets go.
                auto dialog = std::make_shared<FakeDialog>();
                dialog->url = url;
                dialog->params = params;
                dialog->delegate = &delegate;
                dialogs_.push_back(dialog);
                return dialog;
            });
    }
    void TearDown() override {
        // The client is destroyed before the base fixture's teardown runs.
        client_.reset();
        QQTest::TearDown();
    }

    // Precondition: at least one dialog has been created.
    FakeDialog& dialog() { return *dialogs_.back(); }
    // Authorises, and the page hands over `token` with `expiry`.
    void authoriseWith(const std::string& token, std::optional<Date> expiry) {
        client_->authorize({"get_user_info"}, false);
        ASSERT_FALSE(dialogs_.empty());
        // Plays the page handing over a token and its expiry.
        dialog().delegate->qqDialogLogin(token, expiry);
    }
    void signIn() {
        answer("/qq/oauth2.0/me", "callback( {\"client_id\":\"100289184\",\"openid\":\"OPENID\"} );\n");
        authoriseWith("TOKEN", Date::now().addingSeconds(3600));
        // Waits for the openid answer, then clears events so each test starts from an empty
        // record.
        ASSERT_TRUE(runUntil([&] { return !session_.events.empty(); }));
        ASSERT_EQ(session_.events, std::vector<std::string>{"login"});
        session_.events.clear();
    }

    Session session_;
    std::vector<std::shared_ptr<FakeDialog>> dialogs_;
    std::unique_ptr<QQOAuth> client_;
};

TEST_F(QQOAuthTest, AuthorisationOpensTheDialogOnTheAuthorisePage) {
    client_->authorize({"get_user_info", "add_share"}, false);
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_TRUE(dialog().shown);
    EXPECT_EQ(dialog().url, server_.url("/qq/oauth2.0/authorize"));
    EXPECT_EQ(dialog().param("response_type"), "token");
    EXPECT_EQ(dialog().param("client_id"), "100289184");
    EXPECT_EQ(dialog().param("type"), "user_agent");
    EXPECT_EQ(dialog().param("redirect_uri"), "www.qarto.com");
    EXPECT_EQ(dialog().param("display"), "mobile");
    EXPECT_EQ(dialog().param("status_version"), "v2.0");
    EXPECT_EQ(dialog().param("scope"), "get_user_info,add_share");
    // status_os is written with "%f", so it always holds a decimal point.
    EXPECT_NE(dialog().param("status_os").find('.'), std::string::npos); // "%f"
    // Built as "qqlogin" plus the client id plus "://" plus the redirect address.
    EXPECT_EQ(client_->getOwnBaseUrl(), "qqlogin100289184://www.qarto.com");
    // Without permissions there is no scope.
    client_->authorize({}, false);
    EXPECT_EQ(dialog().param("scope"), "<none>");
}

TEST_F(QQOAuthTest, ATokenAndAJsonpOpenIdSignIn) {
    signIn();
    auto me = requestsTo("/qq/oauth2.0/me");
    ASSERT_EQ(me.size(), 1u);
    EXPECT_NE(me[0].query.find("access_token=TOKEN"), std::string::npos);
    // The dialog is dismissed as a success only after the openid has arrived.
    EXPECT_EQ(dialogs_.back()->dismissed, true);
    EXPECT_EQ(client_->accessToken(), "TOKEN");
    EXPECT_EQ(client_->openId(), "OPENID");
    EXPECT_TRUE(client_->isSessionValid());
}

TEST_F(QQOAuthTest, AMeAnswerWithoutAnOpenIdOrNoAnswerIsNoLogin) {
    struct Case {
        const char* body;
        bool serverUp;
        const char* event;
    } cases[] = {
        {"callback( {\"error\":100016,\"error_description\":\"access token check failed\"} );\n", true,
         "failed"},
        {"callback( {\"openid\": );\n", true, "failed"},
        {"callback( {} );\n", true, "failed"},
        {"<html>maintenance</html>", true, "failed"},
        {"", false, "no network"},
    };
    for (const Case& c : cases) {
        answer("/qq/oauth2.0/me", c.body);
        // The stopped server comes last, so it cannot affect earlier cases.
        if (!c.serverUp) server_.stop();
        session_.events.clear();
        authoriseWith("TOKEN", Date::now().addingSeconds(3600));
        ASSERT_TRUE(runUntil([&] { return !session_.events.empty(); })) << c.body;
        EXPECT_EQ(session_.events, std::vector<std::string>{c.event}) << c.body;
        EXPECT_EQ(dialog().dismissed, false) << c.body;
        EXPECT_FALSE(client_->isOpenIdValid());
        EXPECT_FALSE(client_->getUserInfo());
    }
}

TEST_F(QQOAuthTest, TheDialogsOwnEndsReachTheSession) {
    client_->authorize({"get_user_info"}, false);
    dialog().delegate->qqDialogNotLogin(true);
    client_->authorize({"get_user_info"}, false);
    dialog().delegate->qqDialogNotLogin(false);
    client_->authorize({"get_user_info"}, false);
    dialog().delegate->qqDialogDidNotNetWork();
    EXPECT_EQ(session_.events, (std::vector<std::string>{"cancelled", "failed", "no network"}));
}

TEST_F(QQOAuthTest, TheProfileIsAskedOnlyWithALiveTokenAndAnOpenId) {
    answer("/qq/oauth2.0/me", "callback( {\"openid\":\"OPENID\"} );\n");
    answer("/qq/user/get_user_info", R"({"ret":0,"nickname":"宝妈","figureurl":"http://x/f.jpg"})");
    // The virtual clock lets advance(61) move time without any waiting.
    platform::VirtualClockScope clock;
    // No expiry at all: the session is not valid, nothing is sent.
    authoriseWith("TOKEN", std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !session_.events.empty(); }));
    EXPECT_FALSE(client_->isSessionValid());
    EXPECT_FALSE(client_->getUserInfo());

    session_.events.clear();
    authoriseWith("TOKEN", Date::now().addingSeconds(60));
    ASSERT_TRUE(runUntil([&] { return !session_.events.empty(); }));
    ASSERT_TRUE(client_->getUserInfo());
    // The call stays pending until its answer arrives, then the count drops to 0.
    EXPECT_EQ(client_->pendingApiCalls(), 1u);
    ASSERT_TRUE(runUntil([&] { return session_.userInfo.has_value(); }));
    EXPECT_EQ(session_.userInfo->retCode, 0);
    EXPECT_EQ(session_.userInfo->jsonResponse["nickname"].textOr(""), "宝妈");
    EXPECT_EQ(client_->pendingApiCalls(), 0u);
    auto sent = requestsTo("/qq/user/get_user_info").at(0);
    // The query holds these four keys in exactly this order.
    EXPECT_EQ(sent.query, "access_token=TOKEN&format=json&oauth_consumer_key=100289184&openid=OPENID");

    // Time is now 61 s past a 60 s expiry. The call is refused and no second request is sent.
    clock.clock().advance(61);
    EXPECT_FALSE(client_->isSessionValid());
    EXPECT_FALSE(client_->getUserInfo());
    EXPECT_EQ(requestsTo("/qq/user/get_user_info").size(), 1u);
}

TEST_F(QQOAuthTest, EveryApiCallGoesToItsPathAndItsCallback) {
    signIn();
    struct Case {
        std::function<bool(QQOAuth&)> call;
        const char* path;
        const char* method;
        const char* callback;
    } cases[] = {
        {[](QQOAuth& c) { return c.getUserInfo(); }, "/qq/user/get_user_info", "GET", "getUserInfo"},
        {[](QQOAuth& c) { return c.getListAlbum(); }, "/qq/photo/list_album", "GET", "getListAlbum"},
        {[](QQOAuth& c) { return c.getListPhotoWithParams({}); }, "/qq/photo/list_photo", "GET",
         "getListPhoto"},
        {[](QQOAuth& c) { return c.addShareWithParams({}); }, "/qq/share/add_share", "POST", "addShare"},
        {[](QQOAuth& c) { return c.uploadPicWithParams({}); }, "/qq/photo/upload_pic", "POST", "uploadPic"},
        {[](QQOAuth& c) { return c.addAlbumWithParams({}); }, "/qq/photo/add_album", "POST", "addAlbum"},
        {[](QQOAuth& c) { return c.addOneBlogWithParams({}); }, "/qq/blog/add_one_blog", "POST",
         "addOneBlog"},
        {[](QQOAuth& c) { return c.checkPageFansWithParams({}); }, "/qq/user/check_page_fans", "GET",
         "checkPageFans"},
        {[](QQOAuth& c) { return c.addTopicWithParams({}); }, "/qq/shuoshuo/add_topic", "POST", "addTopic"},
    };
    for (const Case& c : cases) {
        answer(c.path, R"({"ret":0})");
        session_.answered.clear();
        ASSERT_TRUE(c.call(*client_)) << c.path;
        ASSERT_TRUE(runUntil([&] { return !session_.answered.empty(); })) << c.path;
        EXPECT_EQ(session_.answered, std::vector<std::string>{c.callback});
        auto sent = requestsTo(c.path);
        ASSERT_EQ(sent.size(), 1u) << c.path;
        EXPECT_EQ(sent[0].method, c.method);
    }
}

TEST_F(QQOAuthTest, TheBrowsersReturnIsReadOnlyAtTheAppsOwnAddress) {
    answer("/qq/oauth2.0/me", "callback( {\"openid\":\"OPENID\"} );\n");
    // A different client id in the scheme, or a host that only starts with the registered one, is
    // refused without any event.
    EXPECT_FALSE(client_->handleOpenURL("qqlogin1://www.qarto.com#access_token=T"));
    EXPECT_FALSE(client_->handleOpenURL("qqlogin100289184://www.qarto.com.evil#access_token=T"));
    EXPECT_TRUE(session_.events.empty());

    // A token without "expires_in", or with 0, never expires.
    for (const char* url : {"qqlogin100289184://www.qarto.com#access_token=T1",
                            "qqlogin100289184://www.qarto.com?access_token=T2&expires_in=0"}) {
        session_.events.clear();
        EXPECT_TRUE(client_->handleOpenURL(url));
        // At the return address, a missing expires_in or one of 0 yields the distant future. This
        // differs from a dialog token with no expiry, which leaves the session invalid.
        EXPECT_EQ(client_->expirationDate(), qq::distantFuture()) << url;
        ASSERT_TRUE(runUntil([&] { return !session_.events.empty(); }));
        EXPECT_EQ(session_.events, std::vector<std::string>{"login"}) << url;
    }
    // The later URL's token replaced the earlier one.
    EXPECT_EQ(client_->accessToken(), "T2");

    struct Case {
        const char* fragment;
        const char* event;
    } cases[] = {
        {"error=access_denied", "cancelled"},
        {"error=access_denied&error_code=100", "failed"},
        {"error_code=100030", "failed"},
        {"error=invalid_scope", "failed"},
        {"state=x", "cancelled"},
        {"access_token=&expires_in=60", "failed"},
    };
    for (const Case& c : cases) {
        session_.events.clear();
        EXPECT_TRUE(client_->handleOpenURL(std::string("qqlogin100289184://www.qarto.com#") + c.fragment));
        EXPECT_EQ(session_.events, std::vector<std::string>{c.event}) << c.fragment;
    }
    // The platform asks for the embedded dialog instead.
    std::size_t before = dialogs_.size();
    // service_disabled is handled by opening a fresh embedded dialog.
    EXPECT_TRUE(client_->handleOpenURL("qqlogin100289184://www.qarto.com#error=service_disabled"));
    EXPECT_EQ(dialogs_.size(), before + 1);
}

TEST_F(QQOAuthTest, AClientThatGoesAwayHearsNothingAndClosesItsDialog) {
    answer("/qq/oauth2.0/me", "callback( {\"openid\":\"OPENID\"} );\n");
    authoriseWith("TOKEN", Date::now().addingSeconds(3600));
    auto open = dialogs_.back();
    // Destroying the client dismisses its open dialog with false. Half a second later the pending
    // openid answer has still reached no one.
    client_.reset();
    EXPECT_EQ(open->dismissed, false);
    runFor(0.5);
    EXPECT_TRUE(session_.events.empty());
}

TEST_F(QQOAuthTest, RawRequestsAddTheClientsValues) {
    signIn();
    answer("/qq/user/get_info", R"({"ret":0})");
    // Without a "method" parameter no request is built. With one, the method becomes the path and
    // the client's token, format, key and openid are appended.
    EXPECT_EQ(client_->requestWithParams({{"x", std::string("1")}}, nullptr), nullptr);
    auto request = client_->requestWithParams({{"method", std::string("user/get_info")}}, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->requestUrl(),
              server_.url("/qq/user/get_info") +
                  "?access_token=TOKEN&format=json&oauth_consumer_key=100289184&openid=OPENID");
}

} // namespace
} // namespace tendril
