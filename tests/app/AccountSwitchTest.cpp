/*
 * Runs the whole app against the local service through one account switch. The fixture launches
 * TendrilAppDelegate in a fresh home with the first-launch guide marked shown. Its helpers sign in
 * through the login screen, open the settings tab, and read the baby editor and the family list by
 * opening rows and popping back. The single test signs one parent in, adds stored state, signs out
 * through the confirmation alert and signs a second parent in. It then checks that nothing of the
 * first account shows or stays in the store.
 */
#include "account/screens/EditUserViewController.h"
#include "account/screens/InformationViewController.h"
#include "account/screens/LoginViewController.h"
#include "account/screens/ManageUserViewController.h"
#include "account/screens/editViewController.h"
#include "app/TendrilAppDelegate.h"
#include "app/TendrilViewController.h"
#include "browse/ImageCache.h"
#include "model/Database.h"
#include "net/LoginState.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "support/LocalService.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tendril {
namespace {

using namespace platform;

// The whole app against the local service: a parent signs out in the settings and another
// signs in on the same device.
class AccountSwitchTest : public ::testing::Test {
protected:
    // TENDRIL_OFFLINE is cleared so the launch talks to the service. The home, the defaults, the
    // run loop and the bundle strings are all set before the delegate is made and launched, and
    // one second of loop time follows the launch.
    AccountSwitchTest() {
        unsetenv("TENDRIL_OFFLINE");
        AppHome::current().configure(home_.path());
        UserDefaults::resetStandard();
        UserFlags().setFirstLaunchGuideShown();
        RunLoop::main().adoptCurrentThread();
        Bundle::main().setString("SERVICE", service_.base());
        Bundle::main().setString("CACHE_OPERATION", "false");
        app_ = std::make_unique<TendrilAppDelegate>();
        app_->applicationDidFinishLaunching();
        RunLoop::main().advance(1);
    }
    // The app is destroyed first, then queued alerts are cleared and the defaults reset, so none
    // of them reach the next test.
    ~AccountSwitchTest() override {
        app_.reset();
        AlertQueue::shared().clear();
        UserDefaults::resetStandard();
    }

    // Gives the login screen only while it is the top of the navigation stack; any other top gives
    // null.
    LoginViewController* login() {
        return dynamic_cast<LoginViewController*>(app_->naviController().topViewController());
    }
    // The tab shell is looked for as the modal of any screen in the navigation stack, so a null
    // result means no signed-in shell is presented.
    TendrilViewController* tabs() {
        for (const auto& screen : app_->naviController().viewControllers())
            if (auto* shell = dynamic_cast<TendrilViewController*>(screen->modalViewController()))
                return shell;
        return nullptr;
    }
    // Enters the given name with the fixed password and logs in. It then requires a shell and
    // selects tab 5 before settings() is used.
    void signIn(const std::string& userName) {
        auto* screen = login();
        ASSERT_NE(screen, nullptr);
        screen->tfUserName().setText(userName);
        screen->tfPassword().setText("tendril123");
        screen->login();
        RunLoop::main().advance(1);
        ASSERT_NE(tabs(), nullptr) << userName;
        tabs()->selectTab(5);
        RunLoop::main().advance(1);
    }
    // Gives the root of the more navigation controller. The reference cast throws std::bad_cast if
    // that root is not an InformationViewController.
    InformationViewController& settings() {
        return dynamic_cast<InformationViewController&>(
            *tabs()->moreNaviController().viewControllers().front());
    }
    ViewController* shownInSettings() { return tabs()->moreNaviController().topViewController(); }
    // Pops without animation and gives the loop one second, so the next row opens from the
    // settings root.
    void back() {
        tabs()->moreNaviController().popToRootViewController(false);
        RunLoop::main().advance(1);
    }
    // The nickname the baby editor shows once its profile has come in.
    std::string babyNickname() {
        // Row 1 of section 0 opens the editor. The helper waits up to ten seconds for babyid to be
        // filled, then half a second more before reading the nickname field.
        settings().openRow(0, 1);
        RunLoop::main().advance(1);
        auto* editor = dynamic_cast<editViewController*>(shownInSettings());
        EXPECT_NE(editor, nullptr);
        if (!editor) return "";
        RunLoop::main().runUntil([&] { return !editor->babyid().empty(); }, RunLoopMode::Default, 10);
        RunLoop::main().advance(0.5);
        std::string nickname = editor->textNickname().text();
        back();
        return nickname;
    }
    // Row 2 of section 0 opens the family list. A screen of another type yields an empty list, but
    // the helper still pops back.
    std::vector<std::string> familyShown() {
        settings().openRow(0, 2);
        RunLoop::main().advance(1);
        std::vector<std::string> names;
        if (auto* family = dynamic_cast<ManageUserViewController*>(shownInSettings()))
            for (const auto& user : family->arrUsers()) names.push_back(user["username"].textOr(""));
        back();
        return names;
    }

    testing::LocalService service_;
    testing::TempFolder home_;
    BundleScope bundle_;
    VirtualClockScope clock_;
    std::unique_ptr<TendrilAppDelegate> app_;
};

// The first parent's userid is kept for the final check that their login info is gone from the
// database.
TEST_F(AccountSwitchTest, AnotherParentSeesOnlyTheirOwnAccountAfterASignOut) {
    signIn("xiaomei_mama");
    std::string firstUserid = LoginState().userid().value_or("");
    EXPECT_EQ(babyNickname(), "小美");
    EXPECT_EQ(familyShown(), (std::vector<std::string>{"xiaomei_mama", "xiaomei_baba"}));
    // A mobile and status 2 are stored for the first account, and an image cache folder is made,
    // so this state exists when the sign-out happens.
    LoginState state;
    state.setMobile("13812345678");
    state.setStatus(2);
    state.synchronize();
    ASSERT_TRUE(std::filesystem::create_directories(common::imageCacheDirectory()) ||
                std::filesystem::exists(common::imageCacheDirectory()));

    // A weak_ptr lets the test tell whether the sign-out destroyed the shell rather than only
    // dismissing it.
    std::weak_ptr<ViewController> firstShell = tabs()->shared_from_this();
    settings().askToLogOut();
    RunLoop::main().advance(0.5);
    ASSERT_NE(AlertQueue::shared().visible(), nullptr);
    AlertQueue::shared().visible()->pressButton(0); // "是"
    RunLoop::main().advance(1);

    // Back at a sign-in that waits, with nothing of the shell left behind.
    ASSERT_EQ(app_->naviController().viewControllers().size(), 1u);
    ASSERT_NE(login(), nullptr);
    // The login screen left behind is in changeUser mode, with both text fields empty and only one
    // subview in the window.
    EXPECT_EQ(login()->loginFlg(), "changeUser");
    EXPECT_EQ(login()->tfUserName().text(), "");
    EXPECT_EQ(login()->tfPassword().text(), "");
    EXPECT_EQ(tabs(), nullptr);
    EXPECT_TRUE(firstShell.expired()) << "the signed-out shell is gone, not hidden";
    EXPECT_EQ(app_->window().subviews().size(), 1u);
    EXPECT_FALSE(LoginState().hasSession());

    signIn("doudou_mama");
    EXPECT_EQ(babyNickname(), "豆豆");
    EXPECT_EQ(familyShown(), (std::vector<std::string>{"doudou_mama"}));
    settings().openRow(0, 2);
    RunLoop::main().advance(1);
    dynamic_cast<ManageUserViewController&>(*shownInSettings()).openOwnAccount();
    RunLoop::main().advance(1);
    auto* own = dynamic_cast<EditUserViewController*>(shownInSettings());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->lblUsername().text(), "doudou_mama");
    // An empty mobile and the unbound status text show that the mobile and status stored for the
    // first parent did not carry over to the second.
    EXPECT_EQ(own->lblMobile().text(), "");
    EXPECT_EQ(own->lblStatus().text(), "未绑定");
    EXPECT_EQ(own->lblEmail().text(), "doudou@example.com");
    back();

    LoginState second;
    EXPECT_EQ(second.username(), "doudou_mama");
    EXPECT_EQ(second.mobile(), "");
    // No login info remains for the first userid, while the second parent's is stored.
    EXPECT_EQ(Database(app_->storeStack()).selectLoginInfo(firstUserid), std::nullopt);
    EXPECT_NE(Database(app_->storeStack()).selectLoginInfo(second.userid()), std::nullopt);
}

} // namespace
} // namespace tendril
