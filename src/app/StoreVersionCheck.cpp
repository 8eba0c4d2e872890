/*
 * Turns version texts into whole numbers by dropping dots and reading the leading digits. It then
 * compares the last version in the store reply with the bundle's version to decide whether to
 * offer an upgrade.
 */
#include "app/StoreVersionCheck.h"

#include <cctype>

namespace tendril {

namespace {

std::string withoutDots(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '.') out.push_back(c);
    return out;
}

} // namespace

long long versionNumber(std::string_view version) {
    std::string digits = withoutDots(version);
    std::size_t i = 0;
    while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i]))) ++i;
    bool negative = false;
    // A single sign is read, so "-3" gives -3 and "+3" gives 3.
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
    long long value = 0;
    for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i) {
        // Past 10^17, further digits are dropped; the next step then stays well below the long
        // long maximum, and very long texts end up with the same capped value.
        if (value > 100'000'000'000'000'000LL) break; // saturate instead of overflowing
        value = value * 10 + (digits[i] - '0');
    }
    return negative ? -value : value;
}

std::optional<VersionOffer> evaluateStoreVersion(const JsonValue& reply, std::string_view bundleVersion) {
    std::string version;
    std::string releaseNotes;
    // Each result overwrites the one before, so the last one wins. No results leaves an empty
    // version, which reads as 0 and so cannot be newer than a bundle version of 0 or more.
    for (const auto& result : reply["results"].items()) {
        version = result["version"].textOr("");
        releaseNotes = result["releaseNotes"].textOr("");
    }
    // Store "1.2.1" gives 121 against bundle "1.2" at 12, so an offer is made; store "2.0" gives
    // 20 against "1.10" at 110, so none is.
    if (versionNumber(version) <= versionNumber(bundleVersion)) return std::nullopt;
    return VersionOffer{withoutDots(version), releaseNotes};
}

} // namespace tendril
