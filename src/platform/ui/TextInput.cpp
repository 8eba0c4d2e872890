/*
 * Maps character counts to UTF-8 byte offsets by skipping continuation bytes, so ranges given in
 * code points can splice UTF-8 strings.
 */
#include "platform/ui/TextInput.h"

namespace tendril::platform {

namespace {
// Continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t byteOffset(std::string_view text, std::size_t characters) {
    std::size_t i = 0;
    while (i < text.size() && characters > 0) {
        // Steps over one lead byte and then its continuation bytes: in "éa" one character is two
        // bytes.
        ++i;
        while (i < text.size() && isContinuation(text[i])) ++i;
        --characters;
    }
    return i;
}
} // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if (!isContinuation(c)) ++count;
    return count;
}

std::string replacingCharacters(std::string_view text, TextRange range, std::string_view replacement) {
    std::size_t begin = byteOffset(text, range.location);
    // The length is measured from begin, so a range that runs past the end stops at the text's
    // end.
    std::size_t end = begin + byteOffset(text.substr(begin), range.length);
    std::string out(text.substr(0, begin));
    out += replacement;
    out += text.substr(end);
    return out;
}

} // namespace tendril::platform
