#pragma once

#include <string>

namespace tendril {

// The login screen. `loginFlg` "changeUser" makes it wait for the user instead of signing
// in again with the stored account (after an expired login or a sign-out).
struct LoginRoute {
    std::string loginFlg;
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
