/*
 * Checks and normalises text from requests: UTF-8 validation, lengths and cuts measured in GB
 * 18030 bytes, trimming, e-mail and user-name rules, and date and phone forms. gbLength, through
 * the platform encoder, is the one exact GB 18030 measure. cutToGbLength estimates from UTF-8 lead
 * bytes and then trims against gbLength, and isValidUserName uses gbLength for its bounds.
 */
#include "TextRules.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Encoding.h"

#include <cstdint>

namespace tendril::service {

bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the sequence length: 0xC0–0xDF give 2, 0xE0–0xEF give 3 and
        // 0xF0–0xF4 give 4. A stray continuation byte (0x80–0xBF) gives 0 and fails, as does a
        // lead byte above 0xF4 or a sequence that runs past the end.
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
        if (length == 0 || byte > 0xF4 || i + length > text.size()) return false;
        // Keeps the payload bits of the lead byte: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
        std::uint32_t code = byte & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The smallest value for each length rejects overlong forms. For example C0 80 decodes to
        // 0, below 0x80, and fails.
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Lead bytes give a first estimate. For "ab中" with a limit of 3, a and b cost 1 each, and 中 (3
// UTF-8 bytes) would cost 2, reaching 4 > 3, so the cut is "ab". Stray continuation bytes count as
// 2-byte leads, and a sequence cut short at the end stops the scan.
std::string cutToGbLength(std::string_view text, std::size_t maxGbBytes) {
    std::size_t gb = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        auto byte = static_cast<unsigned char>(text[end]);
        std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        // GB 18030 spends one byte on ASCII, two on the common Chinese characters and four
        // on characters outside the basic plane.
        std::size_t cost = length == 1 ? 1 : length == 4 ? 4 : 2;
        if (end + length > text.size() || gb + cost > maxGbBytes) break;
        gb += cost;
        end += length;
    }
    std::string cut(text.substr(0, end));
    // The estimate above can be short for rarer characters; the encoder has the last word.
    while (!cut.empty() && gbLength(cut).value_or(maxGbBytes + 1) > maxGbBytes) {
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
        if (!cut.empty()) cut.pop_back();
    }
    return cut;
}

// None when the platform encoder fails; otherwise the size of the encoded bytes.
std::optional<std::size_t> gbLength(std::string_view text) {
    auto encoded = platform::encodeText(text, platform::TextEncoding::GB18030);
    if (!encoded) return std::nullopt;
    return encoded->size();
}

std::string trimmed(std::string_view text) {
    // Only these four characters count as blank; other white space is kept.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

bool isValidEmail(std::string_view text) {
    auto at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    for (char c : text.substr(0, at)) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '%' || c == '+' || c == '-';
        if (!ok) return false;
    }
    std::string_view domain = text.substr(at + 1);
    auto dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    for (char c : domain.substr(0, dot)) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '-';
        if (!ok) return false;
    }
    std::string_view top = domain.substr(dot + 1);
    if (top.size() < 2 || top.size() > 4) return false;
    for (char c : top)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// Bytes 0x00–0x1F and 0x7F are refused. Text the encoder rejects fails too, and e.g. three Chinese
// characters measure 6 and pass.
bool isValidUserName(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    auto length = gbLength(text);
    return length && *length >= 6 && *length <= 16;
}

// The full form is tried first. A value that parses only as a day is still answered in the full
// pattern.
std::optional<std::string> normalisedDateTime(std::string_view text) {
    std::string value = trimmed(text);
    platform::DateFormatter full("yyyy-MM-dd HH:mm:ss");
    if (auto date = full.parse(value)) return full.format(*date);
    platform::DateFormatter day("yyyy-MM-dd");
    if (auto date = day.parse(value)) return full.format(*date);
    return std::nullopt;
}

std::string normalisedMobile(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits.push_back(c);
    // For example "+86 100 0000 0000" gives 13 digits starting with 86, and the result is the 11
    // that follow. Digits of any other count are returned as they are.
    if (digits.size() == 13 && digits.rfind("86", 0) == 0) digits.erase(0, 2);
    return digits;
}

} // namespace tendril::service
