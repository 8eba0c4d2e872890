#include "TextRules.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Encoding.h"

namespace tendril::service {

std::optional<std::size_t> gbLength(std::string_view text) {
    auto encoded = platform::encodeText(text, platform::TextEncoding::GB18030);
    if (!encoded) return std::nullopt;
    return encoded->size();
}

std::string trimmed(std::string_view text) {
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

bool isValidUserName(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    auto length = gbLength(text);
    return length && *length >= 6 && *length <= 16;
}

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
    if (digits.size() == 13 && digits.rfind("86", 0) == 0) digits.erase(0, 2);
    return digits;
}

} // namespace tendril::service
