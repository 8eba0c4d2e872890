/*
 * Computes the photo grid's tile frames, scroll heights and index mapping from a page number
 * starting at 1. Each page takes five 79-point rows below the 124-point top.
 */
#include "browse/PhotoGridLayout.h"

namespace tendril::photogrid {

namespace {

constexpr int columns = 4;
constexpr int rowsPerPage = pageSize / columns;
constexpr double left = 4;
constexpr double bottomMargin = 145;

} // namespace

platform::Rect tileFrame(int page, int i) {
    // Page 2, photo 5: x = 79 × 1 + 4 = 83, y = 124 + 79 × 5 + 79 × 1 = 598.
    return {pitch * (i % columns) + left, top + pitch * rowsPerPage * (page - 1) + pitch * (i / columns),
            tileSide, tileSide};
}

double contentHeight(int page, int count) {
    // Partial rows round up: 7 photos on page 1 give 79 × 2 + 145 = 303.
    return pitch * ((count + columns - 1) / columns + rowsPerPage * (page - 1)) + bottomMargin;
}

int photoIndex(int page, int i) { return pageSize * (page - 1) + i; }

int pageOfIndex(int index) { return index / pageSize + 1; }

} // namespace tendril::photogrid
