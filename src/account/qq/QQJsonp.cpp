/*
 * Strips an optional JSONP wrapper and parses the rest.
 */
#include "account/qq/QQJsonp.h"

#include "net/JsonParser.h"

namespace tendril::qq {

JsonValue decodeJsonp(std::string_view text) {
    constexpr std::size_t front = 10;
    constexpr std::size_t back = 3;
    if (text.starts_with("callback")) {
        // Text under 13 characters cannot hold the wrapper and decodes to an empty value, which
        // keeps the substr length from underflowing.
        if (text.size() < front + back) return {};
        text = text.substr(front, text.size() - front - back);
    }
    JsonParser parser;
    return parser.objectWithString(text);
}

} // namespace tendril::qq
