#pragma once

#include <optional>
#include <string>

namespace tendril {

// A text field of a record. None (a key the reply did not carry, a column never written)
// is kept apart from the empty text, because screens tell the two apart.
using MaybeText = std::optional<std::string>;

} // namespace tendril
