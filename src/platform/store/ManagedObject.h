#pragma once

#include "platform/store/EntityDescription.h"
#include "platform/store/StoreValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::platform {

class ManagedObjectContext;

// One row of an entity, as a context hands it out (insertNewObject, a fetch). Setting a
// value marks the object changed; the context writes it at its next save. Objects belong
// to their context and its thread, and the context keeps every changed object alive until
// it is saved. Asking for an attribute the entity does not have is a programming error.
class ManagedObject {
public:
    explicit ManagedObject(const EntityDescription& entity);

    const EntityDescription& entity() const { return *entity_; }

    const StoreValue& value(std::string_view attribute) const;
    std::optional<std::string> text(std::string_view attribute) const;
    // None reads as 0, as the platform's number conversion does.
    std::int64_t integer(std::string_view attribute) const;
    double real(std::string_view attribute) const;

    void setValue(std::string_view attribute, StoreValue value);
    void setText(std::string_view attribute, std::optional<std::string> value);
    void setInteger(std::string_view attribute, std::int64_t value);
    void setReal(std::string_view attribute, double value);

    bool hasChanges() const;
    bool isInserted() const { return rowid_ == 0; }
    bool isDeleted() const { return deleted_; }

private:
    friend class ManagedObjectContext;

    std::size_t indexOf(std::string_view attribute) const;

    const EntityDescription* entity_;
    std::int64_t rowid_ = 0;
    std::vector<StoreValue> values_;
    std::vector<bool> changed_;
    bool deleted_ = false;
    // Fetched without attribute values: good for deleting, not for reading.
    bool fault_ = false;
};

} // namespace tendril::platform
