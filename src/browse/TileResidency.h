#pragma once

#include "platform/ui/ScrollView.h"

namespace tendril {

// A view whose picture may be let go while it is far from sight and fetched again (from
// the memory cache, else the file cache) when it comes back.
class ResidentPicture {
public:
    virtual ~ResidentPicture() = default;
    virtual void setPictureResident(bool resident) = 0;
};

// Keeps only the pictures near the visible part of a long wall in memory. A wall of
// hundreds of photos would otherwise hold every decoded picture (and the drawing surface
// made for it) for as long as the screen lives. The owning screen calls update from its
// scrollViewDidScroll and after it adds tiles: every picture tile inside the scroll view
// within one screen height above or below the visible part keeps its picture; the others
// let it go.
//
// Main thread only.
class TileResidency {
public:
    // Rows of the visible height kept above and below what is visible.
    static constexpr double marginScreens = 1;

    static void update(platform::ScrollView& scrollView);
};

} // namespace tendril
