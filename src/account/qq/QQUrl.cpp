/*
 * Holds the percent-encoding and query helpers behind QQ request addresses. escape and queryText
 * write the query in key order, and serializeURL attaches it only for a GET. unescape,
 * parseURLParams and valueForKey read values back out of received addresses. expiryFrom turns a
 * count of seconds given as text into a date, and isRedirectAddress decides whether an address
 * belongs to the app's own base or the registered redirect address. Each function works only on
 * its arguments.
 */
#include "account/qq/QQUrl.h"

#include <cctype>
#include <cstdlib>

namespace tendril::qq {

namespace {

// This is the RFC 3986 unreserved set; every other byte, including '/', '&', '=' and space, is
// percent-encoded.
bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// -1 marks a character that is not hex, so unescape keeps that '%' literally.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each byte goes through tolower, so only ASCII letters match regardless of case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// `url` is `prefix` followed by nothing or by "/", "?" or "#".
bool isAddressAt(std::string_view url, std::string_view prefix) {
    if (prefix.empty() || !startsWithIgnoringCase(url, prefix)) return false;
    if (url.size() == prefix.size()) return true;
    char next = url[prefix.size()];
    return next == '/' || next == '?' || next == '#';
}

} // namespace

std::string escape(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out += c;
        } else {
            // Each other byte becomes two uppercase hex digits: a space is 0x20, giving high 2 and
            // low 0, so "%20". A multi-byte UTF-8 character gets one triple per byte.
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0x0F];
        }
    }
    return out;
}

std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a '%' followed by two hex characters is decoded. "%4" at the end or "%zz" is copied
        // as it is, and '+' is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string queryText(const QQParams& params) {
    std::string query;
    for (const auto& [key, value] : params) {
        const auto* text = std::get_if<std::string>(&value);
        if (!text) continue; // pictures and data travel only in a multipart body
        if (!query.empty()) query += '&';
        // Only values are escaped, not keys.
        query += key + "=" + escape(*text);
    }
    return query;
}

std::string serializeURL(const std::string& base, const QQParams& params, std::string_view httpMethod) {
    // For anything but a GET the parameters travel in the body, so the address stays as given. A
    // base that already has a query gets "&" rather than "?".
    if (httpMethod != "GET") return base;
    std::string query = queryText(params);
    if (query.empty()) return base;
    return base + (base.find('?') == std::string::npos ? "?" : "&") + query;
}

std::map<std::string, std::string> parseURLParams(std::string_view text) {
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    // Splits on '&'. Empty pairs are skipped, a pair without '=' maps to "", and a later duplicate
    // key overwrites an earlier one: "a=1&b&&a=%41" gives {a:"A", b:""}.
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                pairs[unescape(pair)] = "";
            else
                pairs[unescape(pair.substr(0, equals))] = unescape(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return pairs;
}

std::optional<std::string> valueForKey(std::string_view url, std::string_view key) {
    std::string marker = std::string(key) + "=";
    // Takes the first "key=" found anywhere in the text, and the value runs to the next '&' or the
    // end. The result is nullopt when the key is absent and "" when its value is empty.
    std::size_t at = url.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t start = at + marker.size();
    std::size_t end = url.find('&', start);
    if (end == std::string_view::npos) end = url.size();
    return unescape(url.substr(start, end - start));
}

platform::Date distantFuture() { return platform::Date{64092211200.0}; } // 4001-01-01

std::optional<platform::Date> expiryFrom(const std::optional<std::string>& expiresIn, platform::Date now) {
    if (!expiresIn) return std::nullopt;
    // Read as the leading number of the text, so a value that is no number counts as 0.
    long long seconds = std::strtoll(expiresIn->c_str(), nullptr, 10);
    // "3600" gives now plus 3600 seconds, "0" or "abc" gives the distant future, and no text at
    // all gives no date.
    if (seconds == 0) return distantFuture();
    return now.addingSeconds(static_cast<double>(seconds));
}

bool isRedirectAddress(std::string_view url, std::string_view redirectURI, std::string_view ownBaseUrl) {
    if (isAddressAt(url, ownBaseUrl)) return true;
    if (redirectURI.empty()) return false;
    if (redirectURI.find("://") != std::string_view::npos) return isAddressAt(url, redirectURI);
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(url, scheme) && isAddressAt(url.substr(scheme.size()), redirectURI))
            return true;
    }
    return false;
}

} // namespace tendril::qq
