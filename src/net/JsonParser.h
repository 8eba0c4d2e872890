#pragma once

#include "net/JsonBase.h"
#include "net/JsonValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril {

// Turns JSON text into a JsonValue. Failures return None and leave the reasons in
// `errorTrace()`; nothing throws.
//
// The input is taken as UTF-8 bytes and walked once with a cursor. Nesting is tracked on
// an explicit stack rather than by recursion, so no input (not even with `maxDepth` 0)
// can exhaust the call stack. Inputs longer than `maxInputSize` are refused up front.
//
// One parser may be reused for many parses but not from two threads at once.
class JsonParser : public JsonBase {
public:
    static constexpr std::size_t defaultMaxInputSize = 64 * 1024 * 1024;

    // A dictionary or an array; a valid value of another kind fails with
    // "Valid fragment, but not JSON". `std::nullopt` is "no input at all".
    JsonValue objectWithString(std::optional<std::string_view> text);
    // Any JSON value.
    JsonValue fragmentWithString(std::optional<std::string_view> text);

    // 0 means no limit.
    std::size_t maxInputSize() const { return maxInputSize_; }
    void setMaxInputSize(std::size_t bytes) { maxInputSize_ = bytes; }

private:
    // An array or object being read: where its elements start on the value stack, and for
    // an object where its keys start on the key stack.
    struct Frame {
        bool object;
        std::size_t firstValue;
        std::size_t firstKey;
        std::size_t pendingKey; // the key whose value an object is reading
    };

    bool parse(JsonValue& result);
    bool scanScalar();
    bool scanLiteral(std::string_view word, JsonValue value, const char* error);
    bool scanNumber();
    // Reads a string after its opening quote; the text is a view of the input when it has
    // no escapes, else of `scratch_`.
    bool scanString(std::string_view& text);
    bool skipPlainRun();
    bool scanUnicodeEscape();
    bool scanHexQuad(unsigned& unit);
    bool enterContainer(bool object);
    void closeContainer();
    void unwind(bool failedInValue);
    void skipWhiteSpace();
    bool atEnd() const { return cursor_ == end_; }

    std::size_t maxInputSize_ = defaultMaxInputSize;
    const unsigned char* cursor_ = nullptr;
    const unsigned char* end_ = nullptr;
    std::size_t depth_ = 0;
    std::vector<Frame> frames_;
    std::vector<JsonValue> values_;
    std::vector<std::string> keys_;
    std::string scratch_;
};

} // namespace tendril
