#pragma once

#include "shared/ScreenRegistry.h"

namespace tendril {

// The effects screen for a picture taken in elsewhere (RenderRoute: the home page, the
// message centre) and the describe screen in edit mode (DescribeEditRoute: the detail page).
void registerUploadScreens(ScreenRegistry& registry);

} // namespace tendril
