#pragma once

#include "platform/graphics/Image.h"

#include <string>

namespace tendril::takenpicture {

// What the home page does to a picture just taken in before the effects screen gets it.

// Shrunk so that its shorter side is 640 when it is longer (1600 × 1200 becomes
// 853.33 × 640); smaller pictures are passed on as they are.
platform::ImageRef scaledForRender(const platform::ImageRef& picture);

// A shooting time of 10 or more characters with the camera's colons in the date
// ("2012:05:03 14:20:00") in the date text form ("2012-05-03 14:20:00"): characters 0-3,
// 5-6 and everything from 8 on joined by dashes. Shorter texts stay as they are.
std::string dateTextForm(std::string shoottime);

} // namespace tendril::takenpicture
