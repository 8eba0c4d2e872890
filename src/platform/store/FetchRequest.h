#pragma once

#include "platform/store/StoreValue.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tendril::platform {

struct SortDescriptor {
    std::string attribute;
    bool ascending = true;
};

// What to fetch: the rows of one entity whose attributes equal the given values (all of
// them: the conditions are joined by "and"; a none value matches none), in the order of the
// sort descriptors (rows that tie keep the order they were stored in), from `offset`, at
// most `limit` rows (0: no limit).
struct FetchRequest {
    std::string entityName;
    std::vector<std::pair<std::string, StoreValue>> predicate;
    std::vector<SortDescriptor> sortDescriptors;
    std::size_t limit = 0;
    std::size_t offset = 0;
    // False fetches only row identities, enough to delete the rows.
    bool includesPropertyValues = true;

    explicit FetchRequest(std::string entity) : entityName(std::move(entity)) {}

    FetchRequest& where(std::string attribute, StoreValue value) {
        predicate.emplace_back(std::move(attribute), std::move(value));
        return *this;
    }
    FetchRequest& sortedBy(std::string attribute, bool ascendingOrder) {
        sortDescriptors.push_back({std::move(attribute), ascendingOrder});
        return *this;
    }
};

} // namespace tendril::platform
