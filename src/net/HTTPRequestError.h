#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

inline constexpr std::string_view HTTPRequestErrorDomain = "HTTPRequestErrorDomain";

// The engine's error codes (10 is not used).
enum HTTPRequestErrorType : int {
    ConnectionFailureErrorType = 1,
    RequestTimedOutErrorType = 2,
    AuthenticationErrorType = 3,
    RequestCancelledErrorType = 4,
    UnableToCreateRequestErrorType = 5,
    InternalErrorWhileBuildingRequestType = 6,
    InternalErrorWhileApplyingCredentialsType = 7,
    FileManagementError = 8,
    TooMuchRedirectionErrorType = 9,
    CompressionError = 11,
};

struct HTTPRequestError {
    std::string domain{HTTPRequestErrorDomain};
    int code = 0;
    std::string localizedDescription;
    // The platform's own description, for connection failures.
    std::optional<std::string> underlyingError;
};

} // namespace tendril
