#pragma once

#include "browse/PictureMemoryCache.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Geometry.h"

#include <functional>
#include <string>

namespace tendril {

// How a tile shows its picture in a view of a given size.
enum class TileFit {
    // Covers the view, centred, the overflow cut off (an image view's picture).
    Fill,
    // Shrunk to lie inside the view, never enlarged beyond its own size, centred (a
    // button's picture).
    Inside,
};

// One picture as a tile shows it. `localAlbumFile` reads the local album's file of that
// name directly (a photo still waiting for its upload) instead of going through the image
// cache.
struct TilePictureRequest {
    std::string reference;
    bool localAlbumFile = false;
    platform::Size points;
    TileFit fit = TileFit::Fill;
};

// Pictures for tiles and avatars: the bytes come through the image cache on the worker
// pool, are decoded and drawn there at the window's pixel density into the view's size,
// and the result is kept in the memory cache. A picture therefore costs memory for the
// pixels it shows, not for the pixels of its file, and a tile shown again finds it at once.
//
// Main thread only, apart from the work it hands to the pool.
class TilePictures {
public:
    // Pixels per point of the window the tiles are drawn in.
    static constexpr double displayScale = 2;

    using Done = std::function<void(platform::ImageRef)>;

    // The picture from the memory cache, or null.
    static platform::ImageRef cached(const TilePictureRequest& request,
                                     PictureMemoryCache& cache = PictureMemoryCache::shared());
    // Reads, decodes and shapes the picture on the worker pool; `done` runs on the main
    // loop with the picture, or null when nothing came or the bytes do not decode. A
    // picture that came is added to the memory cache first. Like TileLoader, `done` must
    // not capture a view that can go away first.
    static void load(TilePictureRequest request, Done done,
                     PictureMemoryCache& cache = PictureMemoryCache::shared());

    // The memory cache's key of a request.
    static std::string cacheKey(const TilePictureRequest& request);
    // The picture as the tile shows it: a canvas of the view's size at displayScale (its
    // scale set so it measures the view's size in points). A view without a size keeps
    // the picture as it is.
    static platform::ImageRef shape(const platform::ImageRef& picture, platform::Size points, TileFit fit);
};

} // namespace tendril
