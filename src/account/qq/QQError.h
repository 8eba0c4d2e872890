#pragma once

#include "net/JsonValue.h"

#include <string>

namespace tendril {

// A failed QQ request. Refusals of the QQ platform are in the domain "qqErrDomain" (code
// 10000, or the platform's "error_code"), carrying the answer as `userInfo`; a request that
// got no answer at all is in "NSURLErrorDomain".
struct QQError {
    static constexpr const char* qqDomain = "qqErrDomain";
    static constexpr const char* transportDomain = "NSURLErrorDomain";

    std::string domain;
    long long code = 0;
    JsonValue userInfo;

    // The platform's own words when the answer carries them ("error_msg", "msg" or
    // "error_description"), else a generic sentence with domain and code. Never the
    // request's address, which holds the access token.
    std::string description() const;
};

} // namespace tendril
