#pragma once

#include "platform/graphics/Image.h"
#include "upload/ColorMatrix.h"

#include <string_view>

namespace tendril {

// The picture operations of the intake, the effects and the album. Each takes a picture
// as displayed (its orientation applied) and answers a new Up picture with scale 1 whose
// canvas has one pixel per point and a transparent background; none answers a picture
// that is shared with anyone else, so results may be handed to other threads.
class ImageUtil {
public:
    using ImageRef = platform::ImageRef;
    using Image = platform::Image;

    // A width × height canvas with the picture scaled by min(1, W / w, H / h), centred.
    static ImageRef fitInSize(const Image& image, double width, double height);
    // A width × height canvas covered by the picture scaled by max(W / w, H / h), centred.
    static ImageRef centerInSize(const Image& image, double width, double height);
    // Every pixel through the matrix (truncation toward zero, clamped to 0-255).
    static ImageRef processImage(const Image& image, const ColorMatrix& matrix);
    // The picture with the overlay stretched over it; none when the named overlay is not
    // among the application's resources or does not decode.
    static ImageRef setMark(const Image& image, std::string_view markName);
    static ImageRef setMark(const Image& image, const Image& mark);

    // The picture itself when it is Up, else an Up copy that looks the same.
    static ImageRef fixOrientation(const ImageRef& image);
    // Turned clockwise on screen on a canvas the size of the turned bounding box.
    static ImageRef imageRotated(const Image& image, double degrees);

    // A picture from the application's resources, or none.
    static ImageRef resourceImage(std::string_view name);
};

} // namespace tendril
