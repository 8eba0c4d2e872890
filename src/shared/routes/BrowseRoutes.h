#pragma once

#include "platform/graphics/Image.h"

#include <string>

namespace tendril {

// The full-screen viewer of one picture, with the baby's age on the shooting day as a
// badge when `difftime` is not empty.
struct PhotoViewerRoute {
    platform::ImageRef image;
    std::string difftime;
};

} // namespace tendril
