#include "platform/graphics/CairoImage.h"

#include <cassert>
#include <cstring>

namespace tendril::platform {

namespace {

inline std::uint32_t packArgb(const std::uint8_t* rgba) {
    return static_cast<std::uint32_t>(rgba[3]) << 24 | static_cast<std::uint32_t>(rgba[0]) << 16 |
           static_cast<std::uint32_t>(rgba[1]) << 8 | rgba[2];
}

inline void unpackArgb(std::uint32_t argb, std::uint8_t* rgba) {
    rgba[0] = static_cast<std::uint8_t>(argb >> 16);
    rgba[1] = static_cast<std::uint8_t>(argb >> 8);
    rgba[2] = static_cast<std::uint8_t>(argb);
    rgba[3] = static_cast<std::uint8_t>(argb >> 24);
}

} // namespace

CairoSurface makeCairoSurface(const Image& image) {
    CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return surface;
    }
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int surfaceStride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.pixelHeight(); ++y) {
        const std::uint8_t* in = image.pixels() + static_cast<std::size_t>(y) * image.stride();
        auto* out = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(surfaceStride);
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const std::uint32_t word = packArgb(in + x * 4);
            std::memcpy(out + x * 4, &word, 4);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

Image imageFromCairoSurface(cairo_surface_t* surface, float scale) {
    assert(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int surfaceStride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image image(width, height, scale);
    for (int y = 0; y < height; ++y) {
        const auto* in = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(surfaceStride);
        std::uint8_t* out = image.pixels() + static_cast<std::size_t>(y) * image.stride();
        for (int x = 0; x < width; ++x) {
            std::uint32_t word;
            std::memcpy(&word, in + x * 4, 4);
            unpackArgb(word, out + x * 4);
        }
    }
    return image;
}

} // namespace tendril::platform
