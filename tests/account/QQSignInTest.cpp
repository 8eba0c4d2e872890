#include "QQScreenSupport.h"
#include "net/LoginState.h"
#include "support/LocalService.h"

namespace tendril {
namespace {

using namespace platform;

// QQ sign-in end to end against the local service and its QQ stand-in, which signs every
// authorisation in as the same demo QQ user ("QQ宝妈").
class QQSignInTest : public ::testing::Test {
protected:
    testing::LocalService service_;
    // Built from service_.base(), so service_ must be declared first.
    testing::QQSignInHarness ui_{service_.base()};

    ScreenTester& screen() { return ui_.screen(); }
    LoginByQQViewController& completion() {
        auto* found = ui_.completion();
        EXPECT_NE(found, nullptr) << screen().dump();
        return *found;
    }
    void confirm() {
        auto* button = screen().button("确定");
        ASSERT_NE(button, nullptr) << screen().dump();
        ASSERT_TRUE(screen().tap(*button));
        screen().advance(1);
    }
};

TEST_F(QQSignInTest, AFirstSignInRegistersANewAccountForTheIdentity) {
    ui_.openLogin();
    // The stand-in's page says who signs in, then goes on by itself.
    ui_.tapQQ([&] { return ui_.dialog() && ui_.dialog()->titleLabel().text() == "QQ帐号授权"; });
    ASSERT_NE(ui_.dialog(), nullptr);
    EXPECT_NE(ui_.dialog()->webView().html().find("QQ帐号：QQ宝妈"), std::string::npos);
    // Waits for either outcome, so a failed sign-in shows up as its alert rather than as a
    // timeout.
    ui_.waitFor([&] { return ui_.completion() || screen().alert(); });
    ASSERT_NE(ui_.completion(), nullptr) << screen().dump();
    EXPECT_EQ(ui_.dialog(), nullptr) << "the dialog closes once the token is in";
    EXPECT_FALSE(LoginState().hasSession()) << "nothing is written before the service says yes";
    EXPECT_EQ(completion().tfUserName().text(), "QQ宝妈");
    // The suggestions panel stays hidden because the demo nickname is not taken yet.
    EXPECT_TRUE(completion().viewRecommend().isHidden()) << "the nickname is free";
    EXPECT_FALSE(completion().viewRegist().isHidden());
    EXPECT_TRUE(completion().viewBind().isHidden());

    // The name is entered with spaces around it. The stored username "qq_mama01" shows it is
    // trimmed before registering.
    completion().tfUserName().setText(" qq_mama01 ");
    confirm();
    EXPECT_NE(screen().viewWithClass("BabyInfo"), nullptr) << screen().dump();
    LoginState state;
    EXPECT_TRUE(state.hasSession());
    EXPECT_EQ(state.username(), "qq_mama01");
    EXPECT_EQ(state.firstLogin(), "true");
    // An account registered through QQ stores an empty password.
    EXPECT_EQ(state.password(), "");
}

TEST_F(QQSignInTest, BindingAnExistingAccountAndThenSigningInStraightToTheTabs) {
    ui_.openLogin();
    ui_.tapQQ();
    ASSERT_NE(ui_.completion(), nullptr) << screen().dump();
    // Switching to the bind tab sets kbnLogin to 1, swaps the panels and tab images, and moves
    // focus to the bind user-name field.
    ASSERT_TRUE(screen().tap(completion().btnBind()));
    EXPECT_EQ(completion().kbnLogin(), 1);
    EXPECT_FALSE(completion().viewBind().isHidden());
    EXPECT_TRUE(completion().viewRegist().isHidden());
    EXPECT_EQ(completion().btnRegist().currentBackgroundImageName(), "bb_tab_3.png");
    EXPECT_EQ(completion().btnBind().currentBackgroundImageName(), "bb_tab_4.png");
    EXPECT_EQ(screen().firstResponder(), &completion().tfBindUserName());

    completion().tfBindUserName().setText("xiaomei_mama");
    confirm();
    // A user name with no password is refused with its own alert.
    ui_.expectAlert("密码不能为空，请输入");
    completion().tfBindPassword().setText("wrong-one");
    confirm();
    // A wrong password keeps the completion screen open and writes no session.
    ui_.expectAlert("用户名或密码错误");
    EXPECT_NE(ui_.completion(), nullptr);
    EXPECT_FALSE(LoginState().hasSession());

    completion().tfBindPassword().setText("tendril123");
    // Pressing return on the password field submits the same way the confirm button does.
    ASSERT_TRUE(screen().tap(completion().tfBindPassword()));
    ASSERT_TRUE(screen().pressReturn());
    screen().advance(1);
    ASSERT_NE(screen().viewWithClass("RootTabs"), nullptr) << screen().dump();
    LoginState state;
    EXPECT_TRUE(state.hasSession());
    EXPECT_EQ(state.username(), "xiaomei_mama");
    EXPECT_EQ(state.password(), "tendril123");
    EXPECT_FALSE(state.babyid().value_or("").empty());
    // The "-" fallback keeps the comparison after the second sign-in meaningful even if no userid
    // was stored.
    std::string userid = state.userid().value_or("-");

    // The identity is bound now: the next QQ sign-in goes straight to the tabs.
    state.signOut();
    // Closing every screen makes the second attempt start from a fresh sign-in screen.
    ui_.closeAll();
    ui_.openLogin();
    ui_.tapQQ();
    // The identity is now bound, so the service signs it straight in and the completion screen is
    // skipped.
    EXPECT_EQ(ui_.completion(), nullptr);
    EXPECT_NE(screen().viewWithClass("RootTabs"), nullptr) << screen().dump();
    EXPECT_EQ(LoginState().userid(), userid);
    EXPECT_FALSE(LoginState().babyid().value_or("").empty());
}

TEST_F(QQSignInTest, NamesAreCheckedAndATakenOneOffersTwoOthers) {
    ui_.openLogin();
    ui_.tapQQ();
    ASSERT_NE(ui_.completion(), nullptr) << screen().dump();
    struct Case {
        // A name of only whitespace counts as empty. "abcde" has 5 characters, under the 6 to 16
        // range. The nine-character Chinese name counts as too long, so length is not measured in
        // plain characters.
        const char* name;
        const char* alert;
    } cases[] = {
        {" \t ", "用户名不能为空，请输入"},
        {"abcde", "用户名太短（6－16个字符以内）"},
        {"宝宝妈妈宝宝妈妈宝", "用户名太长（6－16个字符以内）"},
        {"xiaomei_mama", "该用户名已被使用"},
    };
    for (const Case& c : cases) {
        completion().tfUserName().setText(c.name);
        confirm();
        ui_.expectAlert(c.alert);
    }
    // Only the taken name brings up the panel with two distinct suggestions.
    ASSERT_FALSE(completion().viewRecommend().isHidden());
    std::string first = completion().lblRecommend1().text();
    std::string second = completion().lblRecommend2().text();
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_NE(first, second);

    // The suggestion rows are found by their controller's tags. Tapping the second row fills the
    // field with its name and swaps the radio images between the rows.
    auto* row = dynamic_cast<Button*>(screen().viewWithTag(LoginByQQViewController::recommend2Tag));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(screen().tap(*row)); // the name's row, label included
    EXPECT_EQ(completion().tfUserName().text(), second);
    EXPECT_EQ(row->currentImageName(), "radio1.png");
    EXPECT_EQ(dynamic_cast<Button*>(screen().viewWithTag(LoginByQQViewController::recommend1Tag))
                  ->currentImageName(),
              "radio0.png");
    // Picking a suggestion only fills the field. Nothing is signed in until confirm.
    EXPECT_FALSE(LoginState().hasSession());

    confirm();
    EXPECT_NE(screen().viewWithClass("BabyInfo"), nullptr) << screen().dump();
    EXPECT_EQ(LoginState().username(), second);
}

TEST_F(QQSignInTest, GoingBackAsksFirstAndATokenTheServiceNoLongerKnowsSignsNothingIn) {
    ui_.openLogin();
    ui_.tapQQ();
    ASSERT_NE(ui_.completion(), nullptr) << screen().dump();
    // The back button's title starts with a space.
    ASSERT_TRUE(screen().tap(*screen().button(" 返回")));
    EXPECT_EQ(screen().alertTitle(), "温馨提醒");
    EXPECT_EQ(screen().alertMessage(), "离成功就一步之遥，继续？");
    EXPECT_EQ(screen().alertButtons(), (std::vector<std::string>{"否", "是"}));
    // "是" continues, so the completion screen stays.
    ASSERT_TRUE(screen().answerAlert("是"));
    screen().advance(1);
    ASSERT_NE(ui_.completion(), nullptr);

    // The QQ authorisation runs out while the user picks a name.
    service_.context().database.lease()->run("UPDATE qq_tokens SET expires = 0");
    completion().tfUserName().setText("qq_late_01");
    confirm();
    ui_.expectAlert("QQ授权已失效，请重新登录");
    EXPECT_FALSE(LoginState().hasSession());

    ASSERT_TRUE(screen().tap(*screen().button(" 返回")));
    // "否" gives up and returns to the sign-in screen.
    ASSERT_TRUE(screen().answerAlert("否"));
    screen().advance(1);
    EXPECT_EQ(ui_.completion(), nullptr);
    EXPECT_NE(screen().button("QQ登录"), nullptr) << "back on the sign-in screen";
}

} // namespace
} // namespace tendril
