/*
 * Text helpers that work on UTF-8 code points. trimmed and isEmptyString decode a string with
 * nextCharacter and classify each character as blank or as a line break. Invalid UTF-8 is left
 * untouched: it is returned untrimmed and counted as not empty. convertToInt measures length in
 * GB18030 bytes.
 */
#include "net/CommonText.h"

#include "platform/foundation/Encoding.h"
#include "platform/foundation/Uuid.h"

#include <limits>

namespace tendril::common {
namespace {

// Horizontal spaces only: tab, space, no-break space and the Unicode spaces listed, with U+2000 to
// U+200A among them. Line breaks are tested separately.
bool isBlank(char32_t c) {
    switch (c) {
    case U'\t':
    case U' ':
    case U'\u00A0':
    case U'\u1680':
    case U'\u202F':
    case U'\u205F':
    case U'\u3000': return true;
    default: return c >= U'\u2000' && c <= U'\u200A';
    }
}

// Reads the character at `at` of valid UTF-8 text and moves past it.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    // A lead byte from 0xF0 starts a 4-byte sequence, from 0xE0 a 3-byte one, and otherwise a
    // 2-byte one. For example, lead 0xE4 takes 2 continuation bytes and keeps lead & 0x0F.
    std::size_t continuation = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = lead & (0x3F >> continuation);
    for (std::size_t k = 0; k < continuation; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return code;
}

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' || c == U'\u2028' ||
           c == U'\u2029';
}

} // namespace

std::string trimmed(std::string_view text, TrimSet set) {
    if (!platform::isValidUtf8(text)) return std::string(text);
    std::size_t first = text.size();
    std::size_t end = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t start = at;
        char32_t c = nextCharacter(text, at);
        bool trimmable = isBlank(c) || (set == TrimSet::WhitespaceAndNewlines && isLineBreak(c));
        if (trimmable) continue;
        // first records where the first kept character starts, and end is one past the last kept
        // character. So "  ab \n" with WhitespaceAndNewlines gives "ab".
        if (first == text.size()) first = start;
        end = at;
    }
    // When every character is trimmable, first stays at size and end stays at 0, so the result is
    // empty.
    return first < end ? std::string(text.substr(first, end - first)) : std::string();
}

bool isEmptyString(std::optional<std::string_view> text) {
    if (!text) return true;
    // Undecodable bytes are content, never blank.
    if (!platform::isValidUtf8(*text)) return false;
    std::size_t at = 0;
    while (at < text->size())
        if (!isBlank(nextCharacter(*text, at))) return false;
    return true;
}

bool isEmptyString(const JsonValue& value) {
    if (value.isNone() || value.isNull()) return true;
    if (value.isString()) return isEmptyString(value.textView());
    return false;
}

int convertToInt(std::string_view text) {
    auto encoded = platform::encodeText(text, platform::TextEncoding::GB18030);
    // If the text cannot be encoded in GB18030, the UTF-8 byte count is used instead. The result
    // is capped at INT_MAX.
    std::size_t length = encoded ? encoded->size() : text.size();
    return length > static_cast<std::size_t>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(length);
}

std::string createUUID() { return platform::makeUuid(); }

} // namespace tendril::common
