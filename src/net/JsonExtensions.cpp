/*
 * Each call builds a fresh JsonWriter or JsonParser, so calls share no state and run with the
 * component's default settings; on failure the component's trace is logged under the operation's
 * name and the empty result is passed on.
 */
#include "net/JsonExtensions.h"

#include "net/JsonParser.h"
#include "platform/foundation/Log.h"

namespace tendril {
namespace {

void logFailure(std::string_view operation, const JsonBase& component) {
    platform::logError(operation, " failed. Error trace is: ", describeErrorTrace(component.errorTrace()));
}

} // namespace

std::optional<std::string> JSONRepresentation(const JsonValue& value) {
    JsonWriter writer;
    auto text = writer.stringWithObject(value);
    if (!text) logFailure("-JSONRepresentation", writer);
    return text;
}

std::optional<std::string> JSONFragment(const JsonValue& value) {
    JsonWriter writer;
    auto text = writer.stringWithFragment(value);
    if (!text) logFailure("-JSONFragment", writer);
    return text;
}

JsonValue JSONValue(std::string_view text) {
    JsonParser parser;
    JsonValue value = parser.objectWithString(text);
    // None is the failure signal here: the parser returns a None value on every path that records
    // an error.
    if (value.isNone()) logFailure("-JSONValue", parser);
    return value;
}

JsonValue JSONFragmentValue(std::string_view text) {
    JsonParser parser;
    JsonValue value = parser.fragmentWithString(text);
    if (value.isNone()) logFailure("-JSONFragmentValue", parser);
    return value;
}

} // namespace tendril
