#pragma once

#include "platform/ui/ImageView.h"

namespace tendril {

// The grey arrow of the list controls, drawn once per direction at 2x: 23 × 40 points,
// pointing down (the pull-down header) or up (the load-more footer).
platform::ImageRef pullArrowPicture(bool pointsDown);

} // namespace tendril
