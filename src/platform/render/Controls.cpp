// The controls with a look of their own: spinners, switches, picker frames, text views, web
// pages as text, and table cells' selection, accessories and separators.
#include "platform/render/Renderer.h"

#include "platform/graphics/TextMetrics.h"
#include "platform/render/Painting.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace tendril::platform {

using namespace painting;

namespace {

// brand fills a switch that is on. selectionBlue fills a lit cell with Blue selection style.
const Color brand = Color::rgb(228, 104, 99);
const Color selectionBlue = Color::rgb(4, 122, 232);

// Text in one line, aligned in a box, vertically centred.
void showText(cairo_t* cr, const std::string& text, const Font& font, Rect box, Color color,
              TextAlignment align) {
    // Empty text or a box of zero or negative width draws nothing.
    if (text.empty() || box.width() <= 0) return;
    auto layout = TextMetrics::createLayout(text, font, box.width(), LineBreakMode::TruncateTail);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // Pango extents are in Pango units, and dividing by PANGO_SCALE gives device units. Capping
    // the width at the box keeps centred and right-aligned text from starting left of the box. For
    // example, a box at x 10 that is 100 wide, with text 40 wide and Center alignment, starts at x
    // 40.
    double width = std::min(box.width(), static_cast<double>(logical.width) / PANGO_SCALE);
    double height = static_cast<double>(logical.height) / PANGO_SCALE;
    double x = align == TextAlignment::Center  ? box.x() + (box.width() - width) / 2
               : align == TextAlignment::Right ? box.maxX() - width
                                               : box.x();
    setColor(cr, color);
    // Centring puts the layout's top half the spare height down: a 30-high box with 18-high text
    // starts 6 below the box's top.
    cairo_move_to(cr, x, box.y() + (box.height() - height) / 2);
    pango_cairo_show_layout(cr, layout.get());
}

// Wrapped text from the top-left of `width`, answering its height.
double showParagraphs(cairo_t* cr, const std::string& text, const Font& font, double x, double y,
                      double width, Color color, TextAlignment align) {
    // Empty text returns height 0 without building a layout.
    if (text.empty()) return 0;
    auto layout = TextMetrics::createLayout(text, font, width, LineBreakMode::WordWrap);
    pango_layout_set_alignment(layout.get(), align == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                             : align == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT);
    setColor(cr, color);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout.get());
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // The height covers every wrapped line. The text view uses it to place the caret on the last
    // line.
    return static_cast<double>(logical.height) / PANGO_SCALE;
}

// The text a page shows, without its markup: tags dropped, block ends as line breaks, the
// common entities decoded, script and style bodies skipped.
std::string pageText(const std::string& html) {
    // For example, "<p>a &amp; b</p><script>x</script>c" gives "a & b\nc". The first <p> adds no
    // break because out is still empty. The </p> adds one. The script body is skipped and the
    // closing tag is consumed like any tag.
    std::string out;
    std::size_t i = 0;
    // The comparison lowercases the page's characters against lowercase words, so "<SCRIPT"
    // matches too. A word running past the end of the page never matches.
    auto startsWith = [&](std::size_t at, std::string_view word) {
        if (at + word.size() > html.size()) return false;
        for (std::size_t k = 0; k < word.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(html[at + k])) != word[k]) return false;
        return true;
    };
    while (i < html.size()) {
        if (html[i] == '<') {
            for (std::string_view skipped : {"<script", "<style", "<head"}) {
                if (!startsWith(i, skipped)) continue;
                std::string close = "</" + std::string(skipped.substr(1));
                auto end = std::string::npos;
                // The search stops at the start of the closing tag, so the tag handling below
                // consumes that tag. If there is no closing tag, the rest of the page is dropped.
                for (std::size_t k = i; k + close.size() <= html.size(); ++k)
                    if (startsWith(k, close)) {
                        end = k;
                        break;
                    }
                i = end == std::string::npos ? html.size() : end;
                break;
            }
            if (i >= html.size()) break;
            bool block = startsWith(i, "<br") || startsWith(i, "<p") || startsWith(i, "</p") ||
                         startsWith(i, "<div") || startsWith(i, "</div") || startsWith(i, "<li");
            // An unterminated tag swallows the rest of the page.
            auto close = html.find('>', i);
            i = close == std::string::npos ? html.size() : close + 1;
            // A block tag adds a newline only after some text and never twice in a row, so
            // "<br><br>" yields one line break.
            if (block && !out.empty() && out.back() != '\n') out.push_back('\n');
            continue;
        }
        if (html[i] == '&') {
            struct Entity {
                std::string_view name;
                char value;
            };
            bool decoded = false;
            for (auto entity : {Entity{"&amp;", '&'}, Entity{"&lt;", '<'}, Entity{"&gt;", '>'},
                                Entity{"&quot;", '"'}, Entity{"&nbsp;", ' '}, Entity{"&#39;", '\''}}) {
                // Only these six entities are decoded, and case matters. Anything else leaves the
                // '&' as a plain character and reads on.
                if (html.compare(i, entity.name.size(), entity.name) == 0) {
                    out.push_back(entity.value);
                    i += entity.name.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        char c = html[i++];
        // Line breaks and tabs become spaces. Any space that follows a space or a newline, or that
        // comes first, is dropped, so "a \n\t b" becomes "a b".
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (c == ' ' && !out.empty() && (out.back() == ' ' || out.back() == '\n')) continue;
        out.push_back(c);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    return out;
}

// A vertical gradient over the whole layer, darker at the top than at the bottom, behind the wheel
// subviews.
void drawWheelFrame(cairo_t* cr, Rect layer) {
    cairo_rectangle(cr, 0, 0, layer.width(), layer.height());
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, layer.height());
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.16, 0.17, 0.22);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.35, 0.36, 0.42);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// Shade toward a wheel's rims, as a drum turning away; drawn over its rows.
void shadeWheel(cairo_t* cr, Rect column) {
    // The save/clip/restore pair limits the shade to the rounded column and leaves the caller's
    // clip untouched.
    cairo_save(cr);
    roundedRect(cr, column, 4);
    cairo_clip(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, column.y(), 0, column.maxY());
    // The rims start at 0.45-alpha black and fade to clear by 30% and from 70%, so the middle rows
    // stay unshaded.
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(shade, 0.3, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 0.7, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.45);
    cairo_rectangle(cr, column.x(), column.y(), column.width(), column.height());
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}

void drawSelectionBar(cairo_t* cr, Rect layer) {
    // A 44-high bar centred on the layer, inset 4 on each side. A 200-high layer puts it from 78
    // to 122.
    Rect bar{4, layer.height() / 2 - 22, layer.width() - 8, 44};
    roundedRect(cr, bar, 3);
    setColor(cr, Color::rgb(120, 140, 200, 0.3));
    // fill_preserve keeps the rounded path, so the same shape is then outlined.
    cairo_fill_preserve(cr);
    setColor(cr, Color::rgb(90, 100, 140, 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

} // namespace

// Tests the view's type in turn and draws only the first kind that matches. Views of no listed
// kind draw nothing here and get false.
bool Renderer::drawControl(cairo_t* cr, View& view, Rect layer) {
    if (auto* bar = dynamic_cast<NavigationBar*>(&view)) {
        // The bar's artwork over its whole frame, or the tint as a soft gradient.
        if (!bar->backgroundImageName().empty()) {
            if (auto image = images_.named(bar->backgroundImageName())) {
                if (cairo_surface_t* surface = images_.surfaceFor(image))
                    drawPicture(cr, surface, {image->width(), image->height()}, layer,
                                ContentMode::ScaleToFill);
                return false;
            }
        }
        Color tint = bar->tintColor();
        cairo_rectangle(cr, 0, 0, layer.width(), layer.height());
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, layer.height());
        // The top stop moves each channel a quarter of the way toward white, and the bottom stop
        // scales it to 90%. A red channel of 0.8 runs from 0.85 down to 0.72.
        cairo_pattern_add_color_stop_rgb(gradient, 0, tint.red + (1 - tint.red) * 0.25,
                                         tint.green + (1 - tint.green) * 0.25,
                                         tint.blue + (1 - tint.blue) * 0.25);
        cairo_pattern_add_color_stop_rgb(gradient, 1, tint.red * 0.9, tint.green * 0.9, tint.blue * 0.9);
        cairo_set_source(cr, gradient);
        cairo_fill(cr);
        cairo_pattern_destroy(gradient);
        // A 1-high dark line along the bottom edge.
        cairo_rectangle(cr, 0, layer.height() - 1, layer.width(), 1);
        setColor(cr, Color::black(0.3));
        cairo_fill(cr);
        return false; // the title and buttons are its subviews
    }
    if (auto* spinner = dynamic_cast<ActivityIndicatorView*>(&view)) {
        // Each time-dependent branch here raises animates_: a running spinner, an editing text
        // view's caret and a turning wheel.
        double now = Animation::now();
        if (spinner->isAnimating()) animates_ = true;
        // The phase steps 12 times a second. At now = 3.25 it is floor(39) % 12 = 3. A stopped
        // spinner stays at phase 0.
        int phase = spinner->isAnimating() ? static_cast<int>(std::floor(now * 12)) % 12 : 0;
        // An explicit non-clear color wins. Otherwise Gray style gives gray and every other style
        // gives white.
        Color color = !spinner->color().isClear()                        ? spinner->color()
                      : spinner->style() == ActivityIndicatorStyle::Gray ? Color::gray()
                                                                         : Color::white();
        double radius = std::min(layer.width(), layer.height()) / 2;
        cairo_save(cr);
        cairo_translate(cr, layer.width() / 2, layer.height() / 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, std::max(1.5, radius * 0.22));
        for (int spoke = 0; spoke < 12; ++spoke) {
            // Spoke 0 points straight up, and each following spoke is 30 degrees further
            // clockwise, since cairo's y axis points down.
            double angle = spoke * M_PI / 6 - M_PI / 2;
            // The brightest spoke leads; the ones behind it fade.
            int age = (phase - spoke + 12) % 12;
            setColor(cr, color.withAlpha(color.alpha * (1.0 - age / 14.0)));
            // Each spoke runs from 45% to 90% of the radius, leaving a hollow centre.
            cairo_move_to(cr, std::cos(angle) * radius * 0.45, std::sin(angle) * radius * 0.45);
            cairo_line_to(cr, std::cos(angle) * radius * 0.9, std::sin(angle) * radius * 0.9);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        return true;
    }
    if (auto* toggle = dynamic_cast<Switch*>(&view)) {
        // The half-pixel inset lays the 1-wide outline on whole pixels. A radius of half the
        // height makes the ends fully round.
        Rect pill{0.5, 0.5, layer.width() - 1, layer.height() - 1};
        double r = pill.height() / 2;
        roundedRect(cr, pill, r);
        setColor(cr, toggle->isOn() ? brand : Color::white(0.93));
        cairo_fill_preserve(cr);
        setColor(cr, Color::white(0.6));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        double knob = pill.height() - 2;
        // The knob is 2 less than the pill's height, sitting 1 in from the right edge when on and
        // 1 in from the left edge when off.
        double x = toggle->isOn() ? pill.maxX() - knob - 1 : pill.x() + 1;
        // The state label is centred in the part of the pill the knob leaves free: the left side
        // when on, the right side when off.
        showText(cr, toggle->isOn() ? "开" : "关", Font::boldSystemFont(15),
                 toggle->isOn() ? Rect{pill.x(), 0, pill.width() - knob, layer.height()}
                                : Rect{pill.x() + knob, 0, pill.width() - knob, layer.height()},
                 toggle->isOn() ? Color::white() : Color::white(0.45), TextAlignment::Center);
        roundedRect(cr, {x, pill.y() + 1, knob, knob}, knob / 2);
        setColor(cr, Color::white());
        cairo_fill_preserve(cr);
        setColor(cr, Color::white(0.55));
        cairo_stroke(cr);
        return true;
    }
    if (dynamic_cast<PickerView*>(&view) || dynamic_cast<DatePicker*>(&view)) {
        // The wheels are subviews (rows of labels); their shading and the selection bar go
        // over them (drawAccessory).
        drawWheelFrame(cr, layer);
        return true;
    }
    if (auto* text = dynamic_cast<TextView*>(&view)) {
        Rect bounds = view.presentationBounds();
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, layer.width(), layer.height());
        cairo_clip(cr);
        // Shifting by the bounds origin moves the text with any offset of the view's bounds. The
        // clip above keeps it inside the layer.
        cairo_translate(cr, -bounds.x(), -bounds.y());
        double height =
            showParagraphs(cr, text->text(), text->font(), 8, 8, std::max(0.0, layer.width() - 16),
                           text->textColor(), text->textAlignment());
        if (text->isEditing()) {
            animates_ = true;
            // The caret shows for 0.6 s of every second.
            if (std::fmod(Animation::now(), 1.0) < 0.6) {
                // The caret follows the last line's end.
                auto layout =
                    TextMetrics::createLayout(text->text().empty() ? " " : text->text(), text->font(),
                                              std::max(1.0, layer.width() - 16), LineBreakMode::WordWrap);
                int lines = pango_layout_get_line_count(layout.get());
                PangoRectangle last;
                pango_layout_line_get_pixel_extents(pango_layout_get_line_readonly(layout.get(), lines - 1),
                                                    nullptr, &last);
                double lineHeight = TextMetrics::lineHeight(text->font());
                // With text, the caret sits after the last line's ink, one line height above the
                // paragraph's bottom. Without text, it sits at the 8, 8 padding corner.
                double caretX = text->text().empty() ? 8 : 8 + last.x + last.width;
                double caretY = text->text().empty() ? 8 : 8 + std::max(0.0, height - lineHeight);
                cairo_rectangle(cr, caretX, caretY + 1, 2, lineHeight - 2);
                setColor(cr, Color::rgb(66, 107, 242));
                cairo_fill(cr);
            }
        }
        cairo_restore(cr);
        return true;
    }
    if (auto* web = dynamic_cast<WebView*>(&view)) {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, layer.width(), layer.height());
        cairo_clip(cr);
        showParagraphs(cr, pageText(web->html()), Font::systemFont(14), 8, 6,
                       std::max(0.0, layer.width() - 16), Color::white(0.15), TextAlignment::Left);
        cairo_restore(cr);
        return true;
    }
    if (auto* cell = dynamic_cast<TableViewCell*>(&view)) {
        bool lit = cell->isHighlighted() || cell->isSelected();
        // The flat fill is used only when a cell is highlighted or selected, its style is not
        // None, and it has no selectedBackgroundView of its own. Gray style uses light gray and
        // Blue uses selectionBlue.
        if (lit && cell->selectionStyle() != TableViewCellSelectionStyle::None &&
            !cell->selectedBackgroundView()) {
            cairo_rectangle(cr, 0, 0, layer.width(), layer.height());
            setColor(cr, cell->selectionStyle() == TableViewCellSelectionStyle::Gray ? Color::white(0.8)
                                                                                     : selectionBlue);
            cairo_fill(cr);
        }
        // Only plain-style tables with separators get a 1-high line along each cell's bottom, in
        // the table's separator color.
        if (cell->table() && cell->table()->hasSeparators() &&
            cell->table()->style() == TableViewStyle::Plain) {
            cairo_rectangle(cr, 0, layer.height() - 1, layer.width(), 1);
            setColor(cr, cell->table()->separatorColor());
            cairo_fill(cr);
        }
        return false; // the accessory goes over the cell's subviews
    }
    return false;
}

void Renderer::drawAccessory(cairo_t* cr, View& view, Rect layer) {
    // Shade goes over each visible PickerWheel subview at its presentation frame, so a wheel in
    // motion is shaded where it is shown.
    auto* picker = dynamic_cast<PickerView*>(&view);
    if (picker || dynamic_cast<DatePicker*>(&view)) {
        for (const auto& subview : view.subviews()) {
            auto* wheel = dynamic_cast<PickerWheel*>(subview.get());
            if (!wheel || wheel->isHidden()) continue;
            if (wheel->isTurning()) animates_ = true;
            shadeWheel(cr, wheel->presentationFrame());
        }
        // A DatePicker always gets the bar; a PickerView gets it only when showsSelectionIndicator
        // is on.
        if (!picker || picker->showsSelectionIndicator()) drawSelectionBar(cr, layer);
        return;
    }
    auto* cell = dynamic_cast<TableViewCell*>(&view);
    // Nothing is drawn for a cell with its own accessoryView or with no accessory type.
    if (!cell || cell->accessoryView() || cell->accessoryType() == TableViewCellAccessory::None) return;
    // The glyph turns white only on a Blue selection, where it would otherwise vanish against the
    // blue fill.
    bool lit = (cell->isHighlighted() || cell->isSelected()) &&
               cell->selectionStyle() == TableViewCellSelectionStyle::Blue;
    // The glyph is centred half the accessory width plus 6 in from the right edge, at mid-height.
    double x = layer.width() - TableViewCell::accessoryWidth / 2 - 6, y = layer.height() / 2;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (cell->accessoryType()) {
    case TableViewCellAccessory::DisclosureIndicator:
        // The chevron is 5 wide and 10 high, with its point toward the right edge.
        cairo_move_to(cr, x - 2.5, y - 5);
        cairo_line_to(cr, x + 2.5, y);
        cairo_line_to(cr, x - 2.5, y + 5);
        setColor(cr, lit ? Color::white() : Color::white(0.5));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        break;
    case TableViewCellAccessory::Checkmark:
        // A short stroke runs down to the corner and a long one rises to the right.
        cairo_move_to(cr, x - 6, y);
        cairo_line_to(cr, x - 2, y + 5);
        cairo_line_to(cr, x + 6, y - 6);
        setColor(cr, lit ? Color::white() : Color::rgb(50, 79, 133));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        break;
    case TableViewCellAccessory::DetailDisclosureButton:
        // The detail button is a filled circle of radius 10 with a white chevron inside it. It
        // looks the same whether the cell is lit or not.
        cairo_arc(cr, x, y, 10, 0, 2 * M_PI);
        setColor(cr, Color::rgb(36, 112, 216));
        cairo_fill(cr);
        cairo_move_to(cr, x - 2, y - 4.5);
        cairo_line_to(cr, x + 2.5, y);
        cairo_line_to(cr, x - 2, y + 4.5);
        setColor(cr, Color::white());
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        break;
    case TableViewCellAccessory::None: break;
    }
    cairo_restore(cr);
}

} // namespace tendril::platform
