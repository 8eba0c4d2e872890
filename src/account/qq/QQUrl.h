#pragma once

#include "account/qq/QQParams.h"
#include "platform/foundation/Date.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tendril::qq {

// Percent-escapes UTF-8 text for a QQ query or form value: every byte but letters, digits
// and "-._~" becomes %XX, so "!*'();:@&=+$,/?%#[]" and spaces never pass unescaped.
std::string escape(std::string_view text);
// Decodes %XX; a "%" not followed by two hex digits stays as it is, "+" stays "+".
std::string unescape(std::string_view text);

// The text parameters as "key=value" pairs joined with "&", values escaped, in key order.
std::string queryText(const QQParams& params);
// For a GET, `base` with the query appended after "?" (or "&" when it has a query
// already); any other method leaves the address as it is.
std::string serializeURL(const std::string& base, const QQParams& params, std::string_view httpMethod);

// The pairs of "a=1&b=2", both sides percent-decoded. A pair without "=" has an empty value.
std::map<std::string, std::string> parseURLParams(std::string_view text);
// The text after "key=" in `url` up to the next "&" or the end, percent-decoded; none when
// "key=" does not occur.
std::optional<std::string> valueForKey(std::string_view url, std::string_view key);

// The expiry an "expires_in" value gives: none without one, a moment that never comes for
// 0, else `now` plus that many seconds.
std::optional<platform::Date> expiryFrom(const std::optional<std::string>& expiresIn, platform::Date now);
// The moment used for "no expiry".
platform::Date distantFuture();

// Whether `url` points at the registered redirect address: the address itself
// (`redirectURI`, with or without an http or https scheme) or the application-scheme form
// `ownBaseUrl`, followed by nothing or by a path, query or fragment. Scheme and host are
// compared without regard to case. "www.qarto.com.evil.example" is not "www.qarto.com".
bool isRedirectAddress(std::string_view url, std::string_view redirectURI, std::string_view ownBaseUrl);

} // namespace tendril::qq
