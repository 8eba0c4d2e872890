#pragma once

#include "net/JsonValue.h"
#include "platform/ui/ViewController.h"

#include <optional>
#include <string>

namespace tendril {

// The answer code of URL_LOGINBYQQ for a QQ identity that is bound to no account yet:
// the sign-in goes on to the completion screen instead of an alert. The service answers
// with the same number.
inline constexpr long long qqNotBoundCode = 2003001;

// The end of a QQ sign-in the service said yes to: writes the login state from `answer`
// ("sid", "username", "password", "userid", "email", "photo", "babyid", "firstLogin",
// "albumEncryption"), then pushes the baby-profile entry on a first login or presents the
// tabs, and takes `screen`'s view away. Nothing is written before this.
//
// "babyid" is written from every answer, also after registering or binding: an account
// signed in on this device before must not leave its baby behind for the new one (none
// when the answer has none). `password` replaces the answer's (empty) password when the
// user typed the account's own, so the next start signs in again by itself.
void completeQQSignIn(platform::ViewController& screen, const JsonValue& answer,
                      const std::optional<std::string>& password = std::nullopt);

} // namespace tendril
