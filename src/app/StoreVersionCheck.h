#pragma once

#include "net/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace tendril {

// What the store-version lookup offers the user: an alert titled with the store's
// version (dots removed) showing its release notes.
struct VersionOffer {
    std::string title;
    std::string releaseNotes;
};

// Compares the store's reply with the bundle's version. Versions are compared as whole
// numbers with their dots removed ("1.2" is 12, "1.1.5" is 115), so this offers an upgrade
// only when that number grows; the last element of "results" wins.
std::optional<VersionOffer> evaluateStoreVersion(const JsonValue& reply, std::string_view bundleVersion);

// A version text with its dots removed, read as a whole number the way the platform reads
// one (leading digits; an empty or missing text is 0).
long long versionNumber(std::string_view version);

} // namespace tendril
