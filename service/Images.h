#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::service {

enum class ImageFormat { Jpeg, Png };

// Packed 8-bit RGB pixels, row after row.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Bytes that decode as a whole JPEG or PNG picture. Anything else (a wrong signature, a
// truncated or corrupt stream, a picture larger than `maxPixels`) gives none; uploads are
// accepted only when this succeeds.
struct DecodedImage {
    ImageFormat format = ImageFormat::Jpeg;
    RgbImage image;
};
std::optional<DecodedImage> decodeImage(std::string_view bytes, std::int64_t maxPixels);

// Scales down (never up) so that the picture fits in `box` × `box`, averaging the source
// pixels each target pixel covers.
RgbImage fitInto(const RgbImage& source, int box);
// Scales and crops to exactly `side` × `side`, keeping the centre.
RgbImage squareCrop(const RgbImage& source, int side);

std::string encodeJpeg(const RgbImage& image, int quality);

} // namespace tendril::service
