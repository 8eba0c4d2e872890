/*
 * Keeps each column's next free y in the three fields; each call picks a column, returns a frame
 * there and moves that column down by the height plus the margin.
 */
#include "browse/WaterfallLayout.h"

namespace tendril {

namespace {

constexpr int margin = 5;
constexpr int columnLeft[3] = {5, 110, 215};

} // namespace

platform::Rect WaterfallLayout::getLayout(int width, int height, int imgindex) {
    int* columns[3] = {&imageOriginY_1_, &imageOriginY_2_, &imageOriginY_3_};
    int column = 0;
    // Indexes 0–2 reset their own column to the top: a 150-tall tile at index 0 gets y 5 and
    // leaves column 0 at 160. A strict < keeps the leftmost column on a tie.
    if (imgindex >= 0 && imgindex < 3) {
        column = imgindex;
        *columns[column] = margin;
    } else {
        for (int c = 1; c < 3; ++c) {
            if (*columns[c] < *columns[column]) {
                column = c;
            }
        }
    }
    const int y = *columns[column];
    *columns[column] = y + height + margin;
    return platform::Rect(columnLeft[column], y, width, height);
}

} // namespace tendril
