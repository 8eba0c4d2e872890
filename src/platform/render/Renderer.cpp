/*
 * Draws a view tree with Cairo, either into a caller's context or into a new ARGB32 surface sized
 * to the view's bounds times the scale. drawView() recurses through the tree: it places each view
 * by its presentation frame and transform, groups it when it is translucent, fills the background,
 * clips if asked, draws type-specific content, then subviews, scroll indicators and the border.
 * animates_ is cleared at the start of each draw and set by anything still moving, such as running
 * animations, an editing caret or visible scroll indicators. Pictures come from images_, which
 * persists between draws on the same renderer. snapshotPng() and writeSnapshot() render a view
 * once and encode it as PNG.
 */
#include "platform/render/Renderer.h"

#include "platform/foundation/Files.h"
#include "platform/graphics/TextMetrics.h"
#include "platform/render/Painting.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tendril::platform {

using namespace painting;

void Renderer::draw(cairo_t* cr, View& view) {
    // Reset first so the flag reflects only this frame.
    animates_ = false;
    cairo_save(cr);
    // root is true so the top view is drawn at the origin, with no frame offset or transform.
    drawView(cr, view, true);
    cairo_restore(cr);
}

void Renderer::drawWindow(cairo_t* cr, Window& window, const WindowChrome& chrome) {
    draw(cr, window);
    cairo_save(cr);
    // Drawn after the window, so the 20-point status strip covers the top of the content.
    if (chrome.statusBar) drawStatusBar(cr, window, chrome.time);
    cairo_restore(cr);
}

CairoSurface Renderer::render(View& view, const WindowChrome& chrome) {
    Rect bounds = view.bounds();
    // 320 points at scale 2 gives 640 pixels. Subtracting 0.001 stops a value like 640.0000001
    // from rounding up to 641, and the minimum of 1 keeps an empty view from creating a zero-size
    // surface.
    int width = std::max(1, static_cast<int>(std::ceil(bounds.width() * scale_ - 0.001)));
    int height = std::max(1, static_cast<int>(std::ceil(bounds.height() * scale_ - 0.001)));
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    CairoContext cr(cairo_create(surface.get()));
    // From here on all drawing is in points.
    cairo_scale(cr.get(), scale_, scale_);
    if (auto* window = dynamic_cast<Window*>(&view))
        drawWindow(cr.get(), *window, chrome);
    else
        draw(cr.get(), view);
    // Flushed so the caller can read the pixels directly.
    cairo_surface_flush(surface.get());
    return surface;
}

void Renderer::drawView(cairo_t* cr, View& view, bool root) {
    // A hidden or nearly transparent view is skipped together with all of its subviews.
    if (view.isHidden()) return;
    double alpha = view.presentationAlpha();
    if (alpha < 0.01) return;
    if (view.hasRunningAnimations()) animates_ = true;
    Rect bounds = view.presentationBounds();
    Rect layer{0, 0, bounds.width(), bounds.height()};

    if (!root) {
        Rect frame = view.presentationFrame();
        // Cull what lies wholly outside the visible area (long scroll contents).
        double x1, y1, x2, y2;
        // The clip extents are in the parent's bounds coordinates, the same space as the frame, so
        // a view outside the visible area is not drawn at all.
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        if (!frame.intersects(Rect{x1, y1, x2 - x1, y2 - y1})) return;
        // The transform is applied about the frame's centre: move to the centre, transform, then
        // move back by half the size so the origin is the layer's top-left corner.
        cairo_translate(cr, frame.midX(), frame.midY());
        AffineTransform t = view.presentationTransform();
        if (!t.isIdentity()) {
            cairo_matrix_t matrix;
            cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
            cairo_transform(cr, &matrix);
        }
        cairo_translate(cr, -bounds.width() / 2, -bounds.height() / 2);
    }

    // Drawing a translucent view into a group, then painting the group once with alpha, keeps
    // overlapping children from showing through each other.
    bool group = alpha < 0.999;
    if (group) cairo_push_group(cr);

    Color background = view.backgroundColor();
    if (!background.isClear()) {
        roundedRect(cr, layer, view.cornerRadius());
        setColor(cr, background);
        cairo_fill(cr);
    }

    // The save scopes the clip and the bounds shift below; the restore removes both before the
    // scroll indicators and border are drawn.
    cairo_save(cr);
    if (view.clipsToBounds()) {
        roundedRect(cr, layer, view.cornerRadius());
        cairo_clip(cr);
    }
    drawContent(cr, view, layer);
    // Subviews are positioned in bounds coordinates. A scroll view with bounds y of 200 draws a
    // child whose frame y is 250 at 50.
    cairo_translate(cr, -bounds.x(), -bounds.y());
    // Copies: drawing never changes the tree, but a subview list must not move under us.
    // Views that left while a slide still moves them come first, below the others.
    auto departing = view.departingViews();
    for (const auto& gone : departing) {
        cairo_save(cr);
        drawView(cr, *gone, false);
        cairo_restore(cr);
    }
    // Later subviews in the list are drawn over earlier ones.
    auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        cairo_save(cr);
        drawView(cr, *subview, false);
        cairo_restore(cr);
    }
    // Drawn after the subviews so the accessory sits on top of them, still inside the clip.
    drawAccessory(cr, view, layer);
    cairo_restore(cr);

    // Drawn outside the clip, in the view's own layer coordinates, using the bounds offset.
    if (auto* scroll = dynamic_cast<ScrollView*>(&view)) drawScrollIndicators(cr, *scroll, bounds);

    if (view.borderWidth() > 0) {
        // A stroke is centred on its path, so insetting by half the width keeps the whole line
        // inside the layer. The radius shrinks by the same amount to follow the background: width
        // 2 with radius 10 gives an inset of 1 and a radius of 9.
        double inset = view.borderWidth() / 2;
        roundedRect(cr, {inset, inset, layer.width() - 2 * inset, layer.height() - 2 * inset},
                    std::max(0.0, view.cornerRadius() - inset));
        setColor(cr, view.borderColor());
        cairo_set_line_width(cr, view.borderWidth());
        cairo_stroke(cr);
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
}

void Renderer::drawContent(cairo_t* cr, View& view, Rect layer) {
    // When drawControl returns true, none of the type-based drawing below runs.
    if (drawControl(cr, view, layer)) return;
    if (auto* label = dynamic_cast<Label*>(&view)) {
        drawLabel(cr, *label, layer);
    } else if (auto* image = dynamic_cast<ImageView*>(&view)) {
        drawImageView(cr, *image, layer);
    } else if (auto* field = dynamic_cast<TextField*>(&view)) {
        drawTextField(cr, *field, layer);
    } else if (auto* button = dynamic_cast<Button*>(&view)) {
        if (button->buttonType() == ButtonType::RoundedRect) {
            // The classic white rounded button; its pressed face turns the brand blue.
            Rect face{0.5, 0.5, layer.width() - 1, layer.height() - 1};
            roundedRect(cr, face, 9);
            bool pressed = button->isHighlighted();
            setColor(cr, pressed ? Color::rgb(33, 110, 230) : Color::white());
            cairo_fill_preserve(cr);
            setColor(cr, Color::white(0.62));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
}

void Renderer::drawLabel(cairo_t* cr, const Label& label, Rect layer) {
    // Empty text or a zero-width layer draws nothing.
    if (label.text().empty() || layer.width() <= 0) return;
    Font font = label.effectiveFont();
    LineBreakMode mode = label.lineBreakMode();
    bool wraps = mode == LineBreakMode::WordWrap || mode == LineBreakMode::CharacterWrap;
    // numberOfLines 0: as many whole lines as the height holds (the same rule measuring uses).
    int maxLines = label.numberOfLines() > 0 ? label.numberOfLines() : std::numeric_limits<int>::max();
    PangoLayoutPtr layout;
    // Truncating modes over several lines.
    if (maxLines > 1 && !wraps && mode != LineBreakMode::Clip) {
        // Several lines that end in an ellipsis: wrap by words, cut the last line.
        layout = TextMetrics::createLayout(label.text(), font, layer.width(), LineBreakMode::WordWrap);
        pango_layout_set_ellipsize(layout.get(), mode == LineBreakMode::TruncateHead ? PANGO_ELLIPSIZE_START
                                                 : mode == LineBreakMode::TruncateMiddle
                                                     ? PANGO_ELLIPSIZE_MIDDLE
                                                     : PANGO_ELLIPSIZE_END);
        // A negative Pango height is a maximum line count, so numberOfLines 3 gives -3; otherwise
        // the layer height is given in Pango units.
        pango_layout_set_height(layout.get(),
                                label.numberOfLines() > 0
                                    ? -label.numberOfLines()
                                    : static_cast<int>(std::max(layer.height(), 1.0) * PANGO_SCALE));
    } else {
        layout = TextMetrics::createLayout(label.text(), font, layer.width(), mode);
    }
    // For non-wrapping modes, only Clip is cut to a single line; truncating modes keep their line
    // limit.
    if (!wraps) maxLines = std::min(maxLines, mode == LineBreakMode::Clip ? 1 : maxLines);

    // Visible lines and their height, for centring the block vertically as the phone does.
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    struct Line {
        PangoLayoutLine* line;
        double width, baseline;
    };
    std::vector<Line> visible;
    double textHeight = 0;
    // Lines are collected until the limit is reached or a line would overflow. The first line is
    // always kept, even when it is taller than the layer.
    do {
        if (static_cast<int>(visible.size()) >= maxLines) break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        int top = 0, bottom = 0;
        pango_layout_iter_get_line_yrange(iter, &top, &bottom);
        double lineBottom = static_cast<double>(bottom) / PANGO_SCALE;
        // With 17-point lines in a 40-point label, the bottoms are 17, 34 and 51. The third passes
        // 40.5, so two lines are shown and textHeight is 34.
        if (lineBottom > layer.height() + 0.5 && !visible.empty()) break;
        visible.push_back({pango_layout_iter_get_line_readonly(iter),
                           static_cast<double>(logical.width) / PANGO_SCALE,
                           static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE});
        textHeight = lineBottom;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    // That example gives top = floor(6 / 2) = 3. Text taller than the layer is aligned to the top
    // instead.
    double top = std::floor((layer.height() - textHeight) / 2);
    if (textHeight > layer.height()) top = 0;
    auto paintLines = [&](double dx, double dy, Color color) {
        setColor(cr, color);
        for (const auto& line : visible) {
            // The line width is capped at the layer width, so centred or right-aligned overlong
            // lines start at 0.
            double width = std::min(line.width, layer.width());
            double x = label.textAlignment() == TextAlignment::Center  ? (layer.width() - width) / 2
                       : label.textAlignment() == TextAlignment::Right ? layer.width() - width
                                                                       : 0;
            // pango_cairo_show_layout_line draws from the baseline, so the pen is moved to the
            // baseline rather than the line's top.
            cairo_move_to(cr, x + dx, top + dy + line.baseline);
            pango_cairo_show_layout_line(cr, line.line);
        }
    };
    cairo_save(cr);
    if (mode == LineBreakMode::Clip) {
        cairo_rectangle(cr, 0, 0, layer.width(), layer.height());
        cairo_clip(cr);
    }
    // The shadow is drawn first so the text covers it.
    if (!label.shadowColor().isClear())
        paintLines(label.shadowOffset().width, label.shadowOffset().height, label.shadowColor());
    paintLines(0, 0, label.isHighlighted() ? label.highlightedTextColor() : label.textColor());
    cairo_restore(cr);
}

void Renderer::drawTextField(cairo_t* cr, const TextField& field, Rect layer) {
    TextBorderStyle style = field.borderStyle();
    if (style != TextBorderStyle::None) {
        Rect edge{0.5, 0.5, layer.width() - 1, layer.height() - 1};
        // Only RoundedRect gets corners (radius 6). RoundedRect and Bezel are filled white; Line
        // is stroked black and the other styles 60% white.
        roundedRect(cr, edge, style == TextBorderStyle::RoundedRect ? 6 : 0);
        if (style == TextBorderStyle::RoundedRect || style == TextBorderStyle::Bezel) {
            setColor(cr, Color::white());
            cairo_fill_preserve(cr);
        }
        setColor(cr, style == TextBorderStyle::Line ? Color::black() : Color::white(0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Bordered fields keep their text 7 points from each side.
    double inset = style == TextBorderStyle::None ? 0 : 7;
    Rect box{inset, 0, std::max(0.0, layer.width() - 2 * inset), layer.height()};
    bool empty = field.text().empty();
    std::string shown = empty ? field.placeholder() : field.shownText();
    // Laid out at unlimited width with Clip, so the text is measured as a single line.
    auto layout = TextMetrics::createLayout(shown, field.font(), TextMetrics::unlimited, LineBreakMode::Clip);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    double width = shown.empty() ? 0 : static_cast<double>(logical.width) / PANGO_SCALE;
    double height = TextMetrics::lineHeight(field.font());
    double x = field.textAlignment() == TextAlignment::Center  ? box.x() + (box.width() - width) / 2
               : field.textAlignment() == TextAlignment::Right ? box.maxX() - width
                                                               : box.x();
    // A text longer than the field keeps its end (where typing happens) in view.
    if (width > box.width() && !empty) x = box.maxX() - width;
    // Centred vertically using the font's line height rather than the measured text height.
    double y = std::floor((layer.height() - height) / 2);
    cairo_save(cr);
    // The horizontal clip keeps long text off the border.
    cairo_rectangle(cr, box.x(), 0, box.width(), layer.height());
    cairo_clip(cr);
    if (!shown.empty()) {
        setColor(cr, empty ? Color::white(0.7) : field.textColor());
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout.get());
    }
    cairo_restore(cr);
    if (field.isEditing()) {
        // Set while editing so the caller keeps redrawing for the caret.
        animates_ = true;
        // The caret blinks twice a second, after the text (before the placeholder).
        if (std::fmod(Animation::now(), 1.0) < 0.6) {
            // With text, the caret follows the last character but is kept one point inside the
            // box; when the field is empty it sits at the alignment position.
            double caret = empty ? (field.textAlignment() == TextAlignment::Center  ? box.midX()
                                    : field.textAlignment() == TextAlignment::Right ? box.maxX()
                                                                                    : box.x())
                                 : std::min(x + width, box.maxX() - 1);
            cairo_rectangle(cr, caret, y + 1, 2, height - 2);
            setColor(cr, Color::rgb(66, 107, 242));
            cairo_fill(cr);
        }
    }
}

void Renderer::drawImageView(cairo_t* cr, ImageView& view, Rect layer) {
    // The highlighted image is used only when the view is highlighted and has one.
    ImageRef image = view.isHighlighted() && view.highlightedImage() ? view.highlightedImage() : view.image();
    // Falls back to the named bundle picture through the cache.
    if (!image && !view.imageName().empty()) image = images_.named(view.imageName());
    if (!image) return;
    cairo_surface_t* surface = images_.surfaceFor(image);
    if (!surface) return;
    Size picture{image->width(), image->height()};
    // A button's background image view is drawn as a nine-part stretch; every other image view
    // follows its content mode.
    auto* button = dynamic_cast<Button*>(view.superview());
    if (button && &button->backgroundImageView() == &view)
        drawStretchable(cr, surface, picture, layer);
    else
        drawPicture(cr, surface, picture, layer, view.contentMode());
}

void Renderer::drawScrollIndicators(cairo_t* cr, const ScrollView& view, Rect bounds) {
    // Indicators are shown only while dragging or decelerating, and animates_ keeps frames coming
    // until they stop.
    if (!view.isDragging() && !view.isDecelerating()) return;
    animates_ = true;
    Size content = view.contentSize();
    auto bar = [&](bool vertical) {
        double visible = vertical ? bounds.height() : bounds.width();
        double total = vertical ? content.height : content.width;
        // No bar when the content fits within half a point of the visible length.
        if (total <= visible + 0.5) return;
        double offset = vertical ? bounds.y() : bounds.x();
        // Example: 400 visible of 1600 gives a length of 100, with a minimum of 20.
        double length = std::max(20.0, visible * visible / total);
        // An offset of 600 gives 600 / 1200 = 0.5, so the position is 0.5 * (400 - 100 - 4) + 2 =
        // 150, leaving 2 points at each end.
        double position = std::clamp(offset / (total - visible), 0.0, 1.0) * (visible - length - 4) + 2;
        Rect rect = vertical ? Rect{bounds.width() - 5, position, 3, length}
                             : Rect{position, bounds.height() - 5, length, 3};
        roundedRect(cr, rect, 1.5);
        setColor(cr, Color::black(0.45));
        cairo_fill(cr);
    };
    if (view.showsVerticalScrollIndicator()) bar(true);
    if (view.showsHorizontalScrollIndicator()) bar(false);
}

void Renderer::drawStatusBar(cairo_t* cr, Window& window, const std::string& time) {
    double width = window.bounds().width();
    // A black strip 20 points tall across the window.
    cairo_rectangle(cr, 0, 0, width, 20);
    setColor(cr, Color::black());
    cairo_fill(cr);
    auto text = [&](const std::string& value, double x, bool centre, bool bold) {
        auto layout = TextMetrics::createLayout(value, bold ? Font::boldSystemFont(12) : Font::systemFont(12),
                                                TextMetrics::unlimited, LineBreakMode::Clip);
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        double w = static_cast<double>(logical.width) / PANGO_SCALE;
        double h = static_cast<double>(logical.height) / PANGO_SCALE;
        setColor(cr, Color::white());
        // Text is centred vertically in the strip, and the centred variant also horizontally.
        cairo_move_to(cr, centre ? (width - w) / 2 : x, (20 - h) / 2);
        pango_cairo_show_layout(cr, layout.get());
    };
    text("Tendril", 6, false, false);
    text(time, 0, true, true);
    // A battery on the right.
    cairo_rectangle(cr, width - 30.5, 6.5, 22, 9);
    setColor(cr, Color::white());
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, width - 8, 9, 2, 4);
    cairo_rectangle(cr, width - 29, 8, 17, 6);
    cairo_fill(cr);
}

Result<Bytes> snapshotPng(View& view, double scale) {
    // Each snapshot uses a new renderer with an empty image cache, so its pictures are decoded
    // again.
    Renderer renderer(scale);
    CairoSurface surface = renderer.render(view);
    Bytes png;
    // Appends each chunk Cairo hands over and always reports success.
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<Bytes*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface.get(), write, &png) != CAIRO_STATUS_SUCCESS)
        return Error{"cannot encode the snapshot"};
    return png;
}

Result<void> writeSnapshot(View& view, const std::filesystem::path& file, double scale) {
    auto png = snapshotPng(view, scale);
    if (!png) return png.error();
    // Parent directories are created first; a bare file name has no parent path and skips this
    // step.
    if (file.has_parent_path()) {
        if (auto made = files::createDirectories(file.parent_path()); !made) return made.error();
    }
    return files::writeAtomically(file, png.value());
}

} // namespace tendril::platform

// Fontconfig keeps its parsed configuration for the life of the process and never frees
// it; LeakSanitizer builds would otherwise fail every program that draws text. Weak, so
// another part of a program may provide the list instead.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
