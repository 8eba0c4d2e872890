#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tendril::platform {

enum class AttributeType { Text, Integer, Float };

// One attribute value as the store holds it. std::monostate is "none" (SQL NULL), which
// is different from the empty text.
using StoreValue = std::variant<std::monostate, std::string, std::int64_t, double>;

inline bool isNone(const StoreValue& value) { return std::holds_alternative<std::monostate>(value); }

} // namespace tendril::platform
