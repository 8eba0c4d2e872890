#pragma once

#include "model/PhotoInfo.h"
#include "platform/graphics/Image.h"

#include <string>

namespace tendril {

// The effects screen for a picture just taken in (upright, scaled), with its shooting time.
struct RenderRoute {
    platform::ImageRef image;
    std::string shootDate;
};

// The describe screen in edit mode for one of the family's photos.
struct DescribeEditRoute {
    PhotoInfo editPhotoInfo;
};

} // namespace tendril
