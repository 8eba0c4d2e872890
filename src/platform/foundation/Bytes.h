#pragma once

#include <string>

namespace tendril::platform {

// Raw bytes (a reply body, a file's contents). Held in a std::string because every C
// library we talk to reads char buffers; the type name says no text encoding is implied.
using Bytes = std::string;

} // namespace tendril::platform
