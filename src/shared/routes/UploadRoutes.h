#pragma once

#include "model/PhotoInfo.h"
#include "platform/graphics/Image.h"

#include <string>

namespace tendril {

// The effects screen for a picture just taken in (upright, scaled), with its shooting time.
// An opener with a picker's result makes it with upload/PhotoIntake.h:
//
//     TakenPhoto taken = takeInPicture(info, library);
//     pushScreen(*this, RenderRoute{taken.picture, taken.shoottime});
struct RenderRoute {
    platform::ImageRef image;
    std::string shootDate;
};

// The describe screen in edit mode for one of the parent's own photos: an uploaded photo
// (`uploadflg` "1") is changed with URL_UPDATEPHOTO, a pending one ("0") published again.
// Either way the screen ends on the refreshed home tab.
struct DescribeEditRoute {
    PhotoInfo editPhotoInfo;
};

} // namespace tendril
