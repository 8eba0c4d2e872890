#pragma once

#include "platform/store/EntityDescription.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tendril::platform {

// The set of entities a store holds. Built once, then shared read-only by the coordinator,
// the context and every object.
class ManagedObjectModel {
public:
    explicit ManagedObjectModel(std::vector<EntityDescription> entities);

    const std::vector<EntityDescription>& entities() const { return entities_; }
    const EntityDescription* entityNamed(std::string_view name) const;
    bool isValid() const;

private:
    std::vector<EntityDescription> entities_;
};

} // namespace tendril::platform
