/*
 * Draws the shared icons. drawGlyph places one glyph centred at (cx, cy) with every length given
 * as a fraction of s, so one shape serves every size. Holes are cut with CAIRO_OPERATOR_CLEAR,
 * which makes that area of the surface transparent, including anything the caller painted beneath
 * the glyph. The whole switch runs between cairo_save and cairo_restore, so line caps, joins and
 * the operator never carry over to the caller. heartPath, bubblePath and line only build paths;
 * painting them is left to the cases that call them.
 */
#include "Glyphs.h"

#include <cmath>

namespace tendril::artwork {
namespace {

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

// The path starts at the bottom point. Two curves rise to the left lobe and come down to the notch
// at cy - 0.2s, then two mirrored curves finish the right side.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.36 * s);
    cairo_curve_to(cr, cx - 0.55 * s, cy - 0.02 * s, cx - 0.42 * s, cy - 0.46 * s, cx - 0.2 * s,
                   cy - 0.4 * s);
    cairo_curve_to(cr, cx - 0.08 * s, cy - 0.37 * s, cx - 0.02 * s, cy - 0.3 * s, cx, cy - 0.2 * s);
    cairo_curve_to(cr, cx + 0.02 * s, cy - 0.3 * s, cx + 0.08 * s, cy - 0.37 * s, cx + 0.2 * s, cy - 0.4 * s);
    cairo_curve_to(cr, cx + 0.42 * s, cy - 0.46 * s, cx + 0.55 * s, cy - 0.02 * s, cx, cy + 0.36 * s);
    cairo_close_path(cr);
}

// The tail is a separate subpath that overlaps the bottom of the body (the body ends at cy +
// 0.22s, and the tail starts at cy + 0.18s), so one fill draws the bubble as a single shape.
void bubblePath(Canvas& c, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    c.roundedRect(cx - 0.42 * s, cy - 0.34 * s, 0.84 * s, 0.56 * s, 0.18 * s);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 0.2 * s, cy + 0.18 * s);
    cairo_line_to(cr, cx - 0.26 * s, cy + 0.4 * s);
    cairo_line_to(cr, cx + 0.02 * s, cy + 0.2 * s);
    cairo_close_path(cr);
}

} // namespace

void drawGlyph(Canvas& c, Glyph glyph, double cx, double cy, double s, Colour colour) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The line width scales with the glyph but never drops below 1 point: s = 20 gives 1.8, while
    // s = 10 would give 0.9 and is raised to 1.
    const double stroke = std::max(1.0, 0.09 * s);
    switch (glyph) {
    case Glyph::Home:
        cairo_move_to(cr, cx - 0.42 * s, cy - 0.02 * s);
        cairo_line_to(cr, cx, cy - 0.4 * s);
        cairo_line_to(cr, cx + 0.42 * s, cy - 0.02 * s);
        c.stroke(colour, stroke);
        // The body has corners of 0.02s on top and 0.08s at the bottom. The door is then cut out
        // of it with square bottom corners.
        c.roundedRect(cx - 0.3 * s, cy - 0.1 * s, 0.6 * s, 0.48 * s, 0.02 * s, 0.08 * s);
        c.fill(colour);
        c.roundedRect(cx - 0.08 * s, cy + 0.12 * s, 0.16 * s, 0.26 * s, 0.06 * s, 0);
        // The operator stays CLEAR until the cairo_restore at the end; nothing else is drawn in
        // this case after the cut.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        break;
    case Glyph::Heart:
        heartPath(cr, cx, cy, s);
        c.fill(colour);
        break;
    case Glyph::HeartOutline:
        heartPath(cr, cx, cy, s * 0.92);
        c.stroke(colour, stroke);
        break;
    case Glyph::Camera:
        c.roundedRect(cx - 0.45 * s, cy - 0.24 * s, 0.9 * s, 0.6 * s, 0.12 * s);
        c.fill(colour);
        c.roundedRect(cx - 0.18 * s, cy - 0.36 * s, 0.36 * s, 0.16 * s, 0.05 * s);
        c.fill(colour);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        c.circle(cx, cy + 0.06 * s, 0.2 * s);
        cairo_fill(cr);
        // The lens dot is drawn after the hole, so the operator must be back to OVER, or the dot
        // would be erased too.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        c.circle(cx, cy + 0.06 * s, 0.11 * s);
        c.fill(colour);
        break;
    case Glyph::Bubble:
        bubblePath(c, cx, cy, s);
        c.fill(colour);
        break;
    case Glyph::BubbleOutline:
        c.roundedRect(cx - 0.38 * s, cy - 0.3 * s, 0.76 * s, 0.5 * s, 0.16 * s);
        c.stroke(colour, stroke);
        cairo_move_to(cr, cx - 0.18 * s, cy + 0.2 * s);
        cairo_line_to(cr, cx - 0.24 * s, cy + 0.38 * s);
        cairo_line_to(cr, cx + 0.02 * s, cy + 0.2 * s);
        c.stroke(colour, stroke);
        // All three dots are added first and painted with one fill.
        for (int i = -1; i <= 1; ++i) c.circle(cx + i * 0.16 * s, cy - 0.05 * s, 0.045 * s);
        c.fill(colour);
        break;
    case Glyph::Gear: {
        // Each tooth is described once, pointing up, in a frame moved to the centre and turned by
        // a multiple of 45°. Saving and restoring around each tooth stops the turns from adding
        // up.
        for (int i = 0; i < 8; ++i) {
            double angle = i * M_PI / 4;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, angle);
            c.roundedRect(-0.07 * s, -0.44 * s, 0.14 * s, 0.2 * s, 0.03 * s);
            c.fill(colour);
            cairo_restore(cr);
        }
        // The hub's radius of 0.3s covers the inner ends of the teeth, which reach in to 0.24s.
        c.circle(cx, cy, 0.3 * s);
        c.fill(colour);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        c.circle(cx, cy, 0.12 * s);
        cairo_fill(cr);
        break;
    }
    case Glyph::Grid:
        // The squares are 0.34s wide with a pitch of 0.42s, so the grid spans from -0.38s to
        // +0.38s (-0.38 + 0.42 + 0.34) around the centre.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                c.roundedRect(cx - 0.38 * s + col * 0.42 * s, cy - 0.38 * s + row * 0.42 * s, 0.34 * s,
                              0.34 * s, 0.06 * s);
        c.fill(colour);
        break;
    case Glyph::Timeline:
        for (int row = 0; row < 3; ++row) {
            double y = cy - 0.3 * s + row * 0.3 * s;
            c.circle(cx - 0.3 * s, y, 0.07 * s);
            c.fill(colour);
            line(cr, cx - 0.12 * s, y, cx + 0.38 * s, y);
            c.stroke(colour, stroke);
        }
        break;
    case Glyph::People:
        c.circle(cx - 0.14 * s, cy - 0.16 * s, 0.15 * s);
        c.fill(colour);
        c.roundedRect(cx - 0.42 * s, cy + 0.04 * s, 0.56 * s, 0.34 * s, 0.17 * s, 0.04 * s);
        c.fill(colour);
        c.circle(cx + 0.2 * s, cy - 0.1 * s, 0.12 * s);
        // The second figure uses 80% of the given colour's own alpha, so a translucent colour
        // stays translucent.
        c.fill(colour.withAlpha(colour.a * 0.8));
        c.roundedRect(cx + 0.02 * s, cy + 0.08 * s, 0.4 * s, 0.28 * s, 0.14 * s, 0.04 * s);
        c.fill(colour.withAlpha(colour.a * 0.8));
        break;
    case Glyph::Plus:
        line(cr, cx - 0.32 * s, cy, cx + 0.32 * s, cy);
        line(cr, cx, cy - 0.32 * s, cx, cy + 0.32 * s);
        // The Plus, Cross, Check and BackArrow cases stroke at a fixed fraction of s and ignore
        // the 1-point floor used for other lines.
        c.stroke(colour, 0.16 * s);
        break;
    case Glyph::Upload:
        line(cr, cx, cy + 0.3 * s, cx, cy - 0.3 * s);
        cairo_move_to(cr, cx - 0.24 * s, cy - 0.08 * s);
        cairo_line_to(cr, cx, cy - 0.32 * s);
        cairo_line_to(cr, cx + 0.24 * s, cy - 0.08 * s);
        c.stroke(colour, 0.13 * s);
        break;
    case Glyph::Phone:
        c.roundedRect(cx - 0.24 * s, cy - 0.44 * s, 0.48 * s, 0.88 * s, 0.1 * s);
        c.stroke(colour, stroke);
        c.circle(cx, cy + 0.3 * s, 0.05 * s);
        c.fill(colour);
        break;
    case Glyph::Computer:
        c.roundedRect(cx - 0.42 * s, cy - 0.34 * s, 0.84 * s, 0.54 * s, 0.06 * s);
        c.stroke(colour, stroke);
        line(cr, cx - 0.22 * s, cy + 0.38 * s, cx + 0.22 * s, cy + 0.38 * s);
        line(cr, cx, cy + 0.2 * s, cx, cy + 0.38 * s);
        c.stroke(colour, stroke);
        break;
    case Glyph::Picture:
        c.roundedRect(cx - 0.42 * s, cy - 0.32 * s, 0.84 * s, 0.64 * s, 0.08 * s);
        c.stroke(colour, stroke);
        c.circle(cx + 0.18 * s, cy - 0.12 * s, 0.08 * s);
        c.fill(colour);
        cairo_move_to(cr, cx - 0.36 * s, cy + 0.26 * s);
        cairo_line_to(cr, cx - 0.1 * s, cy - 0.04 * s);
        cairo_line_to(cr, cx + 0.08 * s, cy + 0.14 * s);
        cairo_line_to(cr, cx + 0.18 * s, cy + 0.06 * s);
        cairo_line_to(cr, cx + 0.36 * s, cy + 0.26 * s);
        cairo_close_path(cr);
        c.fill(colour);
        break;
    case Glyph::Baby:
        // A round face with a curl on top: the default picture of a baby without a photo.
        c.circle(cx, cy + 0.06 * s, 0.36 * s);
        c.fill(colour);
        cairo_move_to(cr, cx - 0.04 * s, cy - 0.3 * s);
        cairo_curve_to(cr, cx - 0.04 * s, cy - 0.48 * s, cx + 0.16 * s, cy - 0.48 * s, cx + 0.12 * s,
                       cy - 0.36 * s);
        c.stroke(colour, stroke);
        // Both eyes are cut in one fill. The mouth arc is stroked while the operator is still
        // CLEAR, so it is cut out as well. cairo_stroke is called directly here, so the line width
        // is set first.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        c.circle(cx - 0.13 * s, cy + 0.02 * s, 0.045 * s);
        c.circle(cx + 0.13 * s, cy + 0.02 * s, 0.045 * s);
        cairo_fill(cr);
        cairo_arc(cr, cx, cy + 0.12 * s, 0.1 * s, 0.15 * M_PI, 0.85 * M_PI);
        cairo_set_line_width(cr, stroke * 0.8);
        cairo_stroke(cr);
        break;
    case Glyph::Mars:
        c.circle(cx - 0.08 * s, cy + 0.08 * s, 0.22 * s);
        c.stroke(colour, stroke * 1.2);
        line(cr, cx + 0.08 * s, cy - 0.08 * s, cx + 0.34 * s, cy - 0.34 * s);
        cairo_move_to(cr, cx + 0.12 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy - 0.34 * s);
        cairo_line_to(cr, cx + 0.34 * s, cy - 0.12 * s);
        c.stroke(colour, stroke * 1.2);
        break;
    case Glyph::Venus:
        c.circle(cx, cy - 0.1 * s, 0.22 * s);
        c.stroke(colour, stroke * 1.2);
        line(cr, cx, cy + 0.12 * s, cx, cy + 0.42 * s);
        line(cr, cx - 0.14 * s, cy + 0.28 * s, cx + 0.14 * s, cy + 0.28 * s);
        c.stroke(colour, stroke * 1.2);
        break;
    case Glyph::Cross:
        line(cr, cx - 0.26 * s, cy - 0.26 * s, cx + 0.26 * s, cy + 0.26 * s);
        line(cr, cx + 0.26 * s, cy - 0.26 * s, cx - 0.26 * s, cy + 0.26 * s);
        c.stroke(colour, 0.13 * s);
        break;
    case Glyph::Check:
        cairo_move_to(cr, cx - 0.3 * s, cy);
        cairo_line_to(cr, cx - 0.08 * s, cy + 0.22 * s);
        cairo_line_to(cr, cx + 0.32 * s, cy - 0.22 * s);
        c.stroke(colour, 0.14 * s);
        break;
    case Glyph::BackArrow:
        cairo_move_to(cr, cx + 0.12 * s, cy - 0.3 * s);
        cairo_line_to(cr, cx - 0.18 * s, cy);
        cairo_line_to(cr, cx + 0.12 * s, cy + 0.3 * s);
        c.stroke(colour, 0.12 * s);
        break;
    case Glyph::Flower:
        for (int i = 0; i < 5; ++i) {
            // The five petals are spaced 72° apart, starting at the top (-π/2), and painted with
            // one fill. The centre is always gold, whatever colour is passed in.
            double angle = i * 2 * M_PI / 5 - M_PI / 2;
            c.circle(cx + std::cos(angle) * 0.24 * s, cy + std::sin(angle) * 0.24 * s, 0.19 * s);
        }
        c.fill(colour);
        c.circle(cx, cy, 0.13 * s);
        c.fill(palette::gold);
        break;
    case Glyph::Rotate:
        // Three quarters of a circle turning clockwise, its arrow head at the top.
        cairo_new_sub_path(cr);
        // The arc runs from 0.35 radians past the top, clockwise, to the left side (-π/2 + 1.5π =
        // π). Its top sits at cy - 0.26s.
        cairo_arc(cr, cx, cy + 0.04 * s, 0.3 * s, -M_PI / 2 + 0.35, -M_PI / 2 + 1.5 * M_PI);
        c.stroke(colour, stroke);
        // The arrow head is a triangle pointing right at y = cy - 0.26s, the top of the arc, where
        // the gap in the circle ends.
        cairo_move_to(cr, cx - 0.02 * s, cy - 0.42 * s);
        cairo_line_to(cr, cx + 0.2 * s, cy - 0.27 * s);
        cairo_line_to(cr, cx - 0.02 * s, cy - 0.1 * s);
        cairo_close_path(cr);
        c.fill(colour);
        break;
    case Glyph::Expand:
        // Four corners pointing outward.
        for (int sx : {-1, 1}) {
            for (int sy : {-1, 1}) {
                const double x = cx + sx * 0.36 * s, y = cy + sy * 0.36 * s;
                cairo_move_to(cr, x, y - sy * 0.2 * s);
                cairo_line_to(cr, x, y);
                cairo_line_to(cr, x - sx * 0.2 * s, y);
            }
        }
        c.stroke(colour, stroke);
        break;
    case Glyph::Calendar:
        c.roundedRect(cx - 0.38 * s, cy - 0.3 * s, 0.76 * s, 0.68 * s, 0.08 * s);
        c.stroke(colour, stroke);
        // The filled header band shares the outline's top corners and is square at the bottom. The
        // two rings rise above it to cy - 0.42s.
        c.roundedRect(cx - 0.38 * s, cy - 0.3 * s, 0.76 * s, 0.2 * s, 0.08 * s, 0);
        c.fill(colour);
        line(cr, cx - 0.18 * s, cy - 0.42 * s, cx - 0.18 * s, cy - 0.26 * s);
        line(cr, cx + 0.18 * s, cy - 0.42 * s, cx + 0.18 * s, cy - 0.26 * s);
        c.stroke(colour, stroke);
        break;
    case Glyph::Pin:
        cairo_new_sub_path(cr);
        // The arc from 0.85π to 2.15π goes over the top of the head. The line then runs down to
        // the tip at cy + 0.44s, and close_path draws the other side.
        cairo_arc(cr, cx, cy - 0.12 * s, 0.28 * s, M_PI * 0.85, M_PI * 2.15);
        cairo_line_to(cr, cx, cy + 0.44 * s);
        cairo_close_path(cr);
        c.fill(colour);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        c.circle(cx, cy - 0.12 * s, 0.11 * s);
        cairo_fill(cr);
        break;
    }
    // Restores the caller's operator, line width, cap and join, whichever case ran.
    cairo_restore(cr);
}

} // namespace tendril::artwork
