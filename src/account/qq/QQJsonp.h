#pragma once

#include "net/JsonValue.h"

#include <string_view>

namespace tendril::qq {

// The open-id answer of "oauth2.0/me": JSON, or JSON wrapped as
// "callback( {...} );\n". A text that starts with "callback" loses its first 10 and last 3
// characters before it is decoded. None for anything that is no JSON object or array
// afterwards (too short to cut included).
JsonValue decodeJsonp(std::string_view text);

} // namespace tendril::qq
