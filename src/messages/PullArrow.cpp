#include "messages/PullArrow.h"

#include "platform/graphics/Canvas.h"

#include <cairo.h>

namespace tendril {

using namespace platform;

namespace {

ImageRef drawArrow(bool pointsDown) {
    constexpr double scale = 2;
    constexpr double width = 23;
    constexpr double height = 40;
    Canvas canvas(static_cast<int>(width * scale), static_cast<int>(height * scale));
    cairo_t* cr = canvas.context();
    cairo_scale(cr, scale, scale);
    if (!pointsDown) {
        cairo_translate(cr, width, height);
        cairo_rotate(cr, 3.141592653589793);
    }
    // Brand-tinted grey: a shaft and a head, pointing down.
    cairo_set_source_rgba(cr, 0.55, 0.45, 0.44, 1);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, width / 2, 3);
    cairo_line_to(cr, width / 2, height - 8);
    cairo_stroke(cr);
    cairo_move_to(cr, 3, height - 15);
    cairo_line_to(cr, width / 2, height - 2);
    cairo_line_to(cr, width - 3, height - 15);
    cairo_close_path(cr);
    cairo_fill(cr);
    return std::make_shared<const Image>(canvas.makeImage(static_cast<float>(scale)));
}

} // namespace

ImageRef pullArrowPicture(bool pointsDown) {
    // Pictures are immutable and shared; views only ever read them on the main thread.
    static const ImageRef down = drawArrow(true);
    static const ImageRef up = drawArrow(false);
    return pointsDown ? down : up;
}

} // namespace tendril
