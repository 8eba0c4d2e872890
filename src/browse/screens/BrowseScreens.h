#pragma once

#include "shared/ScreenRegistry.h"

namespace tendril {

// Registers the browsing screens other subsystems open: the full-screen viewer.
void registerBrowseScreens(ScreenRegistry& registry);

} // namespace tendril
