/*
 * Reorients, resizes and rotates Images. orientedUp turns an orientation flag into reordered
 * stored pixels. The other operations make an upright copy, size a Canvas from point sizes with
 * canvasPixels, and draw onto it. fitInto and fillInto only choose a scale and hand it to
 * drawnCentred. drawnCentred pre-shrinks large reductions by block averaging before Cairo filters
 * the rest. Every drawn result comes back from Canvas::makeImage at scale 1, so its point size
 * equals its pixel size.
 */
#include "platform/graphics/ImageDrawing.h"

#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tendril::platform {

namespace {

// For the displayed pixel (dx, dy) of a stored w × h bitmap, the stored pixel it shows.
struct SourcePixel {
    int x;
    int y;
};

// w and h are the stored size, and (dx, dy) is in displayed coordinates, which swap for quarter
// turns. For a stored 4 × 3 picture flagged Right, displayed (0, 0) is stored (0, 2), its
// bottom-left corner.
SourcePixel sourceFor(ImageOrientation orientation, int dx, int dy, int w, int h) {
    switch (orientation) {
    case ImageOrientation::Up: return {dx, dy};
    case ImageOrientation::Down: return {w - 1 - dx, h - 1 - dy};
    case ImageOrientation::Left: // stored picture turned a quarter counter-clockwise
        return {w - 1 - dy, dx};
    case ImageOrientation::Right: // stored picture turned a quarter clockwise
        return {dy, h - 1 - dx};
    case ImageOrientation::UpMirrored: return {w - 1 - dx, dy};
    case ImageOrientation::DownMirrored: return {dx, h - 1 - dy};
    case ImageOrientation::LeftMirrored: return {dy, dx};
    case ImageOrientation::RightMirrored: return {w - 1 - dy, h - 1 - dx};
    }
    // Reached only for values outside the eight enumerators, which are then treated as Up.
    return {dx, dy};
}

const Image& upright(const Image& image, Image& storage) {
    // An Up image is returned itself, without a copy. Otherwise the result lives in `storage`,
    // which must outlive the returned reference.
    if (image.orientation() == ImageOrientation::Up) {
        return image;
    }
    storage = orientedUp(image);
    return storage;
}

// Snaps cosine and sine of quarter turns to exact values so that the bounding box and the
// drawing of a 90-degree turn are whole pixels.
void exactCosSin(double degrees, double& c, double& s) {
    const double turns = degrees / 90.0;
    if (std::abs(turns - std::round(turns)) < 1e-9) {
        // The test allows 1e-9 of a turn. The modulo keeps negative turns in range: -90 and 270
        // both give quarter 3, so cos is 0 and sin is -1.
        const long quarter = ((std::lround(turns) % 4) + 4) % 4;
        static constexpr double cosines[] = {1, 0, -1, 0};
        static constexpr double sines[] = {0, 1, 0, -1};
        c = cosines[quarter];
        s = sines[quarter];
        return;
    }
    const double radians = degrees * std::numbers::pi / 180.0;
    c = std::cos(radians);
    s = std::sin(radians);
}

// Half the size by averaging 2 × 2 blocks of premultiplied pixels (so edges against
// transparency stay right); an odd last row or column averages what it has.
Image halved(const Image& image) {
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    const int outWidth = (w + 1) / 2;
    const int outHeight = (h + 1) / 2;
    // The output keeps the input's scale and has Up orientation. A 5 × 3 picture becomes 3 × 2,
    // its last column and row paired with themselves.
    Image out(outWidth, outHeight, image.scale());
    const std::size_t stride = image.stride();
    std::uint8_t* target = out.pixels();
    for (int y = 0; y < outHeight; ++y) {
        const std::uint8_t* top = image.pixels() + static_cast<std::size_t>(2 * y) * stride;
        const std::uint8_t* bottom = 2 * y + 1 < h ? top + stride : top;
        for (int x = 0; x < outWidth; ++x, target += 4) {
            const std::size_t left = static_cast<std::size_t>(2 * x) * 4;
            const std::size_t right = 2 * x + 1 < w ? left + 4 : left;
            for (std::size_t c = 0; c < 4; ++c) {
                const unsigned sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                // Adding 2 before dividing by 4 rounds to nearest.
                target[c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

} // namespace

int canvasPixels(double points) {
    // The negated test also sends NaN to 0.
    if (!(points > 0)) {
        return 0;
    }
    // Cairo's largest image side; larger canvases are refused by Canvas anyway.
    if (points > 32767) {
        return 32767;
    }
    // The 1e-6 allowance absorbs rounding error: 100.0000001 points gives 100 pixels, and 100.2
    // gives 101.
    return static_cast<int>(std::ceil(points - 1e-6));
}

Image orientedUp(const Image& image) {
    const ImageOrientation orientation = image.orientation();
    if (orientation == ImageOrientation::Up) {
        return image;
    }
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    const bool turned = isQuarterTurned(orientation);
    const int outWidth = turned ? h : w;
    const int outHeight = turned ? w : h;
    // The output has Up orientation with the same scale. Its sides swap for quarter-turned flags.
    Image out(outWidth, outHeight, image.scale());
    const std::uint8_t* in = image.pixels();
    std::uint8_t* target = out.pixels();
    for (int dy = 0; dy < outHeight; ++dy) {
        for (int dx = 0; dx < outWidth; ++dx) {
            // Each displayed pixel copies its four bytes from the stored pixel that sourceFor
            // picks.
            const SourcePixel s = sourceFor(orientation, dx, dy, w, h);
            std::memcpy(target + (static_cast<std::size_t>(dy) * static_cast<std::size_t>(outWidth) +
                                  static_cast<std::size_t>(dx)) *
                                     4,
                        in + (static_cast<std::size_t>(s.y) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(s.x)) *
                                 4,
                        4);
        }
    }
    return out;
}

// The canvas units are the requested points. `scale` multiplies the upright image's point size to
// give the drawn size in canvas pixels.
Image drawnCentred(const Image& source, double canvasWidth, double canvasHeight, double scale) {
    Image storage(0, 0);
    const Image& image = upright(source, storage);
    const int pixelsWide = canvasPixels(canvasWidth);
    const int pixelsHigh = canvasPixels(canvasHeight);
    Canvas canvas(pixelsWide, pixelsHigh);
    double drawnWidth = image.width() * scale;
    double drawnHeight = image.height() * scale;
    // A drawn size within one pixel of the canvas snaps to it, so no transparent sliver is left
    // along an edge.
    if (std::abs(drawnWidth - pixelsWide) < 1.0) {
        drawnWidth = pixelsWide;
    }
    if (std::abs(drawnHeight - pixelsHigh) < 1.0) {
        drawnHeight = pixelsHigh;
    }
    // A large reduction (a camera picture brought down to 640) first halves the picture by
    // block averages until at most one halving is left for Cairo: as smooth, and several
    // times faster than filtering the full picture.
    const Image* drawn = &image;
    Image reduced(0, 0);
    // Halving continues while the target is at most half the current pixel size in both
    // directions. Drawing 4000 pixels into 640 halves to 2000 and then 1000, and Cairo scales the
    // last 1000 to 640. The >= 1 guards stop at tiny or zero targets.
    while (drawnWidth >= 1 && drawnHeight >= 1 && drawnWidth * 2 <= drawn->pixelWidth() &&
           drawnHeight * 2 <= drawn->pixelHeight()) {
        reduced = halved(*drawn);
        drawn = &reduced;
    }
    // Offsets are negative when the drawn picture is larger than the canvas, as with fillInto, and
    // the canvas edge crops the overflow.
    canvas.drawImage(*drawn, (pixelsWide - drawnWidth) / 2.0, (pixelsHigh - drawnHeight) / 2.0, drawnWidth,
                     drawnHeight);
    return canvas.makeImage();
}

Image fitInto(const Image& image, double width, double height) {
    const double w = image.width();
    const double h = image.height();
    if (w <= 0 || h <= 0) {
        // A picture with no size gives a transparent canvas of the requested size.
        return Image(canvasPixels(width), canvasPixels(height));
    }
    // Never enlarges. 400 × 300 points into 200 × 200 uses 0.5 and gives 200 × 150, with
    // transparent bands above and below.
    return drawnCentred(image, width, height, std::min({1.0, width / w, height / h}));
}

Image fillInto(const Image& image, double width, double height) {
    const double w = image.width();
    const double h = image.height();
    if (w <= 0 || h <= 0) {
        return Image(canvasPixels(width), canvasPixels(height));
    }
    // Covers the whole canvas and may enlarge. 400 × 300 into 200 × 200 uses 2/3, drawing 266.7 ×
    // 200 starting 33.3 to the left.
    return drawnCentred(image, width, height, std::max(width / w, height / h));
}

Image rotatedByDegrees(const Image& source, double degrees) {
    Image storage(0, 0);
    const Image& image = upright(source, storage);
    double c = 1;
    double s = 0;
    exactCosSin(degrees, c, s);
    const double w = image.width();
    const double h = image.height();
    // The canvas is the bounding box of the turned picture, in points. For 90 degrees it is
    // exactly h × w.
    const double boxWidth = std::abs(w * c) + std::abs(h * s);
    const double boxHeight = std::abs(w * s) + std::abs(h * c);
    Canvas canvas(canvasPixels(boxWidth), canvasPixels(boxHeight));
    cairo_matrix_t turn;
    // This is the plain rotation matrix, which turns positive angles clockwise on a y-down canvas.
    // The matrix applies after the move to the canvas centre, so the picture, drawn centred on the
    // origin, turns about its middle.
    cairo_matrix_init(&turn, c, s, -s, c, 0, 0);
    canvas.translate(canvas.width() / 2.0, canvas.height() / 2.0);
    cairo_transform(canvas.context(), &turn);
    canvas.drawImage(image, -w / 2.0, -h / 2.0, w, h);
    return canvas.makeImage();
}

Image overlaid(const Image& source, const Image& mark) {
    Image storage(0, 0);
    const Image& image = upright(source, storage);
    // The canvas matches the upright base picture's size in points.
    Canvas canvas(canvasPixels(image.width()), canvasPixels(image.height()));
    canvas.drawImage(image, 0, 0, canvas.width(), canvas.height());
    Image markStorage(0, 0);
    const Image& uprightMark = upright(mark, markStorage);
    // The mark is stretched to the whole canvas whatever its own size. It is composited over the
    // base picture with Cairo's default operator.
    canvas.drawImage(uprightMark, 0, 0, canvas.width(), canvas.height());
    return canvas.makeImage();
}

} // namespace tendril::platform
