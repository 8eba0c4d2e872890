#pragma once

#include "Canvas.h"

namespace tendril::artwork {

// The small line-and-fill symbols every icon is built from. Each glyph is drawn centred on
// (cx, cy) inside a square of side `size`, in one colour, with rounded joints so they sit
// together in the same soft style.
enum class Glyph {
    Home,
    Heart,
    HeartOutline,
    Camera,
    Bubble,
    BubbleOutline,
    Gear,
    Grid,
    Timeline,
    People,
    Plus,
    Upload,
    Phone,
    Computer,
    Picture,
    Baby,
    Mars,
    Venus,
    Cross,
    Check,
    BackArrow,
    Flower,
    Rotate,
    Expand,
    Calendar,
    Pin,
};

void drawGlyph(Canvas& canvas, Glyph glyph, double cx, double cy, double size, Colour colour);

} // namespace tendril::artwork
