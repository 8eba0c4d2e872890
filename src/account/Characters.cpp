/*
 * Splits UTF-8 text into code-point slices by reading each lead byte's length and checking its
 * continuation bytes.
 */
#include "account/Characters.h"

namespace tendril {

namespace {

// Continuation bytes (10xxxxxx) and bytes from 0xF8 up start no sequence and count as length 1.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

} // namespace

std::vector<std::string_view> splitCharacters(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        bool complete = at + length <= text.size();
        for (std::size_t i = 1; complete && i < length; ++i)
            complete = (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
        // A truncated or broken sequence yields only its first byte; a trailing E4 B8 becomes two
        // one-byte pieces.
        if (!complete) length = 1;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

} // namespace tendril
