#pragma once

#include "shared/ScreenRegistry.h"

namespace tendril {

// Registers the baby-profile entry screen.
void registerCalendarScreens(ScreenRegistry& registry);

} // namespace tendril
