#pragma once

#include "platform/graphics/Image.h"

#include <optional>
#include <string>
#include <string_view>

namespace tendril::platform {

// What the picker hands over from a camera picture's metadata.
struct ExifInfo {
    std::optional<ImageOrientation> orientation;
    // The main image's DateTime ("{TIFF}" DateTime), as written: "2012:05:03 14:20:00".
    std::optional<std::string> dateTime;
};

// Reads the EXIF block of a JPEG with libexif; bytes without one give an empty ExifInfo.
ExifInfo readExif(std::string_view jpegBytes);

// EXIF orientation values 1-8 in our numbering; anything else gives none.
std::optional<ImageOrientation> orientationFromExif(int value);
int exifFromOrientation(ImageOrientation orientation);

} // namespace tendril::platform
