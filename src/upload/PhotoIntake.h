#pragma once

#include "platform/device/PhotoLibrary.h"
#include "platform/graphics/Image.h"

#include <string>
#include <string_view>

namespace tendril {

// The photo intake between a picker and the effects screen: the photo tab, the home page
// and the message centre all hand a picked picture through here, then open the effects
// screen (RenderRoute) with the result.

// The longest a picture's shorter side may be when it reaches the effects.
inline constexpr double intakeShortSide = 640;

// What the effects screen gets: the picture upright and scaled, and its shooting time in
// the date text form ("2012-05-03 14:20:00"), or "" when it is not known.
struct TakenPhoto {
    platform::ImageRef picture;
    std::string shoottime;
};

// Upright (fixOrientation), dated and scaled. The shooting time is the picture's EXIF
// DateTime when it holds a real date, else the library's asset date of its reference,
// else "".
TakenPhoto takeInPicture(const platform::PickedPicture& picked, const platform::PhotoLibrary& library);

// The picture with its shorter side brought down to 640 (fitInSize); smaller pictures are
// kept as they are.
platform::ImageRef scaledForIntake(const platform::ImageRef& picture);

// A shooting time of 10 or more characters as "%@-%@-%@" of characters 0-3, 5-6 and 8 to
// the end, so the camera's "2012:05:03 14:20:00" reads "2012-05-03 14:20:00"; shorter
// texts are kept.
std::string dateTextOfShootTime(std::string_view shoottime);

// The shooting time of a picked picture as described for takeInPicture.
std::string shootTimeOf(const platform::PickedPicture& picked, const platform::PhotoLibrary& library);

} // namespace tendril
