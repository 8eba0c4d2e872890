#pragma once

#include "net/JsonValue.h"

#include <string>
#include <string_view>

namespace tendril::service {

// Result codes of the reply envelope.
inline constexpr int successCode = 1;
inline constexpr int failureCode = 0;
inline constexpr int loginExpiredCode = 160432131;
inline constexpr int unknownApplicationCode = 100001;
inline constexpr int noFeedbackCode = 2002002;
// loginbyqq: the QQ identity is not bound to an account yet; the client opens the screen
// that registers a new account for it or binds an existing one.
inline constexpr int qqNotBoundCode = 2003001;

// {"code": 1, "message": ""}: handlers add their own keys to it.
JsonValue success();
// {"code": code, "message": message}.
JsonValue failure(std::string_view message, int code = failureCode);

// The reply body; compact JSON in UTF-8.
std::string replyText(const JsonValue& reply);

JsonValue text(std::string_view value);
JsonValue number(std::int64_t value);

} // namespace tendril::service
