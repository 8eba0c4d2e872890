#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tendril::platform {

enum class TextEncoding {
    UTF8,
    UTF16, // byte order from a BOM, big-endian without one
    ShiftJIS,
    EUCJP,
    ISO2022JP,
    ASCII,
    GB18030,
    Latin1,
};

// Decodes `bytes` in `encoding` to UTF-8. None when the bytes are not valid in that
// encoding: a failure is reported, never guessed around.
std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding);
// Encodes UTF-8 `text` in `encoding`. None when `text` is not valid UTF-8 or holds a
// character the encoding cannot represent.
std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding);

bool isValidUtf8(std::string_view bytes);
// The IANA name ("utf-8", "shift_jis", ...), as used in a Content-Type charset.
std::string_view ianaName(TextEncoding encoding);
// Looks up an IANA or common charset name, case-insensitively.
std::optional<TextEncoding> encodingFromIanaName(std::string_view name);

} // namespace tendril::platform
