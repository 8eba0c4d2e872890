/*
 * Checks that LoginState and UserFlags keep their values in a UserDefaults store and its keychain,
 * both held in a temporary folder. Most tests write the values in an inner scope, drop the store,
 * then reopen the same files. This shows what really reached disk. The tests cover plain sign-out,
 * which keeps the profile, and forgetting the whole account. They also check how the stored
 * binding status is read as an integer, and that flags count as set whenever their key exists.
 */
#include "net/LoginState.h"
#include "platform/foundation/Keychain.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace tendril {
namespace {

using testing::TempFolder;

class LoginStateTest : public ::testing::Test {
protected:
    // Each call builds a separate store over the same files, so a second open sees only what the
    // first one persisted.
    std::unique_ptr<platform::UserDefaults> open() {
        return std::make_unique<platform::UserDefaults>(
            folder_ / "defaults", std::make_shared<platform::Keychain>(folder_ / "Keychain"));
    }
    TempFolder folder_;
};

TEST_F(LoginStateTest, SignOutForgetsSessionAndCredentialsButKeepsTheRest) {
    {
        auto defaults = open();
        LoginState login(*defaults);
        login.setSid("s-1");
        login.setUserid("42");
        login.setUsername("xiaomei_mama");
        login.setPassword("tendril123");
        login.setBabyid("7");
        login.setEmail("m@example.com");
        login.setPhoto("http://x/p.jpg");
        login.setMobile("13800000000");
        login.setStatus(2);
        ASSERT_TRUE(login.synchronize());
        EXPECT_TRUE(login.hasSession());
        // No synchronize call follows, so signOut has to write the store itself.
        login.signOut();
    }
    // What sign-out wrote must be on disk, not only in memory.
    auto defaults = open();
    LoginState login(*defaults);
    // Only the session (sid, userid) and the credentials (username, password) are cleared. Baby,
    // email, photo, mobile and status survive.
    EXPECT_EQ(login.sid(), std::nullopt);
    EXPECT_EQ(login.userid(), std::nullopt);
    EXPECT_EQ(login.username(), std::nullopt);
    EXPECT_EQ(login.password(), std::nullopt);
    EXPECT_FALSE(login.hasSession());
    EXPECT_EQ(login.babyid(), "7");
    EXPECT_EQ(login.email(), "m@example.com");
    EXPECT_EQ(login.photo(), "http://x/p.jpg");
    EXPECT_EQ(login.mobile(), "13800000000");
    EXPECT_EQ(login.status(), 2);
}

TEST_F(LoginStateTest, ChangingAccountForgetsEveryAccountValueOnDiskAndInTheKeychain) {
    {
        auto defaults = open();
        LoginState login(*defaults);
        login.setSid("s-1");
        login.setUserid("42");
        login.setUsername("xiaomei_mama");
        login.setPassword("tendril123");
        login.setBabyid("7");
        login.setEmail("m@example.com");
        login.setPhoto("http://x/p.jpg");
        login.setFirstLogin("false");
        login.setAlbumEncryption("true");
        login.setMobile("13800000000");
        login.setStatus(2);
        ASSERT_TRUE(login.synchronize());
        // As with signOut, nothing is synchronized afterwards. Every value checked below must be
        // gone after reopening.
        login.signOutAndForgetAccount();
    }
    auto defaults = open();
    LoginState login(*defaults);
    for (const auto& value :
         {login.sid(), login.userid(), login.username(), login.password(), login.babyid(), login.email(),
          login.photo(), login.firstLogin(), login.albumEncryption(), login.mobile()})
        EXPECT_EQ(value, std::nullopt);
    // A status with no stored value reads as 0.
    EXPECT_EQ(login.status(), 0);
    // A fresh Keychain on the same file must hold no "password" secret.
    EXPECT_EQ(platform::Keychain(folder_ / "Keychain").secret("password"), std::nullopt);
}

TEST_F(LoginStateTest, BindingStatusReadsAsAnInteger) {
    auto defaults = open();
    LoginState login(*defaults);
    // The status reads as the leading integer of the text. "2x" gives 2 and "-1" gives -1, while
    // none, "" and "abc" give 0.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {std::nullopt, 0}, {"", 0}, {"1", 1}, {"2", 2}, {"2x", 2}, {"abc", 0}, {"-1", -1},
    };
    for (const auto& [text, expected] : cases) {
        defaults->setString("status", text);
        EXPECT_EQ(login.status(), expected) << text.value_or("(none)");
    }
}

TEST_F(LoginStateTest, ABlankHalfOfTheSessionIsNoSession) {
    auto defaults = open();
    LoginState login(*defaults);
    login.setSid("s-1");
    // An empty userid counts as missing, so a session needs a non-blank sid and userid.
    login.setUserid("");
    EXPECT_FALSE(login.hasSession());
    login.setUserid("42");
    EXPECT_TRUE(login.hasSession());
}

TEST_F(LoginStateTest, FlagsAreSetByPresenceAndSurviveReopening) {
    {
        auto defaults = open();
        UserFlags flags(*defaults);
        EXPECT_FALSE(flags.firstLaunchGuideShown());
        flags.setFirstLaunchGuideShown();
        EXPECT_TRUE(flags.firstLaunchGuideShown());
        EXPECT_FALSE(flags.blessGuideShown());
        // Any value counts: the flag is only tested for presence.
        defaults->setString("guide_photo", "true");
        defaults->synchronize();
    }
    auto defaults = open();
    UserFlags flags(*defaults);
    EXPECT_TRUE(flags.firstLaunchGuideShown());
    EXPECT_TRUE(flags.photoGuideShown());
    EXPECT_FALSE(flags.blessGuideShown());
}

} // namespace
} // namespace tendril
