/*
 * Builds the {"code", "message"} JSON envelope that handlers extend, and turns either a JSON value
 * or prewritten JSON text into the response body.
 */
#include "Replies.h"

#include "net/JsonWriter.h"

namespace tendril::service {

JsonValue success() {
    JsonValue reply = JsonValue::object();
    reply.set("code", JsonValue::number(successCode));
    reply.set("message", JsonValue::string(""));
    return reply;
}

JsonValue failure(std::string_view message, int code) {
    JsonValue reply = JsonValue::object();
    reply.set("code", JsonValue::number(code));
    reply.set("message", JsonValue::string(message));
    return reply;
}

JsonValue text(std::string_view value) { return JsonValue::string(value); }
JsonValue number(std::int64_t value) { return JsonValue::number(static_cast<long long>(value)); }

std::string replyText(const JsonValue& reply) {
    JsonWriter writer;
    // If the writer produces nothing, the body falls back to a failure envelope with code 0 and an
    // empty message.
    return writer.stringWithObject(reply).value_or(R"({"code":0,"message":""})");
}

Reply Reply::written(std::string json) {
    Reply reply;
    reply.written_ = std::move(json);
    reply.isWritten_ = true;
    return reply;
}

// Prewritten JSON is sent exactly as given, without parsing.
std::string Reply::text() const { return isWritten_ ? written_ : replyText(value_); }

} // namespace tendril::service
