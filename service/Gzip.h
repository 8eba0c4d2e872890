#pragma once

#include <string>
#include <string_view>

namespace tendril::service {

// The gzip form of `bytes` (RFC 1952), as the client's engine inflates it.
std::string gzip(std::string_view bytes);
// Whether an Accept-Encoding header value admits gzip (a "q=0" weight refuses it).
bool acceptsGzip(std::string_view acceptEncoding);

} // namespace tendril::service
