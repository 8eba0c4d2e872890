/*
 * Holds the entities in the given order; entityNamed() returns a pointer into that vector by exact
 * name, and isValid() requires every entity valid and no name used twice.
 */
#include "platform/store/ManagedObjectModel.h"

#include <set>

namespace tendril::platform {

ManagedObjectModel::ManagedObjectModel(std::vector<EntityDescription> entities)
    : entities_(std::move(entities)) {}

const EntityDescription* ManagedObjectModel::entityNamed(std::string_view name) const {
    for (const auto& entity : entities_) {
        if (entity.name() == name) return &entity;
    }
    return nullptr;
}

bool ManagedObjectModel::isValid() const {
    std::set<std::string_view> seen;
    for (const auto& entity : entities_) {
        if (!entity.isValid() || !seen.insert(entity.name()).second) return false;
    }
    return true;
}

} // namespace tendril::platform
