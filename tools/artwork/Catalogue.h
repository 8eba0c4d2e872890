#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tendril::artwork {

// One picture of the application bundle: its resource name, its size in points and the
// painter that draws it. The generator writes `name` at 1x and `name@2x` at 2x.
struct Artwork {
    std::string name;
    double width;
    double height;
    std::function<void(Canvas&)> paint;
};

// Every picture the application refers to by name. This table is the one list of names:
// adding a picture means adding its row here.
const std::vector<Artwork>& catalogue();

const Artwork* findArtwork(std::string_view name);

// "btn01.png" at scale 2 is "btn01@2x.png".
std::string fileNameAtScale(std::string_view name, int scale);

// Pixel size of a picture at a scale (sizes in points may be fractional).
int pixelsFor(double points, int scale);

} // namespace tendril::artwork
