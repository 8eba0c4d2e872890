#pragma once

#include "shared/ScreenRegistry.h"

namespace tendril {

// Fills the registry with every screen of the application: each screen library registers
// its own routes, and the application adds the root tab controller. Called once at start-up
// (and by tests that run the whole application).
void registerAllScreens(ScreenRegistry& registry);

} // namespace tendril
