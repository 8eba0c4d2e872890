#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <cairo.h>

namespace tendril::platform {

// Small Cairo helpers shared by the renderer's files.
namespace painting {

void setColor(cairo_t* cr, Color color);
void roundedRect(cairo_t* cr, Rect rect, double radius);
// Draws `surface` (a picture of `pictureSize` points) into `target` per content mode.
void drawPicture(cairo_t* cr, cairo_surface_t* surface, Size pictureSize, Rect target, ContentMode mode);
// Draws `surface` stretched to `target` keeping its corners: the middle point of each side
// stretches, as a stretchable button background does.
void drawStretchable(cairo_t* cr, cairo_surface_t* surface, Size pictureSize, Rect target);

} // namespace painting
} // namespace tendril::platform
