#pragma once

#include "Connection.h"

#include <optional>
#include <string>
#include <string_view>

namespace tendril::service {

// The emulated QQ platform's access tokens. The service's own QQ sign-in endpoints accept
// an open id only together with a live token issued for it, as a real deployment would
// check the token with the platform.
struct QqIdentity {
    std::string openid;
    std::string nickname;
    std::string figureurl;
};

std::string issueQqToken(Connection& db, const QqIdentity& identity, double lifetimeSeconds);
std::optional<QqIdentity> qqIdentityForToken(Connection& db, std::string_view token);

} // namespace tendril::service
