/*
 * Builds the picture a tile shows and keeps it in the memory cache. `cached` looks up the key a
 * request maps to. `load` gives TileLoader a read, a shape for the view's size and a completion
 * that stores the result under that same key. The key holds the source kind, reference, size in
 * points and fit, so one reference shown at two sizes is two entries.
 */
#include "browse/TilePictures.h"

#include "browse/ImageCache.h"
#include "browse/TileLoader.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageDrawing.h"

#include <algorithm>

namespace tendril {

platform::ImageRef TilePictures::cached(const TilePictureRequest& request, PictureMemoryCache& cache) {
    return cache.find(cacheKey(request));
}

void TilePictures::load(TilePictureRequest request, Done done, PictureMemoryCache& cache) {
    TileLoader::Read read;
    // A local album file is read by name from the local album's path; when no path comes back, the
    // read yields nothing.
    if (request.localAlbumFile) {
        read = [name = request.reference]() -> std::optional<platform::Bytes> {
            const auto path = common::localAlbumFilePath(name);
            return path ? platform::files::readFile(*path) : std::nullopt;
        };
    } else {
        read = [reference = request.reference] { return common::getNSDataFromUrl(reference); };
    }
    auto shapeForView = [points = request.points, fit = request.fit](platform::ImageRef picture) {
        return shape(picture, points, fit);
    };
    // The key is made now from the request. The cache is captured by reference, so it must outlive
    // the load.
    TileLoader::load(std::move(read), std::move(shapeForView),
                     [key = cacheKey(request), done = std::move(done), &cache](platform::ImageRef picture) {
                         // Only a picture that came is stored; a failed load leaves any entry
                         // already under the key untouched.
                         if (picture) {
                             cache.insert(key, picture);
                         }
                         done(std::move(picture));
                     });
}

std::string TilePictures::cacheKey(const TilePictureRequest& request) {
    // The "album:" and "ref:" prefixes keep a local file and a reference with the same text apart.
    return std::string(request.localAlbumFile ? "album:" : "ref:") + request.reference + '|' +
           std::to_string(request.points.width) + 'x' + std::to_string(request.points.height) + '|' +
           (request.fit == TileFit::Fill ? "fill" : "inside");
}

platform::ImageRef TilePictures::shape(const platform::ImageRef& picture, platform::Size points,
                                       TileFit fit) {
    const double w = picture ? picture->width() : 0;
    const double h = picture ? picture->height() : 0;
    // A null or empty picture, or a view without a size, comes back unchanged, possibly null.
    if (w <= 0 || h <= 0 || points.width <= 0 || points.height <= 0) {
        return picture;
    }
    // Fill, 200×100 picture into 100×100 points: max(0.5, 1) = 1, so it is drawn 200 wide and the
    // overflow is cut. Inside: min(1, 0.5, 1) = 0.5, giving 100×50, centred; the 1.0 keeps a small
    // picture from being enlarged.
    const double pointScale = fit == TileFit::Fill ? std::max(points.width / w, points.height / h)
                                                   : std::min({1.0, points.width / w, points.height / h});
    // The canvas is the view's points times displayScale in pixels: a 100×100 view gives 200×200
    // pixels.
    platform::Image drawn = platform::drawnCentred(*picture, points.width * displayScale,
                                                   points.height * displayScale, pointScale * displayScale);
    // The scale makes that 200-pixel canvas measure 100 points.
    return platform::makeImage(drawn.withScale(static_cast<float>(displayScale)));
}

} // namespace tendril
