/*
 * Tests of the registration and login checks, where each case expects the alert of the first
 * failing rule, or nullopt. Registration checks the user name, then the password, then the
 * confirmation, then the email, and it measures the user name in GB18030 bytes within 6 to 16.
 */
#include "account/AccountRules.h"
#include "net/CommonText.h"

#include <gtest/gtest.h>

using namespace tendril;

namespace {

TEST(AccountRulesTest, RegistrationRulesApplyInOrderWithGb18030Lengths) {
    struct Case {
        std::string user, password, confirmation, email;
        std::optional<std::string> alert;
    };
    const std::string ok = "mama@example.com";
    // A name of only spaces, a tab and an ideographic space counts as empty. Sixteen ASCII bytes
    // or eight Chinese characters pass, and one more fails. The email rule refuses a missing dot
    // suffix, a long suffix such as ".museum" and a leading space.
    const Case cases[] = {
        {"", "secret1", "secret1", ok, "用户名不能为空"},
        {" \t　", "secret1", "secret1", ok, "用户名不能为空"},
        {"abcde", "", "", "", "用户名太短（6－16个字符以内）"},
        {"宝宝宝", "secret1", "secret1", ok, std::nullopt}, // 3 Chinese characters are 6 bytes
        {"abcdefghijklmnop", "secret1", "secret1", ok, std::nullopt},
        {"abcdefghijklmnopq", "secret1", "secret1", ok, "用户名太长（6－16个字符以内）"},
        {"宝宝宝宝宝宝宝宝", "secret1", "secret1", ok, std::nullopt},
        {"宝宝宝宝宝宝宝宝宝", "secret1", "secret1", ok, "用户名太长（6－16个字符以内）"},
        {"mama01", "", "x", ok, "密码不能为空"},
        {"mama01", "12345", "different", ok, "密码太短（6个字符以上）"},
        {"mama01", "123456", "123457", ok, "两次密码不一致，请重新输入"},
        {"mama01", "123456", "123456", "", "电子邮箱格式不正确"},
        {"mama01", "123456", "123456", "mama@example", "电子邮箱格式不正确"},
        {"mama01", "123456", "123456", "mama@example.museum", "电子邮箱格式不正确"},
        {"mama01", "123456", "123456", " mama@example.com", "电子邮箱格式不正确"},
        {"mama01", "123456", "123456", "ma.ma+1@mail.example.cn", std::nullopt},
    };
    for (const auto& [user, password, confirmation, email, alert] : cases) {
        EXPECT_EQ(checkRegistration(user, password, confirmation, email), alert) << user << " / " << password;
    }
}

TEST(AccountRulesTest, LoginNeedsATrimmedUserNameAndAnyPassword) {
    EXPECT_EQ(checkLogin(common::trimmed(" \n ", common::TrimSet::WhitespaceAndNewlines), "pw"),
              std::optional<std::string>("用户名不能为空，请输入"));
    EXPECT_EQ(checkLogin("mama", ""), std::optional<std::string>("密码不能为空，请输入"));
    // Login checks only that the password is not empty, so spaces pass. The caller trims the user
    // name, and that trim also removes the ideographic space, CR and LF.
    EXPECT_EQ(checkLogin("mama", "   "), std::nullopt) << "a password of spaces is sent";
    EXPECT_EQ(common::trimmed("\t mama papa\u3000\r\n", common::TrimSet::WhitespaceAndNewlines), "mama papa");
    EXPECT_EQ(common::trimmed("宝宝", common::TrimSet::WhitespaceAndNewlines), "宝宝");
    EXPECT_EQ(common::trimmed(" \t ", common::TrimSet::WhitespaceAndNewlines), "");
}

} // namespace
