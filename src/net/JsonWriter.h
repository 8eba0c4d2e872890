#pragma once

#include "net/JsonBase.h"
#include "net/JsonValue.h"

#include <concepts>
#include <optional>
#include <string>
#include <vector>

namespace tendril {

// A type that can stand in for itself in JSON by answering a value to write instead.
template <typename T>
concept JsonProxy = requires(const T& object) {
    { object.proxyForJson() } -> std::convertible_to<JsonValue>;
};

// Turns a JsonValue back into JSON text. Failures return none and leave the reasons in
// `errorTrace()`. Containers are walked with an explicit stack, so a deep value cannot
// exhaust the call stack.
class JsonWriter : public JsonBase {
public:
    // Text for an object or an array; any other kind fails with "Not valid type for JSON".
    std::optional<std::string> stringWithObject(const JsonValue& value);
    // Text for any value but None.
    std::optional<std::string> stringWithFragment(const JsonValue& value);

    template <JsonProxy T> std::optional<std::string> stringWithObject(const T& object) {
        return stringWithObject(JsonValue(object.proxyForJson()));
    }
    template <JsonProxy T> std::optional<std::string> stringWithFragment(const T& object) {
        return stringWithFragment(JsonValue(object.proxyForJson()));
    }

    // Line feeds and two spaces per level, and " : " between key and value.
    bool humanReadable() const { return humanReadable_; }
    void setHumanReadable(bool on) { humanReadable_ = on; }
    // Object members in ascending byte order of their keys instead of insertion order.
    bool sortKeys() const { return sortKeys_; }
    void setSortKeys(bool on) { sortKeys_ = on; }

private:
    struct Frame {
        const JsonValue* container;
        std::size_t next;               // index of the next element or member to write
        std::vector<std::size_t> order; // member order when sorting keys
    };

    bool write(const JsonValue& value, std::string& out);
    // Writes a scalar, or opens a container by pushing its frame.
    bool writeValue(const JsonValue& value, std::string& out);
    void writeString(std::string_view text, std::string& out) const;
    void newLine(std::size_t level, std::string& out) const;

    bool humanReadable_ = false;
    bool sortKeys_ = false;
    std::size_t depth_ = 0;
    std::vector<Frame> frames_;
};

} // namespace tendril
