#include "account/AccountRules.h"

#include "net/CommonText.h"

#include <regex>

namespace tendril {

namespace {

// Length in bytes of the UTF-8 white-space character at the start of `text`, or 0.
std::size_t leadingSpaceLength(std::string_view text) {
    static constexpr std::string_view spaces[] = {" ",
                                                  "\t",
                                                  "\n",
                                                  "\r",
                                                  "\v",
                                                  "\f",
                                                  "\xC2\x85",
                                                  "\xC2\xA0",
                                                  "\xE1\x9A\x80",
                                                  "\xE2\x80\x80",
                                                  "\xE2\x80\x81",
                                                  "\xE2\x80\x82",
                                                  "\xE2\x80\x83",
                                                  "\xE2\x80\x84",
                                                  "\xE2\x80\x85",
                                                  "\xE2\x80\x86",
                                                  "\xE2\x80\x87",
                                                  "\xE2\x80\x88",
                                                  "\xE2\x80\x89",
                                                  "\xE2\x80\x8A",
                                                  "\xE2\x80\xA8",
                                                  "\xE2\x80\xA9",
                                                  "\xE2\x80\xAF",
                                                  "\xE2\x81\x9F",
                                                  "\xE3\x80\x80"};
    for (auto space : spaces)
        if (text.starts_with(space)) return space.size();
    return 0;
}

std::size_t trailingSpaceLength(std::string_view text) {
    for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
        auto tail = text.substr(text.size() - length);
        if (leadingSpaceLength(tail) == length) return length;
    }
    return 0;
}

} // namespace

std::string trimWhitespaceAndNewlines(std::string_view text) {
    while (std::size_t length = leadingSpaceLength(text)) text.remove_prefix(length);
    while (std::size_t length = trailingSpaceLength(text)) text.remove_suffix(length);
    return std::string(text);
}

std::optional<std::string> checkLogin(std::string_view trimmedUserName, std::string_view password) {
    if (trimmedUserName.empty()) return "用户名不能为空，请输入";
    if (password.empty()) return "密码不能为空，请输入";
    return std::nullopt;
}

bool validateEmail(std::string_view email) {
    static const std::regex pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return std::regex_match(email.begin(), email.end(), pattern);
}

std::optional<std::string> checkRegistration(std::string_view userName, std::string_view password,
                                             std::string_view confirmation, std::string_view email) {
    if (common::isEmptyString(userName)) return "用户名不能为空";
    int userNameLength = common::convertToInt(userName);
    if (userNameLength < 6) return "用户名太短（6－16个字符以内）";
    if (userNameLength > 16) return "用户名太长（6－16个字符以内）";
    if (common::isEmptyString(password)) return "密码不能为空";
    if (common::convertToInt(password) < 6) return "密码太短（6个字符以上）";
    if (password != confirmation) return "两次密码不一致，请重新输入";
    if (!validateEmail(email)) return "电子邮箱格式不正确";
    return std::nullopt;
}

} // namespace tendril
