/*
 * Turns a failed QQ request into a readable message.
 */
#include "account/qq/QQError.h"

namespace tendril {

std::string QQError::description() const {
    // The first non-empty string among the three keys wins. Otherwise domain qqErrDomain and code
    // 10000 give '... (qqErrDomain error 10000.)'.
    for (const char* key : {"error_msg", "msg", "error_description"}) {
        const JsonValue& words = userInfo[key];
        if (words.isString() && !words.textView().empty()) return words.text().value_or("");
    }
    return "The operation couldn’t be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

} // namespace tendril
