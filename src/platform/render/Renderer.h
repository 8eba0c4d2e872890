#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/CairoImage.h"
#include "platform/render/ImageCache.h"
#include "platform/ui/Geometry.h"

#include <cairo.h>

#include <filesystem>
#include <string>

namespace tendril::platform {

class Button;
class ImageView;
class Label;
class ScrollView;
class TextField;
class View;
class Window;

// What the window shell adds around the view tree: the phone's status bar with the time.
struct WindowChrome {
    bool statusBar = false;
    std::string time; // "14:05"
};

// Draws a view tree with Cairo and Pango: backgrounds, borders, corner radius and
// clipping, alpha, transforms, scroll offsets, labels, pictures and the controls. Views are
// drawn at their presentation values, so running animations show as they move. Text is laid
// out by TextMetrics, the same measurement the screens use.
//
// Create once per surface scale and keep it: it caches decoded pictures and their surfaces.
// Main thread only (it reads the views).
class Renderer {
public:
    explicit Renderer(double scale = 2.0) : scale_(scale), images_(scale) {}

    double scale() const { return scale_; }
    ImageCache& images() { return images_; }

    // Draws `view` with its top-left corner at the origin of `cr`, whose transform maps
    // points to pixels already. The view's own position in its superview is ignored.
    void draw(cairo_t* cr, View& view);
    // The window (its keyboard is one of its views), then the status bar when asked.
    void drawWindow(cairo_t* cr, Window& window, const WindowChrome& chrome = {});

    // A surface of the view's size at this renderer's scale, with the view drawn into it.
    CairoSurface render(View& view, const WindowChrome& chrome = {});

    // True when the last frame showed something that moves by itself (a running animation,
    // a spinning indicator, a scroll view settling): the shell then draws again next frame.
    bool lastFrameAnimates() const { return animates_; }

private:
    void drawView(cairo_t* cr, View& view, bool root);
    void drawContent(cairo_t* cr, View& view, Rect bounds);
    // Controls.cpp: answers true when the view was drawn completely.
    bool drawControl(cairo_t* cr, View& view, Rect bounds);
    void drawAccessory(cairo_t* cr, View& view, Rect bounds);
    void drawLabel(cairo_t* cr, const Label& label, Rect bounds);
    void drawImageView(cairo_t* cr, ImageView& view, Rect bounds);
    void drawTextField(cairo_t* cr, const TextField& field, Rect bounds);
    void drawScrollIndicators(cairo_t* cr, const ScrollView& view, Rect bounds);
    void drawStatusBar(cairo_t* cr, Window& window, const std::string& time);

    double scale_;
    ImageCache images_;
    bool animates_ = false;
};

// One-shot snapshots for tests and screenshot walkthroughs.
Result<Bytes> snapshotPng(View& view, double scale = 2.0);
Result<void> writeSnapshot(View& view, const std::filesystem::path& file, double scale = 2.0);

} // namespace tendril::platform
