/*
 * Wraps the platform drawing calls so each returns a shared picture reference; setMark by name and
 * resourceImage answer null when the resource is missing, unreadable or does not decode.
 */
#include "upload/ImageUtil.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageDrawing.h"

namespace tendril {

using platform::makeImage;

ImageUtil::ImageRef ImageUtil::fitInSize(const Image& image, double width, double height) {
    return makeImage(platform::fitInto(image, width, height));
}

ImageUtil::ImageRef ImageUtil::centerInSize(const Image& image, double width, double height) {
    return makeImage(platform::fillInto(image, width, height));
}

ImageUtil::ImageRef ImageUtil::processImage(const Image& source, const ColorMatrix& matrix) {
    // The matrix runs on a copy redrawn upright at scale 1, so the pixel buffer matches the
    // displayed orientation and the const source is left untouched.
    Image image = platform::orientedUp(source).withScale(1.0f);
    // The matrix runs in place on pixelWidth × pixelHeight RGBA pixels; the product is taken in
    // size_t, so large pictures cannot overflow int.
    applyColorMatrix(matrix, image.pixels(), image.pixels(),
                     static_cast<std::size_t>(image.pixelWidth()) *
                         static_cast<std::size_t>(image.pixelHeight()));
    return makeImage(std::move(image));
}

ImageUtil::ImageRef ImageUtil::setMark(const Image& image, std::string_view markName) {
    const ImageRef mark = resourceImage(markName);
    if (!mark) {
        return nullptr;
    }
    return setMark(image, *mark);
}

ImageUtil::ImageRef ImageUtil::setMark(const Image& image, const Image& mark) {
    return makeImage(platform::overlaid(image, mark));
}

ImageUtil::ImageRef ImageUtil::fixOrientation(const ImageRef& image) {
    // An Up picture comes back as the same reference, not a copy.
    if (!image || image->orientation() == platform::ImageOrientation::Up) {
        return image;
    }
    return makeImage(platform::orientedUp(*image));
}

ImageUtil::ImageRef ImageUtil::imageRotated(const Image& image, double degrees) {
    return makeImage(platform::rotatedByDegrees(image, degrees));
}

ImageUtil::ImageRef ImageUtil::resourceImage(std::string_view name) {
    // Each of the three steps (finding the path, reading the file and decoding it) ends in null on
    // failure.
    const auto path = platform::Bundle::main().pathForResource(name);
    if (!path) {
        return nullptr;
    }
    const auto bytes = platform::files::readFile(*path);
    if (!bytes) {
        return nullptr;
    }
    auto decoded = platform::decodeImage(*bytes);
    if (!decoded) {
        return nullptr;
    }
    return makeImage(std::move(decoded).value());
}

} // namespace tendril
