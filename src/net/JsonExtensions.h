#pragma once

#include "net/JsonValue.h"
#include "net/JsonWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// One-call conversions for code that only wants the result. Each uses a fresh parser or
// writer; on failure it writes the error trace to the application log (never to the user)
// and returns none.
std::optional<std::string> JSONRepresentation(const JsonValue& value);
std::optional<std::string> JSONFragment(const JsonValue& value);
JsonValue JSONValue(std::string_view text);
JsonValue JSONFragmentValue(std::string_view text);

template <JsonProxy T> std::optional<std::string> JSONRepresentation(const T& object) {
    return JSONRepresentation(JsonValue(object.proxyForJson()));
}
template <JsonProxy T> std::optional<std::string> JSONFragment(const T& object) {
    return JSONFragment(JsonValue(object.proxyForJson()));
}

} // namespace tendril
