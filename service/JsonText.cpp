/*
 * Builds compact JSON text by appending each token to one string as the caller calls the begin,
 * end, key and value methods. Before each key or value, separate() decides whether a comma is due.
 * A value right after a key takes none. Otherwise the flag in filled_ for the innermost open
 * object or array says whether it already has a member. Begin calls push that flag and end calls
 * pop it, so the calls must nest properly. String values are escaped through a byte table built at
 * compile time.
 */
#include "JsonText.h"

#include <charconv>

namespace tendril::service {

// Runs before every key and value. For {"a":1,"b":2}, key a finds the flag false and sets it,
// adding no comma. The number 1 follows a key, so it only clears afterKey_. Key b then finds the
// flag true and writes a comma. At top level filled_ is empty and nothing is written.
void JsonText::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) out_ += ',';
        filled_.back() = true;
    }
}

JsonText& JsonText::beginObject() {
    separate();
    out_ += '{';
    filled_.push_back(false);
    return *this;
}

JsonText& JsonText::endObject() {
    // A closing bracket never takes a comma, so end calls skip separate().
    out_ += '}';
    filled_.pop_back();
    return *this;
}

JsonText& JsonText::beginArray() {
    separate();
    out_ += '[';
    filled_.push_back(false);
    return *this;
}

JsonText& JsonText::endArray() {
    out_ += ']';
    filled_.pop_back();
    return *this;
}

JsonText& JsonText::key(std::string_view name) {
    // Keys are the service's own words: nothing in them needs escaping.
    separate();
    out_ += '"';
    out_ += name;
    out_ += "\":";
    afterKey_ = true;
    return *this;
}

namespace {
// Marks the bytes below 0x20, the quote and the backslash. Bytes 0x80 and above are not marked, so
// UTF-8 sequences are copied unchanged.
struct EscapeTable {
    bool needed[256] = {};
    constexpr EscapeTable() {
        for (int c = 0; c < 0x20; ++c) needed[c] = true;
        needed[static_cast<unsigned char>('"')] = true;
        needed[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr EscapeTable escapes;
} // namespace

JsonText& JsonText::string(std::string_view value) {
    separate();
    out_ += '"';
    const char* data = value.data();
    std::size_t size = value.size();
    std::size_t plain = 0;
    // Unmarked bytes are not copied one by one. `plain` marks the start of the pending run, and
    // the run is appended in one piece when a marked byte or the end is reached.
    for (std::size_t i = 0; i < size; ++i) {
        auto c = static_cast<unsigned char>(data[i]);
        if (!escapes.needed[c]) continue;
        out_.append(data + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default: {
            static const char digits[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += digits[c >> 4];
            out_ += digits[c & 15];
        }
        }
    }
    out_.append(data + plain, size - plain);
    out_ += '"';
    return *this;
}

JsonText& JsonText::number(std::int64_t value) {
    separate();
    // 24 bytes hold the longest int64, -9223372036854775808, which is 20 characters.
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
    return *this;
}

} // namespace tendril::service
