/*
 * Holds one row's values by attribute position, with a parallel changed flag per attribute; the
 * typed readers convert between text, integer and real where the conversion is shown below. The
 * context fills rowid_, fault_ and the values directly, and clears the flags after a save.
 */
#include "platform/store/ManagedObject.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tendril::platform {

namespace {
// Returned by value() for an unknown attribute when asserts are compiled out.
const StoreValue noValue{};
} // namespace

ManagedObject::ManagedObject(const EntityDescription& entity)
    : entity_(&entity), values_(entity.attributes().size()), changed_(entity.attributes().size(), false) {}

std::size_t ManagedObject::indexOf(std::string_view attribute) const {
    auto index = entity_->indexOf(attribute);
    assert(index && "attribute not in the entity");
    // values_.size() marks an unknown attribute: value() then returns noValue and setValue() does
    // nothing.
    return index ? *index : values_.size();
}

const StoreValue& ManagedObject::value(std::string_view attribute) const {
    assert(!fault_ && "object fetched without values");
    auto index = indexOf(attribute);
    return index < values_.size() ? values_[index] : noValue;
}

std::optional<std::string> ManagedObject::text(std::string_view attribute) const {
    const auto& held = value(attribute);
    if (const auto* text = std::get_if<std::string>(&held)) return *text;
    // An integer reads as its decimal text, 42 as "42"; a real or none gives no text.
    if (const auto* number = std::get_if<std::int64_t>(&held)) return std::to_string(*number);
    return std::nullopt;
}

std::int64_t ManagedObject::integer(std::string_view attribute) const {
    const auto& held = value(attribute);
    if (const auto* number = std::get_if<std::int64_t>(&held)) return *number;
    // Reals are truncated toward zero, so 2.9 reads as 2 and -2.9 as -2; infinities and NaN read
    // as 0.
    if (const auto* real = std::get_if<double>(&held))
        return std::isfinite(*real) ? static_cast<std::int64_t>(*real) : 0;
    return 0;
}

double ManagedObject::real(std::string_view attribute) const {
    const auto& held = value(attribute);
    if (const auto* real = std::get_if<double>(&held)) return *real;
    if (const auto* number = std::get_if<std::int64_t>(&held)) return static_cast<double>(*number);
    // Any value that is neither real nor integer reads as 0.
    return 0;
}

void ManagedObject::setValue(std::string_view attribute, StoreValue value) {
    auto index = indexOf(attribute);
    if (index >= values_.size()) return;
    values_[index] = std::move(value);
    // The flag is set even when the new value equals the old one, so the column is still written
    // at the next save.
    changed_[index] = true;
}

void ManagedObject::setText(std::string_view attribute, std::optional<std::string> value) {
    // Absent text stores StoreValue(), not an empty string.
    setValue(attribute, value ? StoreValue(std::move(*value)) : StoreValue());
}

void ManagedObject::setInteger(std::string_view attribute, std::int64_t value) { setValue(attribute, value); }

void ManagedObject::setReal(std::string_view attribute, double value) { setValue(attribute, value); }

bool ManagedObject::hasChanges() const {
    // An object not yet saved (row id 0) or marked for deletion counts as changed even with no
    // flag set.
    return isInserted() || deleted_ ||
           std::any_of(changed_.begin(), changed_.end(), [](bool changed) { return changed; });
}

} // namespace tendril::platform
