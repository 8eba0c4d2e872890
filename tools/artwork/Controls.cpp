/*
 * Painters for the bars, buttons, rows and switches. Each reads its size from the canvas and picks
 * its colours from the palette according to its state flags. The usual sequence is to build a
 * path, fill it with keepPath set, then stroke the same outline. Some painters build on others:
 * iconButton draws over barButton, a non-primary wideButton is a lightButton, and authTab tints a
 * segment.
 */
#include "Painters.h"

#include <cmath>

namespace tendril::artwork {

void tabBarBackground(Canvas& c) {
    // The bump circle has its centre at y = 32 and radius 34, so it reaches up to y = -2. That is
    // why the gradient starts at top - 16 and paints the whole bump.
    const double top = 14, w = c.width(), h = c.height();
    // The raised middle tab sits in a soft bump above the bar.
    c.circle(w / 2, top + 18, 34);
    // A radius of 0 makes a plain rectangle. It joins the circle in one path, so a single fill
    // covers the bar and the bump as one shape.
    c.roundedRect(0, top, w, h - top, 0);
    c.fillVertical(palette::paper, palette::cream, top - 16, h);
    // The rule traces the outline: along the top at y = 14.5, up over the bump, then on to the
    // right edge. The arc's ends at the angles π+0.56 and 2π-0.56 fall at about y = 14.2, so the
    // arc meets both straight pieces.
    cairo_move_to(c.cr(), 0, top + 0.5);
    cairo_line_to(c.cr(), w / 2 - 33, top + 0.5);
    cairo_arc(c.cr(), w / 2, top + 18, 33.5, M_PI + 0.56, -0.56);
    cairo_line_to(c.cr(), w, top + 0.5);
    c.stroke(palette::rule, 1);
}

void tabButton(Canvas& c, Glyph glyph, std::string_view label, bool selected, bool large) {
    const double w = c.width(), h = c.height();
    // The large tab is the raised camera button: at 81 by 55 points, r = 55 / 2 - 2 = 25.5.
    if (large) {
        double r = std::min(w, h) / 2 - 2;
        c.shadow(w / 2 - r, h / 2 - r, 2 * r, 2 * r, r, 3, palette::brandDeep.withAlpha(0.25));
        c.circle(w / 2, h / 2, r);
        c.fillVertical(selected ? palette::brandDark : palette::brandLight,
                       selected ? palette::brandDeep : palette::brand, 0, h);
        // The light ring is stroked 1.5 points inside the disc's edge, so the gradient shows on
        // both sides of it.
        c.circle(w / 2, h / 2, r - 1.5);
        c.stroke(palette::paper.withAlpha(0.7), 1.5);
        drawGlyph(c, glyph, w / 2, h / 2, r * 1.05, palette::paper);
        return;
    }
    // A small tab puts a 20-point glyph centred at y = 16 and its label in the band from y = 28 to
    // 40. A selected small tab also gets a blush pill behind both.
    Colour tint = selected ? palette::brand : palette::inkSoft;
    if (selected) {
        c.roundedRect(3, 2, w - 6, h - 4, 10);
        c.fill(palette::blush);
    }
    drawGlyph(c, glyph, w / 2, 16, 20, tint);
    c.text(label, 0, 28, w, 12, 10, tint, selected);
}

void badge(Canvas& c) {
    // The count label is laid in the top 16 points, so the pill sits there too.
    const double w = c.width();
    // The count label uses the top rows of the badge, so both pills sit there. The outer radius of
    // 8.5 is half of the 17-point height, which keeps the ends fully round at any width. The paper
    // pill shows as a ring 1.5 points wide around the red one.
    c.roundedRect(1, 1, w - 2, 17, 8.5);
    c.fill(palette::paper);
    c.roundedRect(2.5, 2.5, w - 5, 14, 7);
    c.fillVertical(Colour::rgb(240, 96, 88), Colour::rgb(214, 64, 60), 2.5, 16.5);
}

void navigationBar(Canvas& c) {
    c.roundedRect(0, 0, c.width(), c.height(), 0);
    c.fillVertical(palette::brand.mix(palette::paper, 0.08), palette::brand, 0, c.height());
    // The half-point offset centres the 1-point line on the last row of points, so none of it
    // falls outside the canvas.
    cairo_move_to(c.cr(), 0, c.height() - 0.5);
    cairo_line_to(c.cr(), c.width(), c.height() - 0.5);
    c.stroke(palette::brandDark, 1);
}

void backButton(Canvas& c, bool pressed) {
    const double w = c.width(), h = c.height(), tip = 11;
    cairo_t* cr = c.cr();
    // The arrow-shaped outline has its point at x = 1.5 at mid-height. Slanted edges run to x =
    // 11, and the right corners are rounded with radius 5.5.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 1.5, h / 2);
    cairo_line_to(cr, tip, 3);
    cairo_arc(cr, w - 7, 8, 5.5, -M_PI / 2, 0);
    cairo_arc(cr, w - 7, h - 8, 5.5, 0, M_PI / 2);
    cairo_line_to(cr, tip, h - 3);
    cairo_close_path(cr);
    Colour face = pressed ? palette::brandDeep : palette::brandDark;
    c.fillVertical(face.mix(palette::paper, 0.12), face, 0, h, true);
    c.stroke(palette::paper.withAlpha(0.55), 1);
}

void barButton(Canvas& c, bool pressed) {
    const double w = c.width(), h = c.height();
    c.roundedRect(1.5, 3, w - 3, h - 6, 6);
    Colour face = pressed ? palette::brandDeep : palette::brandDark;
    c.fillVertical(face.mix(palette::paper, 0.12), face, 3, h - 3, true);
    c.stroke(palette::paper.withAlpha(0.55), 1);
}

void iconButton(Canvas& c, Glyph glyph, bool pressed) {
    barButton(c, pressed);
    drawGlyph(c, glyph, c.width() / 2, c.height() / 2, 15, palette::paper);
}

// x0 and x1 inset the outer side by one point, so its stroke stays inside the canvas. The straight
// side runs to the canvas edge, where the left and right pieces meet.
void segment(Canvas& c, bool leftSide, ButtonState state) {
    const double w = c.width(), h = c.height(), r = 7;
    cairo_t* cr = c.cr();
    double x0 = leftSide ? 1 : 0, x1 = leftSide ? w : w - 1;
    cairo_new_sub_path(cr);
    if (leftSide) {
        cairo_arc(cr, x0 + r, 3 + r, r, M_PI, 3 * M_PI / 2);
        cairo_line_to(cr, x1, 3);
        cairo_line_to(cr, x1, h - 3);
        cairo_arc(cr, x0 + r, h - 3 - r, r, M_PI / 2, M_PI);
    } else {
        cairo_move_to(cr, x0, 3);
        cairo_arc(cr, x1 - r, 3 + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x1 - r, h - 3 - r, r, 0, M_PI / 2);
        cairo_line_to(cr, x0, h - 3);
    }
    cairo_close_path(cr);
    // Selected is the darkest face, pressed is a step lighter, and normal is brand lightened 10%
    // toward paper.
    Colour face = state == ButtonState::Selected  ? palette::brandDeep
                  : state == ButtonState::Pressed ? palette::brandDark
                                                  : palette::brand.mix(palette::paper, 0.1);
    c.fillVertical(face.mix(palette::paper, 0.1), face, 3, h - 3, true);
    c.stroke(palette::paper.withAlpha(0.7), 1);
}

void lightButton(Canvas& c, bool pressed) {
    const double w = c.width(), h = c.height();
    // The half-point inset keeps the whole 1-point stroke inside the canvas.
    c.roundedRect(0.5, 0.5, w - 1, h - 1, 5);
    c.fillVertical(pressed ? palette::blush : palette::paper, pressed ? palette::brandLight : palette::cream,
                   0, h, true);
    c.stroke(pressed ? palette::brand : palette::rule.mix(palette::inkSoft, 0.3), 1);
}

void wideButton(Canvas& c, bool pressed, bool primary) {
    const double w = c.width(), h = c.height();
    if (!primary) {
        lightButton(c, pressed);
        return;
    }
    // The face runs from y = 1 to h - 3, which leaves room for the shadow under it.
    c.shadow(2, 2, w - 4, h - 5, 8, 2, palette::brandDeep.withAlpha(pressed ? 0.1 : 0.22));
    c.roundedRect(1, 1, w - 2, h - 4, 8);
    Colour face = pressed ? palette::brandDark : palette::brand;
    c.fillVertical(face.mix(palette::paper, 0.12), face, 0, h);
}

void listRow(Canvas& c, RowPosition position) {
    const double w = c.width(), h = c.height(), r = 8;
    // Only gets both rounded ends, First gets a rounded top, Last gets a rounded bottom, and
    // Middle gets neither.
    double top = (position == RowPosition::First || position == RowPosition::Only) ? r : 0;
    double bottom = (position == RowPosition::Last || position == RowPosition::Only) ? r : 0;
    // With a rounded bottom, the height h - 1 keeps the bottom stroke inside the canvas. Otherwise
    // the rectangle reaches h + 0.5, so its bottom edge lies off the canvas and is replaced by the
    // rule below, which is inset 12 points from the left.
    c.roundedRect(0.5, 0.5, w - 1, h - (bottom > 0 ? 1 : 0), top, bottom);
    c.fill(palette::paper, true);
    c.stroke(palette::rule, 1);
    if (bottom == 0) {
        // Rows below draw their own top edge; this keeps one hairline between rows.
        cairo_move_to(c.cr(), 12, h - 0.5);
        cairo_line_to(c.cr(), w - 1, h - 0.5);
        c.stroke(palette::rule, 1);
    }
}

void closeButton(Canvas& c, bool pressed) {
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 1;
    c.circle(w / 2, h / 2, r);
    c.fill(pressed ? palette::brandDeep : palette::ink.withAlpha(0.75));
    // The circle is added again for the ring because the fill above ran without keepPath.
    c.circle(w / 2, h / 2, r);
    c.stroke(palette::paper, 1.5);
    drawGlyph(c, Glyph::Cross, w / 2, h / 2, r * 1.3, palette::paper);
}

void radio(Canvas& c, bool on) {
    // At 16 points, r is 7 and the dot inside a selected radio has a radius of 3.85.
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 1;
    c.circle(w / 2, h / 2, r);
    c.fill(palette::paper, true);
    c.stroke(on ? palette::brand : palette::inkSoft, 1.2);
    if (on) {
        c.circle(w / 2, h / 2, r * 0.55);
        c.fill(palette::brand);
    }
}

void authTab(Canvas& c, std::string_view label, bool selected, bool leftSide) {
    segment(c, leftSide, selected ? ButtonState::Selected : ButtonState::Normal);
    if (!selected) {
        // Unselected tabs recede: a pale face with coral text.
        cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
        c.roundedRect(0, 0, c.width(), c.height(), 0);
        c.fill(palette::paper.withAlpha(0.85));
        cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    }
    c.text(label, 0, 0, c.width(), c.height(), 14, selected ? palette::paper : palette::brand, true);
}

void toolIcon(Canvas& c, Glyph glyph, bool highlighted) {
    const double w = c.width(), h = c.height(), s = std::min(w, h);
    // The glyph takes 80% of the shorter side: 24 points on the 30-point tools and 32 points on
    // hf1.
    drawGlyph(c, glyph, w / 2, h / 2, s * 0.8, highlighted ? palette::brand : palette::inkSoft);
}

} // namespace tendril::artwork
