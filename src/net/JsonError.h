#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tendril {

// The error codes of the codec. The descriptions that go with them are fixed texts that
// callers and logs may rely on.
namespace JsonErrorCode {
constexpr int unsupported = 1;
constexpr int badNumber = 2;
constexpr int parse = 3;
constexpr int fragment = 4;
constexpr int controlCharacter = 5;
constexpr int unicode = 6;
constexpr int depth = 7;
constexpr int escape = 8;
constexpr int trailingComma = 9;
constexpr int trailingGarbage = 10;
constexpr int endOfInput = 11;
constexpr int input = 12;
// The input is longer than the parser's configured limit.
constexpr int inputTooLarge = 13;
} // namespace JsonErrorCode

// One reason why a parse or write failed. The first error of a failure holds only its own
// description; each later one holds the error before it as `underlying`, so the chain
// (and the trace that lists it) runs from the innermost cause to the outermost context.
struct JsonError {
    static constexpr std::string_view domain = "org.kestrin.JSON.ErrorDomain";

    int code = 0;
    std::string description;
    std::shared_ptr<const JsonError> underlying;
};

// "Error Domain=org.kestrin.JSON.ErrorDomain Code=3 \"...\"", the form used in logs.
std::string describeError(const JsonError& error);
// Every error of a trace, innermost first, one per line in parentheses.
std::string describeErrorTrace(const std::vector<JsonError>& trace);

} // namespace tendril
