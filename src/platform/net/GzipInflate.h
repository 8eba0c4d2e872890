#pragma once

#include "platform/foundation/Bytes.h"

#include <string_view>
#include <variant>

namespace tendril::platform {

// Inflates a gzip (or zlib) body. zlib picks the header kind itself (window bits 47). A gzip
// body may hold several members one after the other; all of them are read and joined.
// Anything after the last member that is not a whole further member fails: a body is never
// cut short silently. The output buffer starts at 1.5 times the compressed length and grows
// by half the compressed length whenever it fills. Answers the bytes, or zlib's error code
// (Z_MEM_ERROR when the result would pass `maxBytes`, Z_DATA_ERROR when the stream ends
// early, is corrupt or is followed by other bytes).
std::variant<Bytes, int> inflateGzip(std::string_view compressed, std::size_t maxBytes);

} // namespace tendril::platform
