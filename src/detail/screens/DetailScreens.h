#pragma once

#include "shared/ScreenRegistry.h"

namespace tendril {

// Registers the detail pages other subsystems open by route (MyPhotoDetailRoute,
// AttentionPhotoDetailRoute).
void registerDetailScreens(ScreenRegistry& registry);

} // namespace tendril
