/*
 * Wraps one Cairo ARGB32 image surface and its context. The transform calls change the context's
 * matrix. drawImage paints through a temporary surface copied from an Image, and makeImage copies
 * the surface back out.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>

namespace tendril::platform {

namespace {

// The product is taken in long long so that no int multiplication can overflow. 10000 × 7000 (70
// million) is refused, and so is any zero or negative side.
bool admitted(int width, int height) {
    return width > 0 && height > 0 && static_cast<long long>(width) * height <= Canvas::maxPixels;
}

} // namespace

// width_ and height_ are declared before surface_, so a refused size is already 0 × 0 when the
// surface is created.
Canvas::Canvas(int width, int height)
    : width_(admitted(width, height) ? width : 0), height_(admitted(width, height) ? height : 0),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      context_(cairo_create(surface_.get())) {}

// The context's status also reports a surface that failed to be created.
bool Canvas::ok() const { return cairo_status(context_.get()) == CAIRO_STATUS_SUCCESS; }

void Canvas::translate(double dx, double dy) { cairo_translate(context_.get(), dx, dy); }

void Canvas::rotate(double radians) { cairo_rotate(context_.get(), radians); }

void Canvas::scale(double sx, double sy) { cairo_scale(context_.get(), sx, sy); }

void Canvas::drawImage(const Image& image, double x, double y, double width, double height) {
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0 || width == 0 || height == 0) {
        return;
    }
    const CairoSurface source = makeCairoSurface(image);
    cairo_t* cr = context_.get();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The scale maps the image's pixel grid onto the target rectangle. save and restore keep the
    // caller's matrix and source.
    cairo_scale(cr, width / image.pixelWidth(), height / image.pixelHeight());
    cairo_set_source_surface(cr, source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Pad rather than fade to transparent at the picture's own edges when scaling.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, image.pixelWidth(), image.pixelHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

Image Canvas::makeImage(float scale) const { return imageFromCairoSurface(surface_.get(), scale); }

} // namespace tendril::platform
