/*
 * Cairo drawing helpers for colours, rounded-rectangle paths and pictures. drawPicture() works out
 * where a picture goes for a content mode, and drawStretchable() cuts it into a nine-part grid.
 * Both pass rectangles to paintPart(), which maps a rectangle of surface pixels onto a rectangle
 * of points by clipping, translating and scaling. Picture sizes are in points and surface sizes
 * are in pixels, so a 2x surface is scaled down by half when drawn at its point size.
 */
#include "platform/render/Painting.h"

#include <algorithm>
#include <cmath>

namespace tendril::platform::painting {

void setColor(cairo_t* cr, Color color) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

void roundedRect(cairo_t* cr, Rect rect, double radius) {
    // Clamps the radius to half the shorter side: a 100x20 rectangle with radius 15 gets radius
    // 10, which makes a pill shape.
    radius = std::min({radius, rect.width() / 2, rect.height() / 2});
    // A zero or negative radius, which also results from an empty rectangle, falls back to a plain
    // rectangle path.
    if (radius <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // Starts a sub path so the first arc is not joined by a line to the current point.
    cairo_new_sub_path(cr);
    // With y pointing down, increasing angles run clockwise, so the corners are drawn top-right,
    // bottom-right, bottom-left, then top-left.
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

namespace {

// Paints the part `source` (in surface pixels) of the surface into `target` (points).
void paintPart(cairo_t* cr, cairo_surface_t* surface, Rect source, Rect target) {
    // Empty source or target rectangles are skipped, which also avoids dividing by zero below.
    if (source.width() <= 0 || source.height() <= 0 || target.width() <= 0 || target.height() <= 0) return;
    // Pixels-to-points ratio per axis: a 40-pixel-wide source drawn into a 20-point target gives
    // sx = 0.5.
    double sx = target.width() / source.width(), sy = target.height() / source.height();
    cairo_save(cr);
    cairo_rectangle(cr, target.x(), target.y(), target.width(), target.height());
    cairo_clip(cr);
    // Chosen so that the source origin lands on the target origin: after scaling, source.x * sx +
    // (target.x - source.x * sx) = target.x.
    cairo_translate(cr, target.x() - source.x() * sx, target.y() - source.y() * sy);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // Exact-size drawing needs no filtering; strong shrinking needs the better filter.
    double device = std::min(sx, sy);
    cairo_pattern_set_filter(pattern, device < 0.5 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    // PAD repeats the edge pixels beyond the surface, so filtering at a part's edge does not blend
    // in transparent pixels.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

} // namespace

void drawPicture(cairo_t* cr, cairo_surface_t* surface, Size picture, Rect target, ContentMode mode) {
    // A picture with no size draws nothing.
    if (picture.width <= 0 || picture.height <= 0) return;
    double w = target.width(), h = target.height(), iw = picture.width, ih = picture.height;
    Rect place = target;
    switch (mode) {
    // These modes keep place equal to the target, so the picture is stretched without keeping its
    // aspect ratio.
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: break;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Fit uses the smaller ratio and fill the larger. A 100x50 picture in a 50x50 target: fit
        // gives s = 0.5 and a 50x25 rectangle offset 12.5 down, fill gives s = 1 and a 100x50
        // rectangle that reaches 25 beyond each side.
        double s = mode == ContentMode::ScaleAspectFit ? std::min(w / iw, h / ih) : std::max(w / iw, h / ih);
        place = {target.x() + (w - iw * s) / 2, target.y() + (h - ih * s) / 2, iw * s, ih * s};
        break;
    }
    // The remaining modes draw the picture at its point size, centred, then pinned to whichever
    // edges the mode names. For example, TopLeft sets both x and y to the target origin.
    default: {
        double x = target.x() + (w - iw) / 2, y = target.y() + (h - ih) / 2;
        if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft)
            x = target.x();
        if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight)
            x = target.maxX() - iw;
        if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight)
            y = target.y();
        if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft ||
            mode == ContentMode::BottomRight)
            y = target.maxY() - ih;
        place = {x, y, iw, ih};
        break;
    }
    }
    // The source is the whole surface in pixels, and paintPart scales it to the picture's size in
    // points.
    double pw = cairo_image_surface_get_width(surface), ph = cairo_image_surface_get_height(surface);
    paintPart(cr, surface, {0, 0, pw, ph}, place);
}

void drawStretchable(cairo_t* cr, cairo_surface_t* surface, Size picture, Rect target) {
    double pw = cairo_image_surface_get_width(surface), ph = cairo_image_surface_get_height(surface);
    // Surface pixels per picture point: 60 pixels for a 30-point picture gives 2.
    double perPoint = pw / picture.width;
    // Caps of half the picture less the middle point, as stretchable images are made.
    double capX = std::floor((picture.width - 1) / 2), capY = std::floor((picture.height - 1) / 2);
    // An axis stretches only when the target is larger by more than 0.01 point and the cap is
    // positive. A picture 2 points wide gets a cap of floor(0.5) = 0 and never stretches.
    bool stretchX = target.width() > picture.width + 0.01 && capX > 0;
    bool stretchY = target.height() > picture.height + 0.01 && capY > 0;
    // With no stretch on either axis, the whole picture is simply scaled into the target.
    if (!stretchX && !stretchY) {
        paintPart(cr, surface, {0, 0, pw, ph}, target);
        return;
    }
    // A zero cap makes the outer columns or rows empty, so paintPart skips them and the middle
    // spans the whole axis.
    if (!stretchX) capX = 0;
    if (!stretchY) capY = 0;
    // Three columns and rows in source pixels and in target points.
    double sx[4] = {0, capX * perPoint, pw - capX * perPoint, pw};
    double sy[4] = {0, capY * perPoint, ph - capY * perPoint, ph};
    double tx[4] = {target.x(), target.x() + capX, target.maxX() - capX, target.maxX()};
    double ty[4] = {target.y(), target.y() + capY, target.maxY() - capY, target.maxY()};
    // Paints the nine cells row by row; cells of zero size return early in paintPart.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            paintPart(cr, surface, {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                      {tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]});
}

} // namespace tendril::platform::painting
