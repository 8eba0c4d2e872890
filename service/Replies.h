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

// What a handler answers: a JSON value, or JSON text it wrote itself (JsonText) where
// building the value would cost more than the call's own work.
class Reply {
public:
    Reply(JsonValue value) : value_(std::move(value)) {}
    static Reply written(std::string json);
    // The body to send.
    std::string text() const;

private:
    Reply() = default;
    JsonValue value_;
    std::string written_;
    bool isWritten_ = false;
};

JsonValue text(std::string_view value);
JsonValue number(std::int64_t value);

} // namespace tendril::service
