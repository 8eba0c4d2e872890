/*
 * Keeps an Image's pixels as one tightly packed byte vector, addressed as y * stride + x * 4.
 * Point sizes are derived from the orientation flag and the scale.
 */
#include "platform/graphics/Image.h"

#include <cassert>

namespace tendril::platform {

namespace {

std::size_t byteCountFor(int width, int height) {
    assert(width >= 0 && height >= 0);
    // There are four bytes per pixel, computed in size_t so that large sizes do not overflow int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

Image::Image(int pixelWidth, int pixelHeight, float scale, ImageOrientation orientation)
    : width_(pixelWidth), height_(pixelHeight), scale_(scale), orientation_(orientation),
      pixels_(byteCountFor(pixelWidth, pixelHeight), 0) {}

Image::Image(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> pixels, float scale,
             ImageOrientation orientation)
    : width_(pixelWidth), height_(pixelHeight), scale_(scale), orientation_(orientation),
      pixels_(std::move(pixels)) {
    assert(pixels_.size() == byteCountFor(pixelWidth, pixelHeight));
}

double Image::width() const {
    const int w = isQuarterTurned(orientation_) ? height_ : width_;
    // A scale of zero or below counts as 1. A 4000 × 3000 bitmap flagged Right at scale 2 is 1500
    // points wide and 2000 high.
    return w / static_cast<double>(scale_ > 0 ? scale_ : 1.0f);
}

double Image::height() const {
    const int h = isQuarterTurned(orientation_) ? width_ : height_;
    return h / static_cast<double>(scale_ > 0 ? scale_ : 1.0f);
}

Rgba Image::pixelAt(int x, int y) const {
    // Bounds are only checked by assert, so builds without asserts do not check them.
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    const std::uint8_t* p =
        pixels_.data() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba colour) {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    std::uint8_t* p =
        pixels_.data() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

Image Image::withOrientation(ImageOrientation orientation) const {
    // The copy carries the whole pixel vector along with the other fields.
    Image copy = *this;
    copy.orientation_ = orientation;
    return copy;
}

Image Image::withScale(float scale) const {
    Image copy = *this;
    copy.scale_ = scale;
    return copy;
}

} // namespace tendril::platform
