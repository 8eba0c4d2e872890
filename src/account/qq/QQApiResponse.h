#pragma once

#include "net/JsonValue.h"

#include <string>

namespace tendril {

// What a QQ API call hands to its callback.
struct QQApiResponse {
    int retCode = 1; // 0 success, 1 failure
    int seq = 0;     // the call's sequence number
    std::string errorMsg;
    JsonValue jsonResponse;
    // The reply as text (UTF-8, or GB 18030 when it is not UTF-8).
    std::string message;
};

} // namespace tendril
