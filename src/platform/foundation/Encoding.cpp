/*
 * Converts text between UTF-8 and the supported encodings. UTF-8 and ASCII input are checked here
 * byte by byte, and every other conversion goes through iconv via convert(). Both directions
 * report invalid or unrepresentable input as none rather than substituting characters. It also
 * maps each encoding to its IANA name and maps common charset names back to an encoding.
 */
#include "platform/foundation/Encoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace tendril::platform {
namespace {

// The fallback after the switch covers values outside the enumerators.
const char* iconvName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::UTF8: return "UTF-8";
    case TextEncoding::UTF16: return "UTF-16";
    case TextEncoding::ShiftJIS: return "SHIFT_JIS";
    case TextEncoding::EUCJP: return "EUC-JP";
    case TextEncoding::ISO2022JP: return "ISO-2022-JP";
    case TextEncoding::ASCII: return "ASCII";
    case TextEncoding::GB18030: return "GB18030";
    case TextEncoding::Latin1: return "ISO-8859-1";
    }
    return "UTF-8";
}

// Wrapping the handle makes iconv_close run on every return path of convert.
struct IconvCloser {
    void operator()(iconv_t handle) const { iconv_close(handle); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

std::optional<std::string> convert(std::string_view input, const char* from, const char* to) {
    // iconv_open takes the target encoding first; a pair iconv cannot open gives none.
    iconv_t raw = iconv_open(to, from);
    if (raw == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    IconvHandle handle(raw);
    std::string output;
    // Starts at twice the input plus 16 bytes and doubles on E2BIG: 10 input bytes give 36 bytes,
    // then 72. The bytes already converted (`used`) and iconv's input position are kept, so
    // conversion resumes where it stopped.
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (true) {
        char* out = output.data() + used;
        std::size_t outLeft = output.size() - used;
        // Once the input is used up, a null input pointer turns the call into a flush of the shift
        // state.
        std::size_t result = iconv(handle.get(), inLeft > 0 ? &in : nullptr, &inLeft, &out, &outLeft);
        // iconv moves `out` forward itself, so the count of converted bytes is recomputed from
        // what space is left.
        used = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // Flush any shift state (ISO-2022-JP returns to ASCII at the end).
                out = output.data() + used;
                outLeft = output.size() - used;
                if (iconv(handle.get(), nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
                    if (errno != E2BIG) return std::nullopt;
                    output.resize(output.size() * 2);
                    continue;
                }
                used = output.size() - outLeft;
                break;
            }
            continue;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        return std::nullopt; // EILSEQ or EINVAL: invalid or cut-off input
    }
    output.resize(used);
    return output;
}

} // namespace

// The lead byte gives the sequence length (2 to 4) and the smallest code point that length may
// encode. Overlong forms, values above U+10FFFF, surrogates, stray continuation bytes and lead
// bytes F8 and up are rejected. For example, C0 80 decodes to 0, which is below 0x80, and ED A0 80
// decodes to U+D800.
bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t minimum;
        std::uint32_t codePoint;
        if ((c & 0xE0) == 0xC0) {
            length = 2, minimum = 0x80, codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, minimum = 0x800, codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, minimum = 0x10000, codePoint = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off at the end of the input is invalid.
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) {
        if (!isValidUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    if (encoding == TextEncoding::ASCII) {
        if (std::any_of(bytes.begin(), bytes.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            return std::nullopt;
        return std::string(bytes);
    }
    if (encoding == TextEncoding::UTF16) {
        // A byte-order mark decides; without one the text is big-endian (the network order).
        if (bytes.starts_with("\xFF\xFE")) return convert(bytes.substr(2), "UTF-16LE", "UTF-8");
        // The mark is removed before conversion, so only text bytes reach the converter.
        if (bytes.starts_with("\xFE\xFF")) bytes.remove_prefix(2);
        return convert(bytes, "UTF-16BE", "UTF-8");
    }
    return convert(bytes, iconvName(encoding), "UTF-8");
}

std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding) {
    // Input is validated first; a character the target cannot hold makes iconv fail with EILSEQ,
    // which gives none.
    if (!isValidUtf8(text)) return std::nullopt;
    if (encoding == TextEncoding::UTF8) return std::string(text);
    return convert(text, "UTF-8", iconvName(encoding));
}

std::string_view ianaName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::UTF8: return "utf-8";
    case TextEncoding::UTF16: return "utf-16";
    case TextEncoding::ShiftJIS: return "shift_jis";
    case TextEncoding::EUCJP: return "euc-jp";
    case TextEncoding::ISO2022JP: return "iso-2022-jp";
    case TextEncoding::ASCII: return "us-ascii";
    case TextEncoding::GB18030: return "gb18030";
    case TextEncoding::Latin1: return "iso-8859-1";
    }
    return "utf-8";
}

// Lowercases the name and removes one pair of surrounding quotes, so "UTF-8" in quotes matches
// utf-8. Whitespace is not trimmed. GBK and GB2312 both map to GB18030.
std::optional<TextEncoding> encodingFromIanaName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.size() >= 2 && lower.front() == '"' && lower.back() == '"')
        lower = lower.substr(1, lower.size() - 2);
    static const std::pair<std::string_view, TextEncoding> names[] = {
        {"utf-8", TextEncoding::UTF8},         {"utf8", TextEncoding::UTF8},
        {"utf-16", TextEncoding::UTF16},       {"shift_jis", TextEncoding::ShiftJIS},
        {"shift-jis", TextEncoding::ShiftJIS}, {"sjis", TextEncoding::ShiftJIS},
        {"euc-jp", TextEncoding::EUCJP},       {"iso-2022-jp", TextEncoding::ISO2022JP},
        {"us-ascii", TextEncoding::ASCII},     {"ascii", TextEncoding::ASCII},
        {"gb18030", TextEncoding::GB18030},    {"gbk", TextEncoding::GB18030},
        {"gb2312", TextEncoding::GB18030},     {"iso-8859-1", TextEncoding::Latin1},
        {"latin1", TextEncoding::Latin1},      {"iso_8859-1", TextEncoding::Latin1},
    };
    for (const auto& [known, encoding] : names)
        if (lower == known) return encoding;
    return std::nullopt;
}

} // namespace tendril::platform
