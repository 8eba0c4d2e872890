#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tendril {

namespace detail {
struct JsonPayload;
}

// One decoded JSON value: what a service reply turns into and what the writer turns back
// into text. A JsonValue is immutable once shared: copies share the payload (one atomic
// count), so values are cheap to pass around, store in records and hand between threads.
// `set` and `append` copy the payload first when anybody else still holds it.
//
// Reading never fails: `reply["code"]` on a missing key (or on anything but an object)
// yields the None value, and the readers of None give 0, "" or nothing. None is "no value
// at all" and differs from Null, the JSON null.
//
// Numbers keep the exact text they were written with ("1.50" stays "1.50"); the integer
// and real readers interpret it when asked. Booleans are their own kind but read as 1/0.
class JsonValue {
public:
    enum class Kind : std::uint8_t { None, Null, Bool, Number, String, Array, Object };
    using Entry = std::pair<std::string, JsonValue>;

    JsonValue() noexcept = default;
    JsonValue(const JsonValue& other) noexcept;
    JsonValue(JsonValue&& other) noexcept { takeFrom(other); }
    JsonValue& operator=(const JsonValue& other) noexcept;
    JsonValue& operator=(JsonValue&& other) noexcept {
        if (this != &other) {
            if (payload_) release();
            takeFrom(other);
        }
        return *this;
    }
    // Moves and the destruction of scalars stay inline: the parser moves every value it
    // reads at least twice.
    ~JsonValue() {
        if (payload_) release();
    }

    static JsonValue null();
    static JsonValue boolean(bool value);
    // `text` must be a JSON number ("-12", "3.25e-1"); anything else gives None.
    static JsonValue number(std::string_view text);
    static JsonValue number(long long value);
    static JsonValue number(int value) { return number(static_cast<long long>(value)); }
    static JsonValue string(std::string_view text);
    static JsonValue array(std::initializer_list<JsonValue> items = {});
    // A repeated key keeps its last value, in the place of its first appearance.
    static JsonValue object(std::initializer_list<Entry> entries = {});

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }
    // A short name of the kind ("none", "null", "boolean", "number", "string", "array",
    // "object") for messages and logs.
    std::string_view kindName() const;

    // Object member, None when the key is missing or this is not an object.
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // Array element, None when out of range (or negative) or this is not an array. Any
    // integer type is taken as it is, so `value[i]` never needs a cast.
    template <std::integral Index> const JsonValue& operator[](Index index) const {
        if constexpr (std::is_signed_v<Index>) {
            if (index < 0) return element(items().size());
        }
        return element(static_cast<std::size_t>(index));
    }
    bool contains(std::string_view key) const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    std::span<const JsonValue> items() const;
    std::span<const Entry> entries() const;

    // A string as itself, a number as its decimal text; none for any other kind.
    std::optional<std::string> text() const;
    std::string textOr(std::string fallback) const;
    // The raw text of a string or number without copying; empty for other kinds.
    std::string_view textView() const;
    bool boolValue() const { return kind_ == Kind::Bool && small_[0] != 0; }
    // Number: its integer part (saturated at the range of long long). String: its leading
    // integer, as a service sends "code" "1" (leading blanks skipped, 0 if none). Bool: 1/0.
    // Anything else: 0.
    long long intValue() const;
    // Number or string read as a real number (0 when there is none); bool 1/0; else 0.
    double doubleValue() const;

    // Builders. `set` on None turns the value into an object, `append` into an array; on
    // any other kind than the matching container they change nothing.
    JsonValue& set(std::string_view key, JsonValue value);
    JsonValue& append(JsonValue value);
    // Room for `count` elements or members of a container being built.
    void reserve(std::size_t count);

    // Structural equality; numbers compare by their text.
    friend bool operator==(const JsonValue& left, const JsonValue& right);

private:
    static constexpr std::size_t smallCapacity = 22;

    static JsonValue makeText(Kind kind, std::string_view text);
    const JsonValue& element(std::size_t index) const;
    void release() noexcept;
    void takeFrom(JsonValue& other) noexcept {
        kind_ = other.kind_;
        smallLength_ = other.smallLength_;
        std::memcpy(small_, other.small_, smallCapacity);
        payload_ = other.payload_;
        other.payload_ = nullptr;
        other.kind_ = Kind::None;
    }
    void makeUnique();
    detail::JsonPayload* ensureContainer(Kind kind);

    Kind kind_ = Kind::None;
    // Length of a short text held in `small_`; unused for other kinds.
    std::uint8_t smallLength_ = 0;
    // A short string or number text, or the flag of a boolean.
    char small_[smallCapacity] = {};
    // Long text, array or object; shared between copies.
    detail::JsonPayload* payload_ = nullptr;

    friend class JsonParser;
    friend struct detail::JsonPayload;
};

// Reads a JSON number's text: true when `text` follows the JSON number grammar exactly.
bool isJsonNumberText(std::string_view text);

} // namespace tendril
