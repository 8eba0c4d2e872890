#pragma once

#include "platform/ui/Geometry.h"

namespace tendril {

// The four-column grid of 75-point photo tiles under a 120-point baby header, 20 photos
// (five rows) a page, used by the home page and another family's page. Pages count from 1;
// the tiles of earlier pages stay where they were drawn.
namespace photogrid {

inline constexpr int pageSize = 20;
inline constexpr double tileSide = 75;
inline constexpr double pitch = 79;
inline constexpr double top = 124;

// The frame of photo `i` (from 0) of page `page`.
platform::Rect tileFrame(int page, int i);
// The scrolling height once page `page` holding `count` photos is drawn.
double contentHeight(int page, int count);
// The position of photo `i` of page `page` in the whole list, and back to its page.
int photoIndex(int page, int i);
int pageOfIndex(int index);

} // namespace photogrid
} // namespace tendril
