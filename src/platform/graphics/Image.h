#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tendril::platform {

// How the stored pixels are turned for display; the numbering is the one pictures carry
// through the picker and the image operations (not EXIF's 1-8, see exifToOrientation).
enum class ImageOrientation : std::uint8_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    UpMirrored = 4,
    DownMirrored = 5,
    LeftMirrored = 6,
    RightMirrored = 7,
};

// True for the four orientations whose displayed width is the stored height.
constexpr bool isQuarterTurned(ImageOrientation o) {
    return o == ImageOrientation::Left || o == ImageOrientation::Right ||
           o == ImageOrientation::LeftMirrored || o == ImageOrientation::RightMirrored;
}

// One premultiplied pixel, channels in memory order.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A bitmap: 8-bit red, green, blue, alpha per pixel in that byte order, alpha
// premultiplied, rows of exactly pixelWidth() * 4 bytes, top row first. It also carries
// the display scale (pixels per point) and the orientation flag.
//
// Images are values that are never changed once shared: build one, fill it through
// `pixels()`, then hand it around as an ImageRef (std::shared_ptr<const Image>), which any
// thread may read. Sizes in pixels are those of the stored bitmap; size in points is the
// displayed size (width and height swapped for the quarter-turned orientations) over scale.
class Image {
public:
    // A transparent canvas.
    Image(int pixelWidth, int pixelHeight, float scale = 1.0f,
          ImageOrientation orientation = ImageOrientation::Up);
    // Takes `pixels`, which must hold pixelWidth * pixelHeight * 4 bytes.
    Image(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> pixels, float scale = 1.0f,
          ImageOrientation orientation = ImageOrientation::Up);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }
    float scale() const { return scale_; }
    ImageOrientation orientation() const { return orientation_; }

    // Displayed size in points.
    double width() const;
    double height() const;

    const std::uint8_t* pixels() const { return pixels_.data(); }
    std::uint8_t* pixels() { return pixels_.data(); }
    std::size_t byteCount() const { return pixels_.size(); }
    const std::vector<std::uint8_t>& buffer() const { return pixels_; }

    Rgba pixelAt(int x, int y) const;
    void setPixel(int x, int y, Rgba colour);

    // The same bitmap under another flag or scale (the pixels are copied).
    Image withOrientation(ImageOrientation orientation) const;
    Image withScale(float scale) const;

private:
    int width_;
    int height_;
    float scale_;
    ImageOrientation orientation_;
    std::vector<std::uint8_t> pixels_;
};

using ImageRef = std::shared_ptr<const Image>;

template <typename... Args> ImageRef makeImage(Args&&... args) {
    return std::make_shared<const Image>(std::forward<Args>(args)...);
}

} // namespace tendril::platform
