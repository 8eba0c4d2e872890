/*
 * Runs the client-side checks for sign-in and registration, each answering the alert text of the
 * first rule that fails. Registration goes in order: empty user name, user name bounds, empty
 * password, password length, confirmation, then e-mail.
 */
#include "account/AccountRules.h"

#include "net/CommonText.h"

#include <regex>

namespace tendril {

std::optional<std::string> checkLogin(std::string_view trimmedUserName, std::string_view password) {
    if (trimmedUserName.empty()) return "用户名不能为空，请输入";
    if (password.empty()) return "密码不能为空，请输入";
    return std::nullopt;
}

bool validateEmail(std::string_view email) {
    // The regex is compiled once; regex_match succeeds only when the whole text matches.
    static const std::regex pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return std::regex_match(email.begin(), email.end(), pattern);
}

std::optional<std::string> checkRegistration(std::string_view userName, std::string_view password,
                                             std::string_view confirmation, std::string_view email) {
    if (common::isEmptyString(userName)) return "用户名不能为空";
    // The value common::convertToInt answers is checked against 6 and 16, so 5 gets the too-short
    // alert and 17 the too-long one.
    int userNameLength = common::convertToInt(userName);
    if (userNameLength < 6) return "用户名太短（6－16个字符以内）";
    if (userNameLength > 16) return "用户名太长（6－16个字符以内）";
    if (common::isEmptyString(password)) return "密码不能为空";
    if (common::convertToInt(password) < 6) return "密码太短（6个字符以上）";
    // Compared byte for byte, with nothing trimmed.
    if (password != confirmation) return "两次密码不一致，请重新输入";
    if (!validateEmail(email)) return "电子邮箱格式不正确";
    return std::nullopt;
}

} // namespace tendril
