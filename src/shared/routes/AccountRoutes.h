#pragma once

#include <string>

namespace tendril {

// The login screen. `loginFlg` "changeUser" makes it wait for the user instead of signing
// in again with the stored account (after an expired login or a sign-out).
struct LoginRoute {
    std::string loginFlg;
};

// The completion of a first QQ sign-in: register a new account for the QQ identity or bind
// it to an existing one. The access token stays in memory, as the QQ client keeps it.
struct LoginByQQRoute {
    std::string openId;
    std::string nickname;
    std::string accessToken;
    std::string avatar;
};

} // namespace tendril

namespace tendril {

// The mobile-binding screen with the binding state last known (`status` as decimal text),
// and the screen of a bound number.
struct BindMobileRoute {
    std::string telNumber;
    std::string status;
};
struct BindSuccessRoute {
    std::string mobile;
};

} // namespace tendril
