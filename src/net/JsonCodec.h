#pragma once

#include "net/JsonBase.h"
#include "net/JsonParser.h"
#include "net/JsonWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// One parser and one writer behind a single object. The depth limit applies to both, the
// layout flags to the writer. After a failure the codec holds a copy of the failing
// component's error trace; the `error` out parameters (may be null) receive its last,
// outermost error.
class JsonCodec : public JsonBase {
public:
    void setMaxDepth(unsigned depth) override;
    bool humanReadable() const { return writer_.humanReadable(); }
    void setHumanReadable(bool on) { writer_.setHumanReadable(on); }
    bool sortKeys() const { return writer_.sortKeys(); }
    void setSortKeys(bool on) { writer_.setSortKeys(on); }
    std::size_t maxInputSize() const { return parser_.maxInputSize(); }
    void setMaxInputSize(std::size_t bytes) { parser_.setMaxInputSize(bytes); }

    JsonValue objectWithString(std::optional<std::string_view> text);
    JsonValue objectWithString(std::optional<std::string_view> text, bool allowScalar, JsonError* error);
    JsonValue objectWithString(std::optional<std::string_view> text, JsonError* error);
    JsonValue fragmentWithString(std::optional<std::string_view> text, JsonError* error);

    std::optional<std::string> stringWithObject(const JsonValue& value);
    std::optional<std::string> stringWithObject(const JsonValue& value, bool allowScalar, JsonError* error);
    std::optional<std::string> stringWithObject(const JsonValue& value, JsonError* error);
    std::optional<std::string> stringWithFragment(const JsonValue& value, JsonError* error);

private:
    void takeTrace(const JsonBase& component, JsonError* error);

    JsonParser parser_;
    JsonWriter writer_;
};

} // namespace tendril
