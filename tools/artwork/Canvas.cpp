/*
 * Draws artwork shapes and text with Cairo on the canvas's `cr_` context, laying text out with
 * Pango. The path builders only add sub-paths. `fill`, `fillVertical` and `stroke` then paint the
 * current path, keeping it when `keepPath` is set, so one outline can be filled and then stroked.
 * `shadow` and `text` draw at once.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace tendril::artwork {
namespace {

// Deleters that let unique_ptr release Pango objects on every exit from `text`.
struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct FontDeleter {
    void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

void setSource(cairo_t* cr, Colour colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

} // namespace

void Canvas::roundedRect(double x, double y, double w, double h, double radius) {
    roundedRect(x, y, w, h, radius, radius);
}

// Each radius is clamped to half the width and half the height, so the corner arcs never overlap.
// For example, w = 40, h = 20 and radius 15 clamp to 10, giving round ends. Arcs run from top
// right to top left, using `top` for the upper corners and `bottom` for the lower ones.
void Canvas::roundedRect(double x, double y, double w, double h, double top, double bottom) {
    top = std::min({top, w / 2, h / 2});
    bottom = std::min({bottom, w / 2, h / 2});
    // A new sub-path keeps the shape from being joined to the previous current point.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - top, y + top, top, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - bottom, y + h - bottom, bottom, 0, M_PI / 2);
    cairo_arc(cr_, x + bottom, y + h - bottom, bottom, M_PI / 2, M_PI);
    cairo_arc(cr_, x + top, y + top, top, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double radius) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr_);
}

void Canvas::fill(Colour colour, bool keepPath) {
    setSource(cr_, colour);
    keepPath ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
}

void Canvas::fillVertical(Colour top, Colour bottom, double y0, double y1, bool keepPath) {
    // The gradient runs along y from y0 to y1 in user space, whatever the path's bounds. Outside
    // that range the end colours carry on.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, gradient);
    keepPath ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
    // Safe to drop once the fill is done: the context keeps its own reference while the pattern is
    // the source.
    cairo_pattern_destroy(gradient);
}

void Canvas::stroke(Colour colour, double lineWidth, bool keepPath) {
    setSource(cr_, colour);
    cairo_set_line_width(cr_, lineWidth);
    keepPath ? cairo_stroke_preserve(cr_) : cairo_stroke(cr_);
}

void Canvas::shadow(double x, double y, double w, double h, double radius, double blur, Colour colour) {
    // Stacked translucent outlines read as a blur at both scales and need no filter.
    const int steps = 6;
    // Six passes from the widest outline to the narrowest, each at a sixth of the alpha. Overlaps
    // build up towards the middle. Every outline is moved down by blur/2; for blur 12 the outlines
    // grow by 12, 10, 8, 6, 4 and 2.
    for (int i = steps; i >= 1; --i) {
        double grow = blur * i / steps;
        roundedRect(x - grow, y - grow + blur / 2, w + 2 * grow, h + 2 * grow, radius + grow);
        fill(colour.withAlpha(colour.a / steps));
    }
}

void Canvas::text(std::string_view text, double x, double y, double w, double h, double size, Colour colour,
                  bool bold, Align align) {
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr_));
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is turned off so glyph metrics scale linearly and the same text lays out alike at
    // every size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    // Tells the layout its context options changed, so the new font options take effect.
    pango_layout_context_changed(layout.get());

    std::unique_ptr<PangoFontDescription, FontDeleter> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), "WenQuanYi Micro Hei");
    pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size in Pango units, in device units rather than points.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    // The box width in Pango units sets where lines wrap. Words that do not fit are broken between
    // characters.
    pango_layout_set_width(layout.get(), static_cast<int>(w * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), align == Align::Left    ? PANGO_ALIGN_LEFT
                                             : align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                     : PANGO_ALIGN_CENTER);
    std::string owned(text);
    pango_layout_set_text(layout.get(), owned.c_str(), static_cast<int>(owned.size()));
    int textWidth = 0, textHeight = 0;
    pango_layout_get_size(layout.get(), &textWidth, &textHeight);
    // Centres the laid-out block vertically in the box. Text taller than `h` starts above `y`.
    double top = y + (h - static_cast<double>(textHeight) / PANGO_SCALE) / 2;
    setSource(cr_, colour);
    cairo_move_to(cr_, x, top);
    pango_cairo_show_layout(cr_, layout.get());
}

} // namespace tendril::artwork

// Fontconfig keeps its parsed configuration for the life of the process and never frees
// it; LeakSanitizer builds would otherwise fail every program that lays out text. Weak, so
// another part of a program may provide the list instead.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
