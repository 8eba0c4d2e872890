/*
 * Draws the full-canvas pages and overlays: the five numbered guide pages, empty-state tips, the
 * first-use hint overlay over a photo, three decorative photo frames and the photo tab's intake
 * card. Guide pages and tips share two helpers in the anonymous namespace: softBackground for the
 * gradient and floating spots, and medallion for the big round glyph badge. The overlay uses
 * dashedRing and hintArrow to circle and point at controls. Each painter reads the canvas size and
 * mixes Canvas helpers with raw cairo calls on c.cr(). Positions are mostly absolute points,
 * except the scaled background spots and effectOverlay's unit u.
 */
#include "Painters.h"

#include <array>
#include <cmath>

namespace tendril::artwork {
namespace {

// One guide page's content: a title, a body whose "\n" breaks it into lines, and the glyph shown
// in its medallion.
struct GuideText {
    const char* title;
    const char* body;
    Glyph glyph;
};

// Page n, counted from 1, reads entry n - 1. The count of five matches the five dots guidePage
// draws and its start button on page 5.
constexpr std::array<GuideText, 5> guideTexts{{
    {"记录宝宝的每一天", "拍下成长的每个瞬间\n按日子排好，随时翻看", Glyph::Camera},
    {"加个相框，更有味道", "旋转、调色\n春日花框、华丽金框、海浪边框", Glyph::Flower},
    {"收到亲友的祝福", "家人朋友在照片下送上祝福和喜欢\n你可以一一回复", Glyph::Heart},
    {"看看别的宝宝", "关注其他家庭的宝宝\n一起分享育儿的快乐", Glyph::People},
    {"一起慢慢长大", "宝宝的成长日记，从今天开始", Glyph::Baby},
}};

// A radius-0 rounded rect covering the whole canvas is the path for the gradient, which runs from
// cream at the top to blush at the bottom.
void softBackground(Canvas& c) {
    c.roundedRect(0, 0, c.width(), c.height(), 0);
    c.fillVertical(palette::cream, palette::blush, 0, c.height());
    // A few floating circles keep the large pages from feeling empty.
    const double spots[][3] = {{40, 70, 26}, {290, 120, 18}, {270, 400, 34}, {30, 430, 14}};
    // Each spot is {x, y, radius}. x and y come from a 320 × 480 layout and scale with the canvas,
    // while the radius does not. On a 640 × 960 canvas the first spot sits at (80, 140) with
    // radius 26.
    for (auto& spot : spots) {
        c.circle(spot[0] * c.width() / 320, spot[1] * c.height() / 480, spot[2]);
        c.fill(palette::brandLight.withAlpha(0.18));
    }
}

// The shadow is drawn first so the disc covers it. The gradient spans exactly the disc's height,
// and a thin translucent ring inset 4 points lies inside the edge. At r = 70 the glyph gets a
// 73.5-point square.
void medallion(Canvas& c, Glyph glyph, double cx, double cy, double r) {
    c.shadow(cx - r, cy - r, 2 * r, 2 * r, r, 6, palette::brandDeep.withAlpha(0.18));
    c.circle(cx, cy, r);
    c.fillVertical(palette::brandLight, palette::brand, cy - r, cy + r);
    c.circle(cx, cy, r - 4);
    c.stroke(palette::paper.withAlpha(0.6), 2);
    drawGlyph(c, glyph, cx, cy, r * 1.05, palette::paper);
}

void dashedRing(Canvas& c, double cx, double cy, double r) {
    const double dash[] = {5, 4};
    // Dash state stays on the cairo context, so it is cleared right after the ring to keep later
    // strokes solid.
    cairo_set_dash(c.cr(), dash, 2, 0);
    c.circle(cx, cy, r);
    c.stroke(palette::paper, 2);
    cairo_set_dash(c.cr(), nullptr, 0, 0);
}

// Draws an S-curve whose two control points both sit at the vertical midpoint, then two 9-point
// arrowhead strokes at the end. The atan2 gets a tiny positive x, so the angle is nearly straight
// up or straight down. For (w-80, 70) to (w-40, 44) the midpoint is y 57, so the angle is about
// -π/2. The heads then end near (w-40±4.3, 51.9), below the tip, and the arrow points up.
void hintArrow(Canvas& c, double x0, double y0, double x1, double y1) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
    c.stroke(palette::paper, 2);
    double angle = std::atan2(y1 - (y0 + y1) / 2, 0.0001);
    for (double side : {-0.5, 0.5}) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x1 - 9 * std::cos(angle + side), y1 - 9 * std::sin(angle + side));
    }
    c.stroke(palette::paper, 2);
}

} // namespace

// Only pages 1 to 5 are valid. Any other value, including 0, which wraps when cast to size_t,
// makes at() throw std::out_of_range.
void guidePage(Canvas& c, int page) {
    const GuideText& text = guideTexts.at(static_cast<std::size_t>(page - 1));
    const double w = c.width();
    softBackground(c);
    medallion(c, text.glyph, w / 2, 170, 70);
    c.text(text.title, 20, 270, w - 40, 34, 24, palette::brandDeep, true);
    c.text(text.body, 30, 310, w - 60, 50, 14, palette::ink);
    // The dots are spaced 16 apart around the centre. With w = 320 they sit at x 128, 144, 160,
    // 176 and 192, and the current page's dot is larger and in the brand colour.
    for (int dot = 1; dot <= 5; ++dot) {
        c.circle(w / 2 + (dot - 3) * 16, 440, dot == page ? 4.5 : 3.5);
        c.fill(dot == page ? palette::brand : palette::brandLight.withAlpha(0.6));
    }
    // Only the last page gets the start button, which sits between the body text and the dots (y
    // 376 to 416).
    if (page == 5) {
        c.roundedRect(w / 2 - 80, 376, 160, 40, 20);
        c.fill(palette::brand);
        c.text("点我开始", w / 2 - 80, 376, 160, 40, 17, palette::paper, true);
    }
}

// Every element hangs off h * 0.36. With h = 480 the medallion centre is at 172.8, the title at
// 242.8, the body at 276.8 and the button spans 332.8 to 366.8.
void emptyTip(Canvas& c, std::string_view title, std::string_view body, Glyph glyph) {
    const double w = c.width(), h = c.height();
    softBackground(c);
    medallion(c, glyph, w / 2, h * 0.36, 52);
    c.text(title, 20, h * 0.36 + 70, w - 40, 30, 19, palette::brandDeep, true);
    c.text(body, 30, h * 0.36 + 104, w - 60, 44, 13, palette::ink);
    c.roundedRect(w / 2 - 70, h * 0.36 + 160, 140, 34, 17);
    c.fill(palette::brand);
    c.text("点这里", w / 2 - 70, h * 0.36 + 160, 140, 34, 15, palette::paper, true);
}

void firstUseGuide(Canvas& c, bool ownPhoto) {
    const double w = c.width(), h = c.height();
    c.roundedRect(0, 0, w, h, 0);
    // The veil is ink mixed halfway toward black, then drawn at 72% opacity so the photo stays
    // visible underneath.
    c.fill(palette::ink.mix(Colour{0, 0, 0, 1}, 0.5).withAlpha(0.72));

    // Swiping between photos works on both pages.
    c.text("左右滑动，浏览更多照片", 20, 110, w - 40, 24, 16, palette::paper, true);
    cairo_t* cr = c.cr();
    // side -1 and side 1 draw outward-pointing chevrons at w/2 ∓ 110. For side 1 the path runs
    // from x-10 to the tip at x and back, which points right. A faint line at y 160 then spans
    // ±100 between them.
    for (double side : {-1.0, 1.0}) {
        double x = w / 2 + side * 110;
        cairo_move_to(cr, x - side * 10, 150);
        cairo_line_to(cr, x, 160);
        cairo_line_to(cr, x - side * 10, 170);
        c.stroke(palette::paper, 2.5);
    }
    cairo_move_to(cr, w / 2 - 100, 160);
    cairo_line_to(cr, w / 2 + 100, 160);
    c.stroke(palette::paper.withAlpha(0.6), 1.5);

    // The ring around the top-right button has radius 22 or 24, and the arrow ends at y 44 or 46,
    // which is its lower edge (22 + 22 and 22 + 24).
    if (ownPhoto) {
        dashedRing(c, w - 32, 22, 22);
        hintArrow(c, w - 80, 70, w - 40, 44);
        c.text("点「编辑」修改照片的描述、地点和日期", 20, 62, w - 100, 40, 13, palette::paper, false,
               Align::Right);
        c.text("在祝福上向左滑动可以删除", 20, h - 150, w - 40, 22, 14, palette::paper, true);
    } else {
        dashedRing(c, w - 32, 22, 24);
        hintArrow(c, w - 80, 70, w - 40, 46);
        c.text("点「关注」，宝宝的新照片会出现在关注里", 20, 62, w - 100, 40, 13, palette::paper, false,
               Align::Right);
        // Two rings mark the bottom controls. The arrow ends at (78, h-74), just above the left
        // ring's top edge at h-70.
        dashedRing(c, 70, h - 40, 30);
        dashedRing(c, w - 90, h - 40, 30);
        hintArrow(c, 110, h - 120, 78, h - 74);
        c.text("喜欢就点一下，为宝宝送上祝福吧", 20, h - 160, w - 40, 22, 14, palette::paper, true);
    }
    c.roundedRect(w / 2 - 60, h / 2 - 16, 120, 32, 16);
    c.stroke(palette::paper, 1.5);
    c.text("我知道了", w / 2 - 60, h / 2 - 16, 120, 32, 15, palette::paper, true);
}

// u is the shorter side over 320, so each frame scales with the picture. A 640 × 480 photo gives u
// = 1.5.
void effectOverlay(Canvas& c, Effect effect) {
    const double w = c.width(), h = c.height(), u = std::min(w, h) / 320;
    cairo_t* cr = c.cr();
    switch (effect) {
    case Effect::Spring: {
        c.roundedRect(8 * u, 8 * u, w - 16 * u, h - 16 * u, 10 * u);
        c.stroke(palette::paper.withAlpha(0.9), 3 * u);
        const double corners[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (auto& corner : corners) {
            // A corner flag of 0 means the near edge and 1 the far edge. dx and dy flip sign so
            // the vines and flowers always grow inward from each corner.
            double cx = corner[0] == 0 ? 26 * u : w - 26 * u;
            double cy = corner[1] == 0 ? 26 * u : h - 26 * u;
            double dx = corner[0] == 0 ? 1 : -1, dy = corner[1] == 0 ? 1 : -1;
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + dx * 30 * u, cy, cx + dx * 40 * u, cy + dy * 10 * u, cx + dx * 70 * u,
                           cy + dy * 4 * u);
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx, cy + dy * 30 * u, cx + dx * 10 * u, cy + dy * 40 * u, cx + dx * 4 * u,
                           cy + dy * 70 * u);
            c.stroke(palette::leaf, 3 * u);
            drawGlyph(c, Glyph::Flower, cx, cy, 36 * u, palette::brandLight);
            drawGlyph(c, Glyph::Flower, cx + dx * 52 * u, cy + dy * 6 * u, 20 * u, palette::blush);
            drawGlyph(c, Glyph::Flower, cx + dx * 6 * u, cy + dy * 52 * u, 20 * u, palette::brand);
        }
        break;
    }
    case Effect::Gorgeous: {
        const double band = 16 * u;
        // With the even-odd rule, the outer and inner rectangles together fill only the band-wide
        // ring between them. The rule is put back to winding straight after, since it persists on
        // the context.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_rectangle(cr, band, band, w - 2 * band, h - 2 * band);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        c.fillVertical(Colour::rgb(246, 214, 130), Colour::rgb(190, 140, 50), 0, h);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        c.roundedRect(band + 3 * u, band + 3 * u, w - 2 * band - 6 * u, h - 2 * band - 6 * u, 0);
        c.stroke(Colour::rgb(250, 232, 170), 1.5 * u);
        c.roundedRect(3 * u, 3 * u, w - 6 * u, h - 6 * u, 0);
        c.stroke(Colour::rgb(150, 104, 30), 1.5 * u);
        const double corners[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (auto& corner : corners) {
            double cx = corner[0] == 0 ? band : w - band, cy = corner[1] == 0 ? band : h - band;
            // Translating and rotating by 45° turns each square into a diamond centred on the
            // band's inner corner. The restore comes before the dot so the circle uses unrotated
            // coordinates.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, M_PI / 4);
            c.roundedRect(-12 * u, -12 * u, 24 * u, 24 * u, 3 * u);
            c.fill(Colour::rgb(214, 166, 66), true);
            c.stroke(Colour::rgb(250, 232, 170), 1.5 * u);
            cairo_restore(cr);
            c.circle(cx, cy, 5 * u);
            c.fill(palette::brand);
        }
        break;
    }
    case Effect::Wave: {
        // Layer 0's baseline is at h - 34u and layer 1's at h - 20u. Each layer is eight cubic
        // segments w/8 wide, with control points 12u above and then below the baseline, giving one
        // crest and one trough per segment. The path is closed down to the bottom corners so it
        // can be filled.
        for (int layer = 0; layer < 2; ++layer) {
            double base = h - (34 - layer * 14) * u;
            cairo_move_to(cr, 0, h);
            cairo_line_to(cr, 0, base);
            for (int i = 0; i < 8; ++i) {
                double x0 = i * w / 8;
                cairo_curve_to(cr, x0 + w / 32, base - 12 * u, x0 + 3 * w / 32, base + 12 * u, x0 + w / 8,
                               base);
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            c.fill(layer == 0 ? palette::sky.withAlpha(0.55) : palette::sky.mix(Colour{0, 0.2, 0.5, 1}, 0.3));
        }
        // The top bands mirror the bottom ones, with baselines at 20u and 12u and an 8u swing.
        for (int layer = 0; layer < 2; ++layer) {
            double base = (20 - layer * 8) * u;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, base);
            for (int i = 0; i < 8; ++i) {
                double x0 = i * w / 8;
                cairo_curve_to(cr, x0 + w / 32, base + 8 * u, x0 + 3 * w / 32, base - 8 * u, x0 + w / 8,
                               base);
            }
            cairo_line_to(cr, w, 0);
            cairo_close_path(cr);
            c.fill(layer == 0 ? palette::sky.withAlpha(0.35) : palette::paper.withAlpha(0.7));
        }
        // Six small bubbles run from x 30u to 290u in steps of 52u, at three staggered heights.
        for (int i = 0; i < 6; ++i) {
            c.circle((30 + i * 52) * u, h - (46 + (i % 3) * 8) * u, (3 + i % 2) * u);
            c.stroke(palette::paper.withAlpha(0.8), 1.2 * u);
        }
        break;
    }
    }
}

// The card sits 2 points higher than its shadow (y 3 against 5). The disc is centred at 40% of the
// height with a radius of 22% of h, and the label starts at 66%. Pressing swaps both the card and
// the disc colours.
void intakeCard(Canvas& c, Glyph glyph, std::string_view label, bool pressed) {
    const double w = c.width(), h = c.height();
    c.shadow(4, 5, w - 8, h - 10, 14, 6, palette::ink.withAlpha(0.18));
    c.roundedRect(4, 3, w - 8, h - 10, 14);
    c.fill(pressed ? palette::blush : palette::paper, true);
    c.stroke(palette::rule, 1);
    c.circle(w / 2, h * 0.4, h * 0.22);
    c.fill(pressed ? palette::brandDark : palette::brand);
    drawGlyph(c, glyph, w / 2, h * 0.4, h * 0.24, palette::paper);
    c.text(label, 4, h * 0.66, w - 8, h * 0.2, 14, palette::ink, true);
}

} // namespace tendril::artwork
