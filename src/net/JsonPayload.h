#pragma once

#include "net/JsonValue.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tendril::detail {

// The shared, counted part of a JsonValue. Which derived payload a value points to follows
// from the value's kind, so the payload itself carries no type tag. Internal to the codec.
struct JsonPayload {
    std::atomic<std::uint32_t> references{1};
};

// A long string or number text, stored right after the header in the same allocation
// (texts never change once made, so one block per text is enough).
struct JsonTextPayload : JsonPayload {
    static JsonTextPayload* create(std::string_view text);
    static void destroy(JsonTextPayload* payload);
    std::string_view text() const {
        return {reinterpret_cast<const char*>(this) + sizeof(JsonTextPayload), size};
    }

    std::size_t size = 0;
};

struct JsonArrayPayload : JsonPayload {
    std::vector<JsonValue> items;
};

// Members in insertion order. Small objects are searched linearly; past a few members an
// open-addressed index of positions keeps lookups and repeated-key checks constant-time,
// so a hostile reply with many keys cannot make parsing quadratic.
struct JsonObjectPayload : JsonPayload {
    std::vector<JsonValue::Entry> entries;
    std::vector<std::uint32_t> slots; // position + 1, 0 for a free slot; empty while small
    // While small: one bit per key signature, so a key whose bit is unset is new without
    // comparing it against every member.
    std::uint64_t keyBits = 0;

    const JsonValue* find(std::string_view key) const;
    // Adds the member, or replaces the value of an existing one in its place.
    void insertOrAssign(std::string&& key, JsonValue&& value);

private:
    static constexpr std::size_t linearLimit = 24;
    std::size_t slotOf(std::string_view key) const;
    void rebuildIndex(std::size_t slotCount);
};

} // namespace tendril::detail
