#pragma once

#include <string>

namespace tendril {

// The login screen. `loginFlg` "changeUser" makes it wait for the user instead of signing
// in again with the stored account (after an expired login or a sign-out).
struct LoginRoute {
    std::string loginFlg;
};

} // namespace tendril
