#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tendril::service {

// Input rules the client applies too, checked again here because a request can come
// from anywhere.

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isUtf8(std::string_view text);
// The longest prefix of a UTF-8 text that is at most `maxGbBytes` long in GB 18030 and
// ends at a whole character.
std::string cutToGbLength(std::string_view text, std::size_t maxGbBytes);
// Bytes of the text in GB 18030 (a Chinese character counts 2); none when not UTF-8.
std::optional<std::size_t> gbLength(std::string_view text);
// Without leading and trailing spaces, tabs and line breaks.
std::string trimmed(std::string_view text);
// [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}, the whole text.
bool isValidEmail(std::string_view text);
// A user name: 6 to 16 GB 18030 bytes, no control characters.
bool isValidUserName(std::string_view text);
// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" naming a real date; answers the full form.
std::optional<std::string> normalisedDateTime(std::string_view text);
// The digits of a phone number, "+86"/"86" country prefix dropped from 13-digit numbers.
std::string normalisedMobile(std::string_view text);

} // namespace tendril::service
