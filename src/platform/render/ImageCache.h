#pragma once

#include "platform/graphics/CairoImage.h"
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tendril::platform {

// Pictures ready to draw. Named bundle pictures are decoded once (the "@2x" file when the
// renderer draws at 2x and one exists), and every picture gets its Cairo surface made once
// and kept for as long as the picture itself lives, so a frame never decodes or converts.
//
// Main thread only (one renderer owns one cache).
class ImageCache {
public:
    explicit ImageCache(double scale) : scale_(scale) {}

    // The bundle picture `name`, or null when the bundle has none (reported once).
    ImageRef named(std::string_view name);

    // A drawable surface for `image` (already oriented up, at the image's pixel size).
    cairo_surface_t* surfaceFor(const ImageRef& image);

    std::size_t decodedCount() const { return decodes_; }
    std::size_t surfaceCount() const { return surfaces_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Image> image;
        CairoSurface surface;
    };
    void dropExpired();

    double scale_;
    std::map<std::string, ImageRef, std::less<>> named_;
    std::map<const Image*, Entry> surfaces_;
    std::size_t decodes_ = 0;
    std::size_t insertsSinceSweep_ = 0;
};

} // namespace tendril::platform
