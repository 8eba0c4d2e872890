/*
 * Forwards parsing to its parser and writing to its writer, and on failure copies that component's
 * trace into its own. Every overload funnels into one of the two three-argument functions, which
 * clear the codec's trace first, so a success leaves it empty and a failure leaves exactly the
 * component's latest trace.
 */
#include "net/JsonCodec.h"

namespace tendril {

void JsonCodec::setMaxDepth(unsigned depth) {
    JsonBase::setMaxDepth(depth);
    // Each component keeps its own limit, so the new depth must reach all three objects.
    parser_.setMaxDepth(depth);
    writer_.setMaxDepth(depth);
}

void JsonCodec::takeTrace(const JsonBase& component, JsonError* error) {
    errorTrace_ = component.errorTrace();
    // The outermost error is the last one, because errors are appended innermost first.
    if (error && !errorTrace_.empty()) *error = errorTrace_.back();
}

JsonValue JsonCodec::objectWithString(std::optional<std::string_view> text) {
    return objectWithString(text, false, nullptr);
}

JsonValue JsonCodec::objectWithString(std::optional<std::string_view> text, bool allowScalar,
                                      JsonError* error) {
    clearErrorTrace();
    // allowScalar selects fragmentWithString, which also accepts a bare string, number or literal
    // as the whole document.
    JsonValue value = allowScalar ? parser_.fragmentWithString(text) : parser_.objectWithString(text);
    if (value.isNone()) takeTrace(parser_, error);
    return value;
}

JsonValue JsonCodec::objectWithString(std::optional<std::string_view> text, JsonError* error) {
    return objectWithString(text, false, error);
}

JsonValue JsonCodec::fragmentWithString(std::optional<std::string_view> text, JsonError* error) {
    return objectWithString(text, true, error);
}

std::optional<std::string> JsonCodec::stringWithObject(const JsonValue& value) {
    return stringWithObject(value, false, nullptr);
}

std::optional<std::string> JsonCodec::stringWithObject(const JsonValue& value, bool allowScalar,
                                                       JsonError* error) {
    clearErrorTrace();
    auto text = allowScalar ? writer_.stringWithFragment(value) : writer_.stringWithObject(value);
    if (!text) takeTrace(writer_, error);
    return text;
}

std::optional<std::string> JsonCodec::stringWithObject(const JsonValue& value, JsonError* error) {
    return stringWithObject(value, false, error);
}

std::optional<std::string> JsonCodec::stringWithFragment(const JsonValue& value, JsonError* error) {
    return stringWithObject(value, true, error);
}

} // namespace tendril
