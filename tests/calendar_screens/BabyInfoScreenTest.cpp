/*
 * Tests the baby profile entry in two layers: first the plain checks on nickname and birthday
 * text, then the BabyInfoViewController screen driven by ScreenTester inside a navigation stack.
 * The fixture starts a LoopbackServer and points the ScreenTestApp at its URL. Each test can
 * script the reply to POST /api/updatebabyinfo before opening the screen. The screen tests cover
 * the default form, the gender buttons and date panel, the submitted fields and stored baby id,
 * and the alerts for a failed check, a failed call and an expired login.
 */
#include "calendar/screens/BabyEntryRules.h"
#include "calendar/screens/BabyInfoViewController.h"
#include "net/CommonText.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/testing/ScreenTester.h"
#include "support/LoopbackServer.h"
#include "support/ScreenTestApp.h"

#include <gtest/gtest.h>

using namespace tendril;
using namespace tendril::platform;
using tendril::testing::LoopbackServer;
using tendril::testing::RecordedRequest;
using tendril::testing::ScreenTestApp;

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

TEST(BabyEntryRulesTest, ChecksInOrderWithGb18030Lengths) {
    struct Case {
        std::string nickname, birthday;
        std::optional<std::string> alert;
    };
    // Nickname length counts GB18030 bytes, two per Chinese character. So "a" (1 byte) is too
    // short while one character (2 bytes) passes, and eight characters (16 bytes) pass. Nine
    // characters (18 bytes) and seventeen letters (17 bytes) are too long. An empty nickname is
    // reported before an empty birthday.
    const Case cases[] = {
        {"", "2012-05-03", "宝宝昵称还没填哦"},
        {"", "", "宝宝昵称还没填哦"},
        {"豆豆", "", "宝宝生日还没填哦"},
        {"a", "2012-05-03", "宝宝昵称太短"},
        {"豆", "2012-05-03", std::nullopt},
        {"豆豆豆豆豆豆豆豆", "2012-05-03", std::nullopt},
        {"豆豆豆豆豆豆豆豆豆", "2012-05-03", "宝宝昵称最多8个汉字"},
        {"abcdefghijklmnopq", "2012-05-03", "宝宝昵称最多8个汉字"},
    };
    for (const auto& [nickname, birthday, alert] : cases)
        EXPECT_EQ(checkBabyEntry(nickname, birthday), alert) << nickname << " / " << birthday;
    // The trim removes spaces, tabs and the ideographic space U+3000 from both ends.
    EXPECT_EQ(common::trimmed(" \t豆豆\u3000 ", common::TrimSet::SpacesAndTabs), "豆豆");
    EXPECT_EQ(common::trimmed("豆豆\n", common::TrimSet::SpacesAndTabs), "豆豆\n")
        << "line breaks are not trimmed";
}

TEST(BabyEntryRulesTest, BirthdayTitleBecomesTheServiceDateByCharacters) {
    // Conversion goes by character positions, so the zero-padded title of 11 characters is
    // rewritten. A dashed date and an empty string pass through unchanged.
    EXPECT_EQ(birthdayForService("2012年05月03日"), "2012-05-03");
    EXPECT_EQ(birthdayForService("2012-05-03"), "2012-05-03");
    EXPECT_EQ(birthdayForService("2012年5月3日"), "2012年5月3日") << "nine characters stay as they are";
    EXPECT_EQ(birthdayForService(""), "");
}

class BabyInfoScreenTest : public ::testing::Test {
protected:
    // Static so it can run in a member initializer. It starts the server and returns its base URL.
    static std::string started(LoopbackServer& server) {
        server.start();
        return server.url("");
    }
    void reply(const std::string& json) {
        // Every later POST to this path gets this same JSON body, so tests set the reply before
        // the screen submits.
        server.route("POST", "/api/updatebabyinfo",
                     [json](const RecordedRequest&, httplib::Response& response) {
                         response.set_content(json, "application/json");
                     });
    }
    void open() {
        entry = std::make_shared<BabyInfoViewController>();
        navigation = std::make_shared<NavigationController>(entry);
        screen.show(navigation);
        // One step of the tester lets the screen finish appearing before it is read or tapped.
        screen.advance(1);
    }
    void submit() {
        auto* button = screen.button("完成");
        // If the button is missing, the screen dump goes into the failure message.
        ASSERT_NE(button, nullptr) << screen.dump();
        ASSERT_TRUE(screen.tap(*button));
        screen.advance(1);
    }

    // The server must stay declared before app, because members initialize in declaration order
    // and app's initializer starts the server and reads its URL.
    LoopbackServer server;
    ScreenTestApp app{started(server)};
    ScreenTester screen;
    std::shared_ptr<BabyInfoViewController> entry;
    std::shared_ptr<NavigationController> navigation;
};

TEST_F(BabyInfoScreenTest, OpensWithABoyBornTodayAndNoNavigationBar) {
    open();
    EXPECT_EQ(entry->strGender(), "male");
    EXPECT_TRUE(entry->dateView().isHidden());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(entry->btnBirth().currentTitle(), DateFormatter("yyyy年MM月dd日").format(Date::now()));
    EXPECT_EQ(entry->btnMale().currentImageName(), "male_selected.png");
}

TEST_F(BabyInfoScreenTest, GenderAndBirthdayChoicesShowOnTheForm) {
    open();
    ASSERT_TRUE(screen.tap(entry->btnFemale()));
    EXPECT_EQ(entry->strGender(), "female");
    EXPECT_EQ(entry->btnFemale().currentImageName(), "female_selected.png");
    EXPECT_EQ(entry->btnMale().currentImageName(), "male.png");

    ASSERT_TRUE(screen.tap(entry->btnBirth()));
    EXPECT_FALSE(entry->dateView().isHidden());
    auto chosen = DateFormatter("yyyy-MM-dd").parse("2011-08-31");
    ASSERT_TRUE(chosen);
    entry->datePicker().pick(*chosen);
    // The cancel button is looked up only inside the date panel, so a button with the same title
    // elsewhere is not tapped.
    ASSERT_TRUE(screen.tap(*screen.button("取消", &entry->dateView())));
    EXPECT_TRUE(entry->dateView().isHidden());
    EXPECT_NE(entry->btnBirth().currentTitle(), "2011年08月31日") << "cancel keeps the old date";

    ASSERT_TRUE(screen.tap(entry->btnBirth()));
    entry->datePicker().pick(*chosen);
    ASSERT_TRUE(screen.tap(*screen.button("确定", &entry->dateView())));
    EXPECT_EQ(entry->btnBirth().currentTitle(), "2011年08月31日");
    EXPECT_TRUE(entry->dateView().isHidden());
}

// A person sets the birthday with the wheels: the whole panel is in the window, a drag on
// the day wheel moves the date, and 确定 writes it on the form.
TEST_F(BabyInfoScreenTest, TheBirthdayIsSetByTurningTheWheels) {
    open();
    auto start = DateFormatter("yyyy-MM-dd").parse("2012-05-20");
    ASSERT_TRUE(start);
    entry->datePicker().setDate(*start);
    ASSERT_TRUE(screen.tap(entry->btnBirth()));
    // Converting to nullptr gives window coordinates.
    Rect panel = entry->dateView().convertRectTo(entry->dateView().bounds(), nullptr);
    EXPECT_EQ(panel.maxY(), 480) << "the panel rests on the window's bottom edge";
    Rect picker = entry->datePicker().convertRectTo(entry->datePicker().bounds(), nullptr);
    EXPECT_LE(picker.maxY(), 480);

    auto wheels = screen.all<PickerWheel>(&entry->datePicker());
    ASSERT_EQ(wheels.size(), 3u) << "year, month, day";
    PickerWheel& day = *wheels[2];
    int before = day.selectedRow();
    // Dragging up by three row heights moves the day wheel three rows on, from 20 to 23. Dragging
    // the month wheel down two rows later moves May back to March.
    ASSERT_TRUE(screen.slide(day, {0, -3 * PickerWheel::rowHeight}));
    screen.advance(1);
    EXPECT_EQ(day.selectedRow(), before + 3);
    EXPECT_EQ(DateFormatter("yyyy-MM-dd").format(entry->datePicker().date()), "2012-05-23");
    ASSERT_TRUE(screen.slide(*wheels[1], {0, 2 * PickerWheel::rowHeight}));
    screen.advance(1);
    EXPECT_EQ(DateFormatter("yyyy-MM-dd").format(entry->datePicker().date()), "2012-03-23");

    ASSERT_TRUE(screen.tap(*screen.button("确定", &entry->dateView())));
    EXPECT_EQ(entry->btnBirth().currentTitle(), "2012年03月23日");
}

TEST_F(BabyInfoScreenTest, SubmitSendsTheProfileStoresTheBabyAndOpensTheTabs) {
    // The request takes sid and userid from the stored defaults, so they are set before the
    // submit.
    UserDefaults::standard().setString("sid", "S1");
    UserDefaults::standard().setString("userid", "42");
    reply(R"({"code":1,"babyid":77})");
    open();
    entry->tfNickname().setText(" 豆豆\t");
    entry->btnBirth().setTitle("2012年01月22日");
    ASSERT_TRUE(screen.tap(entry->btnFemale()));
    submit();

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The nickname arrives with its space and tab trimmed, and the birthday title becomes the
    // dashed service date. The fields are compared in this order.
    EXPECT_EQ(requests[0].formFields(), (Fields{{"appid", "tendril-ios"},
                                                {"token", "5f1c0e7a9b3d4e21"},
                                                {"sid", "S1"},
                                                {"userid", "42"},
                                                {"nickname", "豆豆"},
                                                {"birthday", "2012-01-22"},
                                                {"gender", "female"}}));
    // The numeric babyid in the reply is stored as a string.
    EXPECT_EQ(UserDefaults::standard().stringForKey("babyid"), "77");
    EXPECT_NE(screen.viewWithClass("RootTabs"), nullptr) << screen.dump();
}

TEST_F(BabyInfoScreenTest, FailedChecksAndCallsKeepEverythingEntered) {
    open();
    entry->tfNickname().setText("a");
    // A failing local check alerts before any request is made.
    submit();
    EXPECT_EQ(screen.alertMessage(), "宝宝昵称太短");
    screen.answerAlert(0);
    EXPECT_TRUE(server.requests().empty());

    // A reply with code 0 and an empty message shows the generic network failure text.
    reply(R"({"code":0,"message":""})");
    entry->tfNickname().setText("豆豆");
    submit();
    EXPECT_EQ(screen.alertMessage(), "网络连接失败，请稍后再试");
    screen.answerAlert(0);
    EXPECT_EQ(entry->tfNickname().text(), "豆豆");
    EXPECT_EQ(screen.viewWithClass("RootTabs"), nullptr);
}

TEST_F(BabyInfoScreenTest, ExpiredLoginLeadsToANewSignInThatWaits) {
    reply(R"({"code":160432131,"message":"登录已过期"})");
    open();
    entry->tfNickname().setText("豆豆");
    submit();
    ASSERT_NE(screen.alert(), nullptr);
    // The alert's tag is the reply's code, and its text is the reply's message.
    EXPECT_EQ(screen.alert()->tag(), 160432131);
    EXPECT_EQ(screen.alertMessage(), "登录已过期");
    ASSERT_TRUE(screen.answerAlert("确定"));
    screen.advance(1);
    ViewController* top = navigation->topViewController();
    ASSERT_NE(top, nullptr);
    // Answering the alert pushes a sign-in screen over the entry screen with its back button
    // hidden, leaving two controllers on the stack.
    EXPECT_STREQ(top->className(), "Login:changeUser");
    EXPECT_TRUE(top->navigationItem().hidesBackButton());
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

} // namespace
