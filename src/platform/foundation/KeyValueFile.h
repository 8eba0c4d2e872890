#pragma once

#include "platform/foundation/Result.h"

#include <map>
#include <string>
#include <string_view>

namespace tendril::platform {

// The small text format behind user defaults and the keychain: a header line, then one
// "key<TAB>value" line per entry, with backslash, tab, CR and LF escaped. Readable with
// any pager, diffable, and strict enough that a damaged file is recognised as damaged.
using KeyValueMap = std::map<std::string, std::string, std::less<>>;

std::string encodeKeyValueFile(const KeyValueMap& entries);
Result<KeyValueMap> decodeKeyValueFile(std::string_view text);

} // namespace tendril::platform
