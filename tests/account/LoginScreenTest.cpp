/*
 * Exercises the login and registration screens inside a navigation stack, against a LoopbackServer
 * whose POST routes each case scripts with reply. A case opens a LoginViewController with open and
 * fills and taps the form with signIn. It then checks the form fields the server recorded (calls),
 * the UserDefaults entries (stored), the local Database, and which screen class ended up on the
 * window. Because server is declared before app, it is built first, and started(server) runs
 * inside app's initializer to hand the app the running base address. TENDRIL_OFFLINE is cleared
 * around every case, so only the case that sets it sees it.
 */
#include "account/screens/LoginViewController.h"
#include "account/screens/RegisterViewController.h"
#include "model/Database.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LoopbackServer.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tendril;
using namespace tendril::platform;
using tendril::testing::LoopbackServer;
using tendril::testing::RecordedRequest;
using tendril::testing::ScreenTestApp;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The login screen in a navigation stack, against a scripted service.
class LoginScreenTest : public ::testing::Test {
protected:
    // Unsetting in both constructor and destructor keeps the offline case from leaking the
    // variable into whichever case runs next.
    LoginScreenTest() { unsetenv("TENDRIL_OFFLINE"); }
    ~LoginScreenTest() override { unsetenv("TENDRIL_OFFLINE"); }

    // The JSON body is captured by value, so the handler still has it when the request arrives
    // after this call has returned.
    void reply(const std::string& path, const std::string& json) {
        server.route("POST", path, [json](const RecordedRequest&, httplib::Response& response) {
            response.set_content(json, "application/json");
        });
    }
    // An empty loginFlg lets a stored account sign in by itself as the screen opens, while
    // "changeUser" only prefills the fields, as the stored-account case checks.
    std::shared_ptr<LoginViewController> open(const std::string& loginFlg = "") {
        login = std::make_shared<LoginViewController>(loginFlg);
        navigation = std::make_shared<NavigationController>(login);
        screen.show(navigation);
        // One second of screen time lets the push, and any sign-in started on open, settle before
        // the caller looks.
        screen.advance(1);
        return login;
    }
    void signIn(const std::string& userName, const std::string& password) {
        login->tfUserName().setText(userName);
        login->tfPassword().setText(password);
        // The button is found by its visible title; if it is absent the case stops with a dump of
        // the screen.
        auto* button = screen.button("登录");
        ASSERT_NE(button, nullptr) << screen.dump();
        ASSERT_TRUE(screen.tap(*button));
        // Advancing one second lets the reply arrive and any alert or next screen appear before
        // the caller checks.
        screen.advance(1);
    }
    // Keeps only requests whose path matches exactly, in the order the server recorded them.
    std::vector<RecordedRequest> calls(const std::string& path) {
        std::vector<RecordedRequest> found;
        for (auto& request : server.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // Takes every screen off the window, modal ones included, for the next case.
    void closeAll() {
        // Clearing the root first, then removing each subview from a copy of the list, also takes
        // off modal screens; the copy matters because removeFromSuperview changes the window's own
        // list.
        screen.window().setRootViewController(nullptr);
        auto shown = screen.window().subviews();
        for (const auto& view : shown) view->removeFromSuperview();
    }
    // An absent key gives an empty optional, which compares unequal to any string in the checks.
    std::optional<std::string> stored(const char* key) { return UserDefaults::standard().stringForKey(key); }

    static std::string started(LoopbackServer& server) {
        server.start();
        return server.url("");
    }

    LoopbackServer server;
    ScreenTestApp app{started(server)};
    ScreenTester screen;
    std::shared_ptr<LoginViewController> login;
    std::shared_ptr<NavigationController> navigation;
};

// A successful reply, with code 1. firstLogin is the JSON string "false", so sign-in goes to the
// tabs rather than the baby profile.
constexpr const char* successReply =
    R"({"code":1,"sid":"S1","userid":42,"email":"m@example.com","photo":"http://x/p.jpg","firstLogin":"false",)"
    R"("albumEncryption":"false","babyid":7,"mobile":"","status":0})";

TEST_F(LoginScreenTest, SignInSendsTheTrimmedNameAndStoresTheLoginState) {
    reply("/api/login", successReply);
    open();
    // The name loses its surrounding spaces and newline before sending, while the password keeps
    // its spaces, as the form and stored values below show.
    signIn("  mama \n", " pass word ");

    auto sent = calls("/api/login");
    ASSERT_EQ(sent.size(), 1u);
    // The fields are compared as an ordered list, so their order and count matter as well as their
    // values.
    EXPECT_EQ(sent[0].formFields(), (Fields{{"appid", "tendril-ios"},
                                            {"token", "5f1c0e7a9b3d4e21"},
                                            {"registflg", "1"},
                                            {"username", "mama"},
                                            {"password", " pass word "}}));
    EXPECT_EQ(stored("sid"), "S1");
    EXPECT_EQ(stored("userid"), "42");
    EXPECT_EQ(stored("babyid"), "7");
    EXPECT_EQ(stored("username"), "mama");
    EXPECT_EQ(stored("password"), " pass word ");
    EXPECT_EQ(stored("photo"), "http://x/p.jpg");
    EXPECT_EQ(stored("firstLogin"), "false");

    // The account is also written to the local database, keyed by the user id as a string, with
    // the photo as its avater.
    auto account = Database(app.storeStack()).selectLoginInfo(std::string("42"));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->username, "mama");
    EXPECT_EQ(account->avater, "http://x/p.jpg");
    EXPECT_NE(screen.viewWithClass("RootTabs"), nullptr) << screen.dump();
}

TEST_F(LoginScreenTest, OnlyTheExactTextTrueOpensTheBabyProfileEntry) {
    struct Case {
        const char* firstLogin;
        bool opensProfile;
    };
    // Only the JSON string "true" opens the profile entry. Uppercase, a bare boolean, a leading
    // space and null all lead to the tabs.
    const Case cases[] = {{R"("true")", true}, {R"("false")", false}, {R"("TRUE")", false},
                          {"true", false},     {R"(" true")", false}, {"null", false}};
    for (const auto& [firstLogin, opensProfile] : cases) {
        // The userid here is a string, unlike the number in successReply; both are accepted.
        reply("/api/login",
              std::string(R"({"code":1,"sid":"S","userid":"1","firstLogin":)") + firstLogin + "}");
        open("changeUser"); // the first case stores an account; later ones must not sign in by themselves
        signIn("mama", "secret");
        EXPECT_EQ(screen.viewWithClass("BabyInfo") != nullptr, opensProfile) << firstLogin << "\n"
                                                                             << screen.dump();
        EXPECT_EQ(screen.viewWithClass("RootTabs") != nullptr, !opensProfile) << firstLogin;
        // Clearing the window each round lets the screen-class checks see only that round's
        // outcome.
        closeAll();
    }
}

TEST_F(LoginScreenTest, FailuresAlertAndKeepTheLoginStateAndInputs) {
    // An earlier sid is stored first, so each failure can be shown to leave it in place.
    UserDefaults::standard().setString("sid", "OLD");
    struct Case {
        std::string body;
        std::string alert;
    };
    // A code of 0 shows the server's own message. A string code with a blank message and a body
    // that is not JSON both fall back to the same fixed text.
    const Case cases[] = {
        {R"({"code":0,"message":"密码错误"})", "密码错误"},
        {R"({"code":"-1","message":"  "})", "网络连接失败，请稍后再试"},
        {"<html>oops</html>", "网络连接失败，请稍后再试"},
    };
    // The screen opens once and the three failures are tried on it in turn, so the form must stay
    // usable and keep the typed name after each alert.
    open("changeUser");
    for (const auto& [body, alert] : cases) {
        reply("/api/login", body);
        signIn("mama", "secret");
        EXPECT_EQ(screen.alertMessage(), alert) << body;
        EXPECT_EQ(screen.alertButtons(), std::vector<std::string>{"确定"});
        ASSERT_TRUE(screen.answerAlert("确定"));
        EXPECT_EQ(stored("sid"), "OLD");
        EXPECT_EQ(login->tfUserName().text(), "mama");
        EXPECT_EQ(screen.viewWithClass("RootTabs"), nullptr);
    }
}

TEST_F(LoginScreenTest, EmptyInputsAlertWithoutCalling) {
    open("changeUser");
    // A name of only whitespace counts as empty. Each empty field is caught before any request, as
    // the last check shows.
    signIn(" \t\n", "secret");
    EXPECT_EQ(screen.alertMessage(), "用户名不能为空，请输入");
    // Here the alert is answered by button index rather than by title.
    screen.answerAlert(0);
    signIn("mama", "");
    EXPECT_EQ(screen.alertMessage(), "密码不能为空，请输入");
    screen.answerAlert(0);
    EXPECT_TRUE(calls("/api/login").empty());
}

TEST_F(LoginScreenTest, StoredAccountSignsInAgainByItselfUnlessChangingUser) {
    reply("/api/login", successReply);
    UserDefaults::standard().setString("username", "papa");
    UserDefaults::standard().setString("password", "secret");

    // With "changeUser" the stored name and password only fill the fields. Opened without it, the
    // same account is sent at once and lands on the tabs.
    open("changeUser");
    EXPECT_TRUE(calls("/api/login").empty()) << "a new sign-in waits for the user";
    EXPECT_EQ(login->tfUserName().text(), "papa");
    EXPECT_EQ(login->tfPassword().text(), "secret");
    closeAll();

    open();
    ASSERT_EQ(calls("/api/login").size(), 1u);
    EXPECT_NE(screen.viewWithClass("RootTabs"), nullptr);
}

TEST_F(LoginScreenTest, OfflineWithAStoredAccountOpensTheTabsWithoutCalling) {
    // With TENDRIL_OFFLINE set and an account stored, opening reaches the tabs without a single
    // request; the destructor clears the variable again.
    setenv("TENDRIL_OFFLINE", "1", 1);
    UserDefaults::standard().setString("username", "papa");
    UserDefaults::standard().setString("password", "secret");
    open();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_NE(screen.viewWithClass("RootTabs"), nullptr);
}

TEST_F(LoginScreenTest, RegistrationSendsUntrimmedValuesAndOpensTheProfileEntry) {
    reply("/api/register", R"({"code":1,"sid":"S9","userid":9})");
    open("changeUser");
    ASSERT_TRUE(screen.tap(*screen.button("没有账号？注册新用户")));
    screen.advance(1);
    auto* registration = dynamic_cast<RegisterViewController*>(navigation->topViewController());
    ASSERT_NE(registration, nullptr);

    registration->tfUserName().setText(" mama01");
    registration->tfPassword().setText("secret1");
    // Mismatched passwords are refused on the screen, and no register request is sent.
    registration->tfConfirmPwd().setText("secret2");
    registration->tfEmail().setText("m@example.com");
    ASSERT_TRUE(screen.tap(*screen.button("确认")));
    EXPECT_EQ(screen.alertMessage(), "两次密码不一致，请重新输入");
    screen.answerAlert(0);
    EXPECT_TRUE(calls("/api/register").empty());

    registration->tfConfirmPwd().setText("secret1");
    ASSERT_TRUE(screen.tap(*screen.button("确认")));
    screen.advance(1);
    auto sent = calls("/api/register");
    ASSERT_EQ(sent.size(), 1u);
    // Registration keeps the leading space in the name, unlike login, and adds the email field at
    // the end.
    EXPECT_EQ(sent[0].formFields(), (Fields{{"appid", "tendril-ios"},
                                            {"token", "5f1c0e7a9b3d4e21"},
                                            {"registflg", "1"},
                                            {"username", " mama01"},
                                            {"password", "secret1"},
                                            {"email", "m@example.com"}}));
    EXPECT_EQ(stored("username"), " mama01");
    EXPECT_EQ(stored("userid"), "9");
    EXPECT_EQ(stored("sid"), "S9");
    // A new account always goes to the baby profile entry rather than the tabs.
    EXPECT_NE(screen.viewWithClass("BabyInfo"), nullptr) << screen.dump();
}

TEST_F(LoginScreenTest, EmailInputSlidesTheFormUpWhileEdited) {
    open("changeUser");
    login->goRegister();
    screen.advance(1);
    auto* registration = dynamic_cast<RegisterViewController*>(navigation->topViewController());
    ASSERT_NE(registration, nullptr);
    // The form's frame is relative to the area below the bar (window y 64): it moves 30 up
    // and comes back to rest just below the bar, its hint in sight.
    auto windowTop = [&] { return registration->view()->convertPointTo({0, 0}, nullptr).y; };
    EXPECT_EQ(windowTop(), 64);
    ASSERT_TRUE(screen.tap(registration->tfEmail()));
    // After 0.31 seconds the slide has finished; the view's own frame moves up by 30, and its
    // window position follows.
    screen.advance(0.31);
    EXPECT_EQ(registration->view()->frame().y(), -30);
    EXPECT_EQ(windowTop(), 64 - 30);
    // viewPressed ends the editing, which slides the form back to rest.
    registration->viewPressed();
    screen.advance(0.31);
    EXPECT_EQ(registration->view()->frame().y(), 0);
    EXPECT_EQ(windowTop(), 64);
    auto* hint = screen.viewWithText("用户名 6－16个字符，一个汉字算两个字符");
    ASSERT_NE(hint, nullptr);
    EXPECT_GE(hint->convertPointTo({0, 0}, nullptr).y, 64) << "the hint is not under the bar";
}

} // namespace
