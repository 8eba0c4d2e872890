#pragma once

#include "net/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

// The text helpers of the `common` operations: blank tests, input lengths and new UUIDs.
// Other subsystems reopen the namespace with their own operations.
namespace tendril::common {

// True for no text, an empty text, or a text made only of tabs and Unicode space
// separators (the ideographic space U+3000 and the no-break space included). Line breaks
// are content: a text of one line feed is not empty. Takes std::string, C strings and
// optional texts (user-defaults values, where none differs from empty) alike.
bool isEmptyString(std::optional<std::string_view> text);
// The same for a reply value: None and Null are empty, a string is judged by its text,
// and any other kind (a number, a container) is not empty.
bool isEmptyString(const JsonValue& value);

// The length of a text in GB 18030 bytes, the unit of every input limit: a Chinese
// character counts 2, an ASCII character 1. A text that is not valid UTF-8 counts its
// raw byte length, so a limit is never passed by undecodable input.
int convertToInt(std::string_view text);

// Which characters trimming removes from both ends: tabs and the Unicode space separators,
// or those and the line breaks as well.
enum class TrimSet { SpacesAndTabs, WhitespaceAndNewlines };
// The text without leading and trailing characters of `set`; text that is not valid UTF-8
// comes back unchanged.
std::string trimmed(std::string_view text, TrimSet set);

// A new version 4 UUID in its standard upper-case text form; used to name image files.
std::string createUUID();

} // namespace tendril::common
