#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// The checks the sign-in and registration screens make before anything is sent. Each
// answers the alert text of the first rule that fails, or none when the input may be sent.

// Sign-in: the user name as typed is trimmed of white space and line breaks at both ends;
// the password is taken as typed.
std::optional<std::string> checkLogin(std::string_view trimmedUserName, std::string_view password);

// Registration: nothing is trimmed; lengths are GB 18030 bytes, so a Chinese character
// counts 2.
std::optional<std::string> checkRegistration(std::string_view userName, std::string_view password,
                                             std::string_view confirmation, std::string_view email);

// Whole-string match of "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}".
bool validateEmail(std::string_view email);

} // namespace tendril
