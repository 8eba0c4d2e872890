#pragma once

#include "platform/store/ManagedObjectModel.h"

#include <memory>

namespace tendril {

// The application's object model: the eight entities of the local store with their
// attributes (text unless marked integer or float), and an index on each lookup key.
std::shared_ptr<const platform::ManagedObjectModel> makeTendrilModel();

} // namespace tendril
