/*
 * Draws the small pieces of artwork: placeholders, gender and child marks, the three slices of a
 * stretchable card, headers, badges, banners, upload marks, chat bubbles and about-page
 * decorations. Each painter fills whatever canvas it gets, mostly sizing from its width and
 * height. cardPiece, chatBubble and inputBar also use fixed point offsets that assume the
 * catalogue's sizes. They mix Canvas helpers with raw cairo calls, and some set cairo dash or
 * operator state on the context.
 */
#include "Painters.h"

#include <cmath>

namespace tendril::artwork {

void avatarPlaceholder(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundedRect(0, 0, w, h, 0);
    c.fillVertical(palette::blush, palette::brandLight.mix(palette::blush, 0.4), 0, h);
    // The baby glyph sits slightly below centre, at 54% of the height, and fills 72% of the
    // shorter side.
    drawGlyph(c, Glyph::Baby, w / 2, h * 0.54, std::min(w, h) * 0.72, palette::paper);
}

void picturePlaceholder(Canvas& c, bool withCard) {
    const double w = c.width(), h = c.height();
    c.roundedRect(0, 0, w, h, withCard ? 7 : 0);
    c.fill(palette::cream);
    if (withCard) {
        // Insetting the 1-point outline by 0.5 keeps the whole stroke inside the canvas.
        c.roundedRect(0.5, 0.5, w - 1, h - 1, 7);
        c.stroke(palette::rule, 1);
    }
    drawGlyph(c, Glyph::Picture, w / 2, h / 2, std::min(w, h) * 0.4, palette::brandLight);
}

void tileBack(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(2, 2, w - 4, h - 4, 7, 2, palette::ink.withAlpha(0.15));
    c.roundedRect(1, 1, w - 2, h - 2, 7);
    c.fill(palette::paper);
}

void genderIcon(Canvas& c, bool male, bool selected) {
    // Taking 0.5 off the half-size keeps the 1- to 1.2-point ring almost entirely inside the
    // canvas. Selected fills the disc with the tint and draws the glyph in paper, and unselected
    // reverses that.
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 0.5;
    Colour tint = male ? palette::sky : palette::brand;
    c.circle(w / 2, h / 2, r);
    c.fill(selected ? tint : palette::paper, true);
    c.stroke(tint, selected ? 1 : 1.2);
    drawGlyph(c, male ? Glyph::Mars : Glyph::Venus, w / 2, h / 2, r * 1.7, selected ? palette::paper : tint);
}

void childIcon(Canvas& c, bool boy) {
    const double w = c.width(), h = c.height();
    Colour tint = boy ? palette::sky : palette::brand;
    // The head is a circle at 26% of the height with radius 0.3w. The body below it is a rounded
    // block for a boy and a triangle dress running from the neck to the bottom corners for a girl.
    c.circle(w / 2, h * 0.26, w * 0.3);
    c.fill(tint);
    cairo_t* cr = c.cr();
    if (boy) {
        c.roundedRect(w * 0.15, h * 0.5, w * 0.7, h * 0.48, w * 0.3, 1);
    } else {
        cairo_move_to(cr, w / 2, h * 0.5);
        cairo_line_to(cr, w * 0.98, h);
        cairo_line_to(cr, w * 0.02, h);
        cairo_close_path(cr);
    }
    c.fill(tint);
}

void cardPiece(Canvas& c, int style, CardPiece piece) {
    // Style 1: the "today" frame (coral dashed edge); 2: the quote box under a message (cream,
    // with a notch pointing up at the quoted text); 4: a plain white message card.
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    Colour face = style == 2 ? palette::cream : palette::paper;
    Colour edge = style == 1 ? palette::brandLight : palette::rule;
    // r is 6 for styles 1 and 4, while style 2 caps it at the piece height. With h = 4, r is 4.
    const double r = std::min(6.0, style == 2 ? h : 6.0);
    // The dash is set before the switch, so every stroke of a style-1 piece is dashed.
    if (style == 1) {
        const double dash[] = {4, 3};
        cairo_set_dash(cr, dash, 2, 0);
    }
    switch (piece) {
    case CardPiece::Top: {
        // Style 2 starts its box at 6.5 to leave room for the notch that rises to 0.5. Style 1
        // starts 7 points above the bottom, with the heart just above at h - 8. Other styles start
        // at 0.5.
        double top = style == 2 ? 6.5 : (style == 1 ? h - 7 : 0.5);
        if (style == 1) {
            // A little ribbon heart marks the day.
            drawGlyph(c, Glyph::Heart, 20, top - 1, 12, palette::brand);
        }
        // The box is made taller than the canvas so that only its top corners fall inside.
        c.roundedRect(0.5, top, w - 1, h - top + r + 2, r, 0);
        c.fill(face, true);
        c.stroke(edge, 1);
        if (style == 2) {
            // The notch is drawn solid. Filling it with the face colour covers the box's top edge
            // under it, and its own two sides are then stroked.
            cairo_set_dash(cr, nullptr, 0, 0);
            cairo_move_to(cr, 14, top + 1);
            cairo_line_to(cr, 20, 0.5);
            cairo_line_to(cr, 26, top + 1);
            c.fill(face, true);
            c.stroke(edge, 1);
        }
        // The sides continue into the centre piece, so the bottom of this one is cut off.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, 0, h, w, r + 4);
        cairo_fill(cr);
        break;
    }
    // The face plus two 1-point side lines at 0.5 and w - 0.5 let this slice stack between the top
    // and foot pieces.
    case CardPiece::Centre:
        cairo_rectangle(cr, 0.5, 0, w - 1, h);
        c.fill(face);
        cairo_move_to(cr, 0.5, 0);
        cairo_line_to(cr, 0.5, h);
        cairo_move_to(cr, w - 0.5, 0);
        cairo_line_to(cr, w - 0.5, h);
        c.stroke(edge, 1);
        break;
    case CardPiece::Foot:
        // The rectangle starts r + 2 points above the canvas, so only its lower part shows. The
        // min caps the value at h - 0.5; with h = 4 that is 3.5.
        c.roundedRect(0.5, -r - 2, w - 1, h + r + 1.5, 0, std::min(r, h - 0.5));
        c.fill(face, true);
        c.stroke(edge, 1);
        break;
    }
}

void dayHeader(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundedRect(0, 0, w, h, 0);
    c.fillVertical(palette::cream, palette::blush.mix(palette::cream, 0.5), 0, h);
    // A brand dot at (5, 11) and a rule along the bottom half-pixel, inset 10 points at each end.
    c.circle(5, 11, 3);
    c.fill(palette::brand);
    cairo_move_to(c.cr(), 10, h - 0.5);
    cairo_line_to(c.cr(), w - 10, h - 0.5);
    c.stroke(palette::rule, 1);
}

void takePhotoMarker(Canvas& c) {
    const double w = c.width(), h = c.height();
    const double dash[] = {4, 3};
    c.roundedRect(1.5, 1.5, w - 3, h - 3, 8);
    c.fill(palette::blush.mix(palette::paper, 0.4), true);
    // The dash is set only for the outline and cleared straight after, so the glyphs that follow
    // are drawn solid.
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.stroke(palette::brand, 1.5);
    cairo_set_dash(c.cr(), nullptr, 0, 0);
    drawGlyph(c, Glyph::Camera, w / 2, h / 2 - 2, std::min(w, h) * 0.42, palette::brand);
    // A small brand disc with a plus sits over the camera's lower right, at (72%, 70%) of the
    // canvas.
    c.circle(w * 0.72, h * 0.7, std::min(w, h) * 0.13);
    c.fill(palette::brand);
    drawGlyph(c, Glyph::Plus, w * 0.72, h * 0.7, std::min(w, h) * 0.16, palette::paper);
}

void ageBadge(Canvas& c, bool strong) {
    const double w = c.width(), h = c.height();
    // A radius of h/2 gives a pill with fully round ends.
    c.roundedRect(0, 0, w, h, h / 2);
    c.fill(strong ? palette::brand.withAlpha(0.88) : palette::ink.withAlpha(0.55));
}

void separator(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_move_to(c.cr(), 0, h / 2);
    cairo_line_to(c.cr(), w, h / 2);
    // A dotted line at mid-height: 2 points on, 2 off.
    const double dash[] = {2, 2};
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.stroke(palette::rule.mix(palette::inkSoft, 0.2), 1);
}

void inputBar(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundedRect(0, 0, w, h, 0);
    c.fillVertical(palette::cream, palette::blush.mix(palette::cream, 0.6), 0, h);
    // A 1-point brand line along the top half-pixel separates the bar from the content above it.
    cairo_move_to(c.cr(), 0, 0.5);
    cairo_line_to(c.cr(), w, 0.5);
    c.stroke(palette::brandLight, 1);
    // The white well behind the text view (x 7, y 8, 237 × 58).
    c.roundedRect(7, 8, 237, h - 15, 6);
    c.fill(palette::paper, true);
    c.stroke(palette::rule, 1);
}

void newMark(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundedRect(0.5, 1, w - 1, h - 2, 4);
    c.fill(palette::brand);
    c.text("新", 0, 1, w, h - 2, 10, palette::paper, true);
}

void tipBanner(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(2, 2, w - 4, h - 5, 8, 2, palette::ink.withAlpha(0.15));
    c.roundedRect(1, 1, w - 2, h - 4, 8);
    c.fill(palette::cream, true);
    c.stroke(palette::brandLight, 1);
}

void uploadBanner(Canvas& c) {
    c.roundedRect(0, 0, c.width(), c.height(), 0);
    c.fill(palette::brandDeep.withAlpha(0.78));
}

void uploadMark(Canvas& c, bool round) {
    // The round form is a disc with a paper outline and an upload glyph at 70% of the shorter
    // side.
    const double w = c.width(), h = c.height(), s = std::min(w, h);
    if (round) {
        c.circle(w / 2, h / 2, s / 2 - 0.5);
        c.fill(palette::brand, true);
        c.stroke(palette::paper, 1);
        drawGlyph(c, Glyph::Upload, w / 2, h / 2, s * 0.7, palette::paper);
        return;
    }
    // A small cloud with the arrow through it.
    cairo_t* cr = c.cr();
    // Three circles and a rectangle go into one path and are filled once, so they merge into a
    // single cloud shape.
    c.circle(w * 0.32, h * 0.6, h * 0.3);
    c.circle(w * 0.55, h * 0.45, h * 0.38);
    c.circle(w * 0.76, h * 0.62, h * 0.28);
    cairo_rectangle(cr, w * 0.3, h * 0.6, w * 0.48, h * 0.3);
    c.fill(palette::paper);
    drawGlyph(c, Glyph::Upload, w * 0.54, h * 0.6, h * 0.62, palette::brand);
}

void plainIcon(Canvas& c, Glyph glyph, Colour colour) {
    // The glyph's square is the canvas's shorter side, centred.
    drawGlyph(c, glyph, c.width() / 2, c.height() / 2, std::min(c.width(), c.height()), colour);
}

void chatBubble(Canvas& c, bool own) {
    const double w = c.width(), h = c.height(), tail = 7;
    cairo_t* cr = c.cr();
    // An own bubble keeps its body at the left with the tail on the right, and any other bubble
    // shifts its body right by the tail width. With w = 200 and own set, the body spans 0.5 to
    // 192.5 and the tail runs from x 192 to a tip at 199.5.
    double x = own ? 0.5 : tail + 0.5;
    c.roundedRect(x, 0.5, w - tail - 1, h - 1, 10);
    double edge = own ? w - tail - 1 : tail + 1;
    double tip = own ? w - 0.5 : 0.5;
    // The tail triangle goes into the same path as the body, so one fill and one stroke draw them
    // as a single outline. It spans y 12 to 22 with its tip at y 16.
    cairo_move_to(cr, edge, 12);
    cairo_line_to(cr, tip, 16);
    cairo_line_to(cr, edge, 22);
    cairo_close_path(cr);
    c.fill(own ? palette::blush : palette::paper, true);
    c.stroke(own ? palette::brandLight : palette::rule, 1);
}

void aboutDecoration(Canvas& c, int which) {
    const double w = c.width(), h = c.height();
    // Decoration 1 is two overlapping hearts, a large brand one and a smaller light one. Any other
    // value draws the tendril and the name.
    if (which == 1) {
        drawGlyph(c, Glyph::Heart, w * 0.3, h * 0.55, h * 0.8, palette::brand);
        drawGlyph(c, Glyph::Heart, w * 0.72, h * 0.4, h * 0.55, palette::brandLight);
        return;
    }
    // A curling tendril with a leaf, and the name.
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 4, h * 0.7);
    cairo_curve_to(cr, 10, h * 0.1, 20, h * 0.95, 26, h * 0.35);
    c.stroke(palette::leaf, 1.5);
    cairo_move_to(cr, 26, h * 0.35);
    cairo_curve_to(cr, 30, h * 0.05, 36, h * 0.1, 34, h * 0.3);
    cairo_curve_to(cr, 32, h * 0.45, 28, h * 0.45, 26, h * 0.35);
    c.fill(palette::leaf);
    c.text("Tendril", 28, 0, w - 28, h, 15, palette::brand, true);
}

} // namespace tendril::artwork
