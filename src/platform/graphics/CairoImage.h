#pragma once

#include "platform/graphics/Image.h"

#include <memory>

#include <cairo.h>

namespace tendril::platform {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using CairoContext = std::unique_ptr<cairo_t, CairoContextDeleter>;

// Cairo keeps premultiplied ARGB in native 32-bit words (blue first in memory on this
// machine); Image keeps RGBA bytes. These copy between the two, so the stored bitmap
// (not its orientation) crosses over. Any thread may call them.
CairoSurface makeCairoSurface(const Image& image);
// `surface` must be a CAIRO_FORMAT_ARGB32 image surface; it is flushed first.
Image imageFromCairoSurface(cairo_surface_t* surface, float scale = 1.0f);

} // namespace tendril::platform
