#pragma once

#include "shared/ScreenRegistry.h"

namespace tendril {

// Registers the account screens other subsystems open by route.
void registerAccountScreens(ScreenRegistry& registry);

} // namespace tendril
