#pragma once

#include "platform/graphics/CairoImage.h"
#include "platform/graphics/Image.h"

namespace tendril::platform {

// An off-screen RGBA canvas, transparent when made, one pixel per unit, y growing
// downwards. Draw with the transform calls and drawImage, then take the result with
// makeImage(). Owned by one thread at a time.
class Canvas {
public:
    // Canvases above this many pixels are made empty (0 × 0) instead: sizes can come from
    // outside (a reply's picture size), and no screen needs more.
    static constexpr long long maxPixels = 64'000'000;

    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool ok() const;

    void translate(double dx, double dy);
    // Positive angles turn clockwise on screen.
    void rotate(double radians);
    void scale(double sx, double sy);

    // Draws the stored bitmap (its orientation flag is not applied) stretched into the
    // rectangle, composited over what is there.
    void drawImage(const Image& image, double x, double y, double width, double height);

    // For drawing this class does not wrap (paths, fills).
    cairo_t* context() const { return context_.get(); }

    Image makeImage(float scale = 1.0f) const;

private:
    int width_;
    int height_;
    CairoSurface surface_;
    CairoContext context_;
};

} // namespace tendril::platform
