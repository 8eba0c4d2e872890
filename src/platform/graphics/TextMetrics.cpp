/*
 * Measures text with Pango in point units, one point per layout unit. Each thread lazily builds
 * its own context at 72 dpi with hinting off. `describe` turns a Font into a Pango description
 * with the system family as a fallback. `createLayout` applies the width and break mode, and both
 * `measure` and `lineHeight` go through it, so a measured layout matches one built for drawing.
 */
#include "platform/graphics/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <pango/pangocairo.h>

namespace tendril::platform {

void PangoObjectDeleter::operator()(void* object) const {
    if (object) g_object_unref(object);
}

namespace {

using PangoContextPtr = std::unique_ptr<PangoContext, PangoObjectDeleter>;

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

// At 72 dpi a point is one device unit; with metric hinting off, widths are not snapped to whole
// pixels and stay fractional.
PangoContext* threadContext() {
    thread_local PangoContextPtr context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContextPtr made(pango_font_map_create_context(map));
        pango_cairo_context_set_resolution(made.get(), 72.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(made.get(), options);
        cairo_font_options_destroy(options);
        return made;
    }();
    return context.get();
}

FontDescriptionPtr describe(const Font& font) {
    FontDescriptionPtr description(pango_font_description_new());
    std::string families = font.family;
    // Adding the system family as a fallback lets characters missing from the chosen family still
    // get drawn.
    if (font.family != Font::systemFamily) families += std::string(",") + Font::systemFamily;
    pango_font_description_set_family(description.get(), families.c_str());
    // Sizes below 1 are raised to 1, and the size is given in Pango units (points times
    // PANGO_SCALE).
    pango_font_description_set_absolute_size(description.get(), std::max(font.size, 1.0) * PANGO_SCALE);
    pango_font_description_set_weight(
        description.get(), font.weight == FontWeight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return description;
}

bool wraps(LineBreakMode mode) {
    return mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharacterWrap;
}

} // namespace

PangoLayoutPtr TextMetrics::createLayout(std::string_view text, const Font& font, double width,
                                         LineBreakMode mode, PangoContext* context) {
    PangoLayoutPtr layout(pango_layout_new(context ? context : threadContext()));
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    auto description = describe(font);
    pango_layout_set_font_description(layout.get(), description.get());
    // An infinite, zero or negative width sets no width, so every mode falls back to one unbroken
    // line per paragraph.
    if (std::isfinite(width) && width > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
        switch (mode) {
        case LineBreakMode::WordWrap: pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR); break;
        case LineBreakMode::CharacterWrap: pango_layout_set_wrap(layout.get(), PANGO_WRAP_CHAR); break;
        // Clip cancels the width set just above, so the text stays one line and `measure` then
        // clamps the reported width.
        case LineBreakMode::Clip: pango_layout_set_width(layout.get(), -1); break;
        case LineBreakMode::TruncateHead:
            pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_START);
            break;
        case LineBreakMode::TruncateTail:
            pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
            break;
        case LineBreakMode::TruncateMiddle:
            pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_MIDDLE);
            break;
        }
    }
    return layout;
}

TextSize TextMetrics::measure(std::string_view text, const Font& font, double maxWidth, double maxHeight,
                              LineBreakMode mode) {
    // Returning early keeps empty text at 0 × 0 instead of one empty line's height.
    if (text.empty()) return {};
    auto layout = createLayout(text, font, maxWidth, mode);
    double width = 0;
    double height = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        int top = 0;
        int bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        double lineBottom = static_cast<double>(bottom) / PANGO_SCALE;
        // The `height > 0` test always keeps the first line. With maxHeight 10 and a first line
        // ending at 14, height becomes 14 and is cut to 10 on return.
        if (lineBottom > maxHeight + 0.001 && height > 0) break;
        height = lineBottom;
        width = std::max(width, static_cast<double>(logical.width) / PANGO_SCALE);
        // Non-wrapping modes lay out only one line, so only that line is measured.
        if (!wraps(mode)) break;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    if (std::isfinite(maxWidth)) width = std::min(width, maxWidth);
    // Subtracting 0.001 before rounding up absorbs tiny float error: 12.0004 gives 12, while 12.3
    // gives 13.
    return {std::ceil(width - 0.001), std::ceil(std::min(height, maxHeight) - 0.001)};
}

double TextMetrics::lineHeight(const Font& font) {
    // "Ag" has both an ascender and a descender, so its logical height spans a full line.
    auto layout = createLayout("Ag", font, unlimited, LineBreakMode::Clip);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return std::ceil(static_cast<double>(logical.height) / PANGO_SCALE - 0.001);
}

} // namespace tendril::platform
