/*
 * Formats codec errors and whole traces as text for logs.
 */
#include "net/JsonError.h"

namespace tendril {

std::string describeError(const JsonError& error) {
    std::string text = "Error Domain=";
    text += JsonError::domain;
    text += " Code=" + std::to_string(error.code) + " \"" + error.description + "\"";
    return text;
}

std::string describeErrorTrace(const std::vector<JsonError>& trace) {
    std::string text = "(";
    for (std::size_t i = 0; i < trace.size(); ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        text += describeError(trace[i]);
    }
    // An empty trace comes out as an opening parenthesis, a newline and a closing one.
    text += "\n)";
    return text;
}

} // namespace tendril
