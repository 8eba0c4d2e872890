#pragma once

#include "net/JsonValue.h"

#include <optional>
#include <string_view>

namespace tendril {

// Turns a service reply into a value. Failures (no bytes, blank or undecodable text,
// invalid JSON, a scalar instead of an object or array) all give None; the reason goes to
// the application log, never to the user.
class JSONUtil {
public:
    // Tries UTF-8, UTF-16, Shift-JIS, EUC-JP, ISO-2022-JP and ASCII in this order and takes
    // the first text that decodes to a JSON object or array. An encoding whose decoding
    // "succeeds" but does not read as JSON is passed over: almost any even-length byte
    // string decodes as UTF-16, so stopping there would lose every Shift-JIS reply.
    static JsonValue analyData(std::string_view bytes);
    // None for a text that is empty in the sense of common::isEmptyString.
    static JsonValue analyString(std::optional<std::string_view> text);
};

} // namespace tendril
