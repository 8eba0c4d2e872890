#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <string_view>

namespace tendril::platform {

struct DecodeOptions {
    // Pictures with more pixels than this are refused before any pixel memory is taken,
    // so a hostile or broken file cannot make us allocate gigabytes. The default admits
    // 48-megapixel camera pictures.
    std::uint64_t maxPixels = 48'000'000;
    // Sets the orientation flag from a JPEG's EXIF orientation (pixels stay as stored).
    bool readExifOrientation = true;
    // A progressive JPEG with more scans than this fails as soon as it passes the limit
    // (every scan costs a pass over the whole picture; encoders write a few dozen at most).
    int maxJpegScans = 100;
};

// The message of a picture refused for its size, so callers can tell it from a damaged one.
inline constexpr std::string_view pictureTooLargeMessage = "picture too large to decode";

enum class ImageFormat { Unknown, Jpeg, Png };

ImageFormat sniffImageFormat(std::string_view bytes);

// Decodes JPEG (via libjpeg-turbo) or PNG (via libpng) into a premultiplied RGBA image
// with scale 1: four-colour (CMYK, YCCK) JPEGs are converted to RGB, 16-bit PNGs without
// a gamma or sRGB chunk are read as sRGB. Any thread may call these.
Result<Image> decodeImage(std::string_view bytes, const DecodeOptions& options = {});

// Encodes the picture as it is displayed (a non-Up orientation is normalised first).
// JPEG has no alpha: transparent pixels come out as their premultiplied colour, that is
// over black. `quality` runs from 0 (smallest) to 1 (best).
Result<Bytes> encodeJpeg(const Image& image, double quality);
Result<Bytes> encodePng(const Image& image);

} // namespace tendril::platform
