/*
 * Test helpers that build Images from letter rows or from one flat colour, and compare two Images
 * pixel for pixel. pictureOf sizes the image from the first row and the row count. It tags the
 * image with an orientation without moving pixels, so the rows are always the stored picture.
 */
#pragma once

#include "platform/graphics/Image.h"

#include <string>
#include <vector>

namespace tendril::testing {

// Pictures drawn from letters so expectations read as pictures: each letter is one opaque
// colour, '.' is transparent.
inline platform::Rgba letterColour(char letter) {
    if (letter == '.') {
        return {0, 0, 0, 0};
    }
    // Letter A gives (10, 200, 0). Each later letter adds 20 to red, takes 15 from green and adds
    // 30 to blue modulo 256, so A to F are all distinct.
    const auto n = static_cast<std::uint8_t>(letter - 'A');
    return {static_cast<std::uint8_t>(10 + n * 20), static_cast<std::uint8_t>(200 - n * 15),
            static_cast<std::uint8_t>(n * 30 % 256), 255};
}

inline platform::Image pictureOf(const std::vector<std::string>& rows,
                                 platform::ImageOrientation orientation = platform::ImageOrientation::Up) {
    platform::Image image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), 1.0f,
                          orientation);
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            image.setPixel(x, y,
                           letterColour(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
        }
    }
    return image;
}

inline platform::Image filled(int width, int height, platform::Rgba colour) {
    platform::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

// Exact pixel comparison.
inline bool samePixels(const platform::Image& a, const platform::Image& b) {
    return a.pixelWidth() == b.pixelWidth() && a.pixelHeight() == b.pixelHeight() && a.buffer() == b.buffer();
}

} // namespace tendril::testing
