#pragma once

#include <string>

namespace tendril::platform {

// A version 4 UUID from the system's random source, in its standard upper-case text form
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
std::string makeUuid();

} // namespace tendril::platform
