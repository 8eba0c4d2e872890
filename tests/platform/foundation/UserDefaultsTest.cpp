/*
 * Tests for UserDefaults, a string store kept in one file and written by synchronize, with the
 * password key kept in a separate Keychain file. Each test reopens the store over the same
 * temporary folder to check what reached disk. They cover empty strings versus absent keys,
 * escaped control characters, whole-file replacement, and a damaged file moved aside with
 * loadProblem set. They also check the keychain's owner-only permissions.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tendril::platform;
using tendril::testing::TempFolder;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    std::unique_ptr<UserDefaults> open() {
        // Each call builds a new store and keychain over the same files, so a second open shows
        // only what was written to disk.
        return std::make_unique<UserDefaults>(folder / "defaults",
                                              std::make_shared<Keychain>(folder / "Keychain"));
    }
    TempFolder folder;
};

TEST_F(UserDefaultsTest, NoneIsDistinctFromEmptyAndSurvivesReopening) {
    {
        auto defaults = open();
        EXPECT_EQ(defaults->stringForKey("sid"), std::nullopt);
        // An empty string is a stored value, unlike a key that was never set.
        defaults->setString("sid", "");
        defaults->setString("userid", "42");
        // Newline, tab and backslash must be escaped in the file to survive reopening.
        defaults->setString("multi", "line one\nline\ttwo \\ end");
        defaults->setString("gone", "x");
        // A removed key must still read as absent after reopening.
        defaults->removeObjectForKey("gone");
        ASSERT_TRUE(defaults->synchronize());
    }
    auto reopened = open();
    EXPECT_EQ(reopened->stringForKey("sid"), std::optional<std::string>(""));
    EXPECT_EQ(reopened->stringForKey("userid"), std::optional<std::string>("42"));
    EXPECT_EQ(reopened->stringForKey("multi"), std::optional<std::string>("line one\nline\ttwo \\ end"));
    EXPECT_EQ(reopened->stringForKey("gone"), std::nullopt);
    EXPECT_FALSE(reopened->loadProblem());
}

TEST_F(UserDefaultsTest, SynchronizeReplacesTheFileWholeAndLeavesNoTemporaries) {
    auto defaults = open();
    defaults->setString("first_flg", "false");
    ASSERT_TRUE(defaults->synchronize());
    defaults->setString("username", "mama");
    ASSERT_TRUE(defaults->synchronize());
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1) << "only the defaults file itself (the keychain was never written)";
    auto text = files::readFile(folder / "defaults");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("username\tmama\n"), std::string::npos);
}

TEST_F(UserDefaultsTest, DamagedFileIsSetAsideAndReportedInsteadOfCrashing) {
    // The \q escape is one the reader does not accept, so the whole file is treated as damaged.
    ASSERT_TRUE(files::writeAtomically(folder / "defaults", "# tendril key-value file 1\nsid\tab\\qc\n"));
    auto defaults = open();
    ASSERT_TRUE(defaults->loadProblem());
    EXPECT_EQ(defaults->stringForKey("sid"), std::nullopt);
    EXPECT_TRUE(files::exists(folder / "defaults.damaged"));
    defaults->setString("sid", "fresh");
    EXPECT_TRUE(defaults->synchronize());
    EXPECT_FALSE(open()->loadProblem());
}

TEST_F(UserDefaultsTest, PasswordLivesOnlyInTheOwnerOnlyKeychain) {
    auto defaults = open();
    defaults->setString("password", "s3cret!");
    defaults->setString("username", "papa");
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(defaults->stringForKey("password"), std::optional<std::string>("s3cret!"));

    auto plain = files::readFile(folder / "defaults");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->find("s3cret!"), std::string::npos);

    struct stat info {};
    ASSERT_EQ(::stat((folder / "Keychain").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // Setting no value removes the password, and reopening sees the removal without a synchronize
    // call.
    defaults->setString("password", std::nullopt);
    EXPECT_EQ(open()->stringForKey("password"), std::nullopt);
}

} // namespace
