#include "platform/graphics/CairoImage.h"

#include <cassert>
#include <cstring>

// Cairo stores native-endian words; this file assumes a little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

namespace tendril::platform {

namespace {

// RGBA bytes read as a little-endian word are 0xAABBGGRR; Cairo wants 0xAARRGGBB. The
// same swap of the red and blue bytes goes both ways. Written on whole words so the
// compiler vectorises the loop.
inline std::uint32_t swapRedBlue(std::uint32_t word) {
    return (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
}

void swapRow(const unsigned char* in, unsigned char* out, int width) {
    for (int x = 0; x < width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, in + x * 4, 4);
        word = swapRedBlue(word);
        std::memcpy(out + x * 4, &word, 4);
    }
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
        swapRow(image.pixels() + static_cast<std::size_t>(y) * image.stride(),
                data + static_cast<std::size_t>(y) * static_cast<std::size_t>(surfaceStride),
                image.pixelWidth());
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
        swapRow(data + static_cast<std::size_t>(y) * static_cast<std::size_t>(surfaceStride),
                image.pixels() + static_cast<std::size_t>(y) * image.stride(), width);
    }
    return image;
}

} // namespace tendril::platform
