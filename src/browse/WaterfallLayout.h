#pragma once

#include "platform/ui/Geometry.h"

namespace tendril {

// Places the tiles of the three-column feed: left edges 5, 110 and 215 points, tiles 100
// wide with 5-point gaps. Each column remembers its next free vertical position; a tile
// goes to the shortest column (the leftmost on a tie), and the first three tiles of a
// feed restart their columns at the top.
class WaterfallLayout {
public:
    int imageOriginY_1() const { return imageOriginY_1_; }
    int imageOriginY_2() const { return imageOriginY_2_; }
    int imageOriginY_3() const { return imageOriginY_3_; }
    void setImageOriginY_1(int y) { imageOriginY_1_ = y; }
    void setImageOriginY_2(int y) { imageOriginY_2_ = y; }
    void setImageOriginY_3(int y) { imageOriginY_3_ = y; }

    // The frame of the tile at `imgindex` in the feed, `width` × `height` points (already
    // scaled to the tile width); advances the chosen column.
    platform::Rect getLayout(int width, int height, int imgindex);

private:
    int imageOriginY_1_ = 0;
    int imageOriginY_2_ = 0;
    int imageOriginY_3_ = 0;
};

} // namespace tendril
