#pragma once

#include "platform/graphics/Image.h"

namespace tendril::platform {

// Pure picture operations on top of Canvas. Sizes are in points of the picture as
// displayed (orientation applied); every result is an Up image with scale 1 whose
// canvas has one pixel per point and a transparent background. Any thread may call them.

// Whole pixels for a canvas side given in points: fractions round up, so nothing drawn
// is cut off, but a side within a millionth of a whole number stays that number.
int canvasPixels(double points);

// The same look with orientation Up; the pixels are moved exactly, never resampled.
Image orientedUp(const Image& image);

// The picture scaled by `scale` and centred on a canvas of the given size. A drawn side
// within one pixel of the canvas side is stretched to it, so a picture meant to fill a
// fractional side leaves no half-transparent seam.
Image drawnCentred(const Image& image, double canvasWidth, double canvasHeight, double scale);

// Scaled by min(1, W / w, H / h): never enlarged, margins transparent.
Image fitInto(const Image& image, double width, double height);
// Scaled by max(W / w, H / h): covers the canvas, the overflow is cut off.
Image fillInto(const Image& image, double width, double height);

// Turned clockwise on screen by `degrees` on a canvas the size of the turned picture's
// bounding box. Quarter turns are exact.
Image rotatedByDegrees(const Image& image, double degrees);

// The picture with `mark` drawn over it, stretched over the whole canvas.
Image overlaid(const Image& image, const Image& mark);

} // namespace tendril::platform
