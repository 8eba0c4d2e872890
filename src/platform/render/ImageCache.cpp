/*
 * Caches decoded bundle pictures by name and Cairo surfaces by image address, so each is built at
 * most once while it is still in use. named() tries the "@2x" file before the plain one when the
 * renderer scale is above 1.5, and stores the result even when nothing was found, so a missing
 * name is warned about once and never searched again. surfaceFor() converts an image to an upright
 * surface on first use and keeps it with a weak pointer to the image. After every 65 surface
 * insertions, dropExpired() removes the entries whose image has been freed.
 */
#include "platform/render/ImageCache.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageDrawing.h"

namespace tendril::platform {
namespace {

std::string scaledName(std::string_view name, int scale) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return std::string(name) + "@" + std::to_string(scale) + "x";
    return std::string(name.substr(0, dot)) + "@" + std::to_string(scale) + "x" +
           std::string(name.substr(dot));
}

} // namespace

ImageRef ImageCache::named(std::string_view name) {
    // A hit returns the stored reference even when it is null, so a failed name is never retried.
    if (auto found = named_.find(name); found != named_.end()) return found->second;
    ImageRef image;
    // Prefer the sharper file; a 1x picture drawn at 2x is still right, only softer.
    struct Candidate {
        std::string file;
        float scale;
    };
    std::vector<Candidate> candidates;
    if (scale_ > 1.5) candidates.push_back({scaledName(name, 2), 2.0f});
    candidates.push_back({std::string(name), 1.0f});
    for (const auto& candidate : candidates) {
        auto path = Bundle::main().pathForResource(candidate.file);
        if (!path) continue;
        auto bytes = files::readFile(*path);
        if (!bytes) continue;
        auto decoded = decodeImage(*bytes);
        if (!decoded) {
            logWarning("cannot decode ", path->string(), ": ", decoded.error().message);
            continue;
        }
        ++decodes_;
        // The decoded picture is tagged with the scale of the file it actually came from, so a 1x
        // fallback keeps scale 1.
        image = makeImage(std::move(decoded).value().withScale(candidate.scale));
        break;
    }
    if (!image) logWarning("no picture named ", std::string(name), " in the bundle");
    // Stored even when null, which is what makes the warning above appear once per name.
    named_.emplace(std::string(name), image);
    return image;
}

cairo_surface_t* ImageCache::surfaceFor(const ImageRef& image) {
    if (!image) return nullptr;
    auto found = surfaces_.find(image.get());
    // A freed picture's address may be reused by a new one: the weak pointer tells.
    if (found != surfaces_.end() && found->second.image.lock() == image) return found->second.surface.get();
    CairoSurface surface = image->orientation() == ImageOrientation::Up
                               ? makeCairoSurface(*image)
                               : makeCairoSurface(orientedUp(*image));
    cairo_surface_t* raw = surface.get();
    // Replaces any stale entry left at the same address by a freed image.
    surfaces_[image.get()] = Entry{image, std::move(surface)};
    // The sweep runs on the 65th insertion because the counter is incremented before the
    // comparison; dropExpired() then resets it to zero.
    if (++insertsSinceSweep_ > 64) dropExpired();
    return raw;
}

void ImageCache::dropExpired() {
    insertsSinceSweep_ = 0;
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
        if (it->second.image.expired())
            it = surfaces_.erase(it);
        else
            ++it;
    }
}

} // namespace tendril::platform
