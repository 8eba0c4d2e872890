/*
 * Turns a map of strings into the header-plus-lines text format and back. Encoding escapes every
 * key and value so neither can hold a raw tab or line break. Decoding splits on those raw
 * characters, reverses the escapes and rejects any text the encoder could not have produced.
 */
#include "platform/foundation/KeyValueFile.h"

namespace tendril::platform {
namespace {

constexpr std::string_view header = "# tendril key-value file 1\n";

// The backslash is escaped too, so decoding is unambiguous. For example the key a<TAB>b becomes
// the four characters a, backslash, t, b, which leaves the separator as the only raw tab on the
// line.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
}

// Fails on a backslash at the very end or followed by any character other than the four the
// encoder writes.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\': out.push_back('\\'); break;
        case 't': out.push_back('\t'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        default: return false;
        }
    }
    return true;
}

} // namespace

std::string encodeKeyValueFile(const KeyValueMap& entries) {
    std::string out(header);
    for (const auto& [key, value] : entries) {
        appendEscaped(out, key);
        out.push_back('\t');
        appendEscaped(out, value);
        out.push_back('\n');
    }
    return out;
}

Result<KeyValueMap> decodeKeyValueFile(std::string_view text) {
    if (!text.starts_with(header)) return Error{"missing header"};
    text.remove_prefix(header.size());
    KeyValueMap entries;
    std::size_t lineNumber = 1;
    std::string key;
    std::string value;
    while (!text.empty()) {
        ++lineNumber;
        auto end = text.find('\n');
        // Every entry, including the last, must end in a newline; text that stops mid-line is
        // treated as damaged.
        if (end == std::string_view::npos) return Error{"line " + std::to_string(lineNumber) + " is cut off"};
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        auto tab = line.find('\t');
        // Exactly one raw tab is allowed, since tabs inside keys and values are always escaped.
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
            return Error{"line " + std::to_string(lineNumber) + " is not a key and a value"};
        if (!unescape(line.substr(0, tab), key) || !unescape(line.substr(tab + 1), value))
            return Error{"line " + std::to_string(lineNumber) + " has a bad escape"};
        // A repeated key keeps its last value. Text holding only the header decodes to an empty
        // map.
        entries.insert_or_assign(key, value);
    }
    return entries;
}

} // namespace tendril::platform
