/*
 * Paints pictures from nothing but a seed. A Dice generator makes every random choice in a fixed
 * order. pastel turns one draw into a light colour, and disc blends anti-aliased circles into an
 * RgbImage of packed three-byte RGB pixels. paintScene and paintAvatar each start a fresh Dice
 * from their seed, so the same seed and size always give the same pixels. Moving any dice call
 * changes every choice made after it.
 */
#include "DemoPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tendril::service {

namespace {

struct Colour {
    double r, g, b;
};

// A small deterministic generator so the same seed paints the same picture.
class Dice {
public:
    // The seed is scrambled by a multiply and an add before use, so consecutive seeds start far
    // apart.
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    // Three xorshift steps on 32 bits. The low 24 bits are then divided by 2^24, which gives a
    // value in [0, 1) that never reaches 1.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xFFFFFF) / static_cast<double>(0x1000000);
    }
    double between(double low, double high) { return low + (high - low) * next(); }

private:
    std::uint32_t state_;
};

Colour pastel(Dice& dice) {
    // hue in [0, 6) picks one of six sectors, and x rises and falls across each one. Example: hue
    // 1.5 gives x = 1 - |1.5 - 1| = 0.5, so base is {0.5, 1, 0}.
    double hue = dice.next() * 6.0;
    double x = 1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0);
    Colour base = hue < 1   ? Colour{1, x, 0}
                  : hue < 2 ? Colour{x, 1, 0}
                  : hue < 3 ? Colour{0, 1, x}
                  : hue < 4 ? Colour{0, x, 1}
                  : hue < 5 ? Colour{x, 0, 1}
                            : Colour{1, 0, x};
    // Every channel lands in 155..255, so the colour is always light. The example above becomes
    // {205, 255, 155}.
    return {155 + base.r * 100, 155 + base.g * 100, 155 + base.b * 100};
}

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void put(RgbImage& image, int x, int y, Colour c) {
    // Pixels are row-major at three bytes each. x and y must lie inside the image, because nothing
    // here checks them. Clamping before the cast keeps out-of-range colours from wrapping around.
    std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
    p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0, 255.0));
    p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0, 255.0));
    p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0, 255.0));
}

Colour get(const RgbImage& image, int x, int y) {
    const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

// Blends a soft-edged disc.
void disc(RgbImage& image, double cx, double cy, double radius, Colour colour, double opacity) {
    // The box reaches two pixels past the radius to take in the soft edge. It is clipped to the
    // image, so put never writes outside it, even for a disc that is partly or wholly off the
    // picture.
    int x0 = std::max(0, static_cast<int>(cx - radius - 2)),
        x1 = std::min(image.width - 1, static_cast<int>(cx + radius + 2));
    int y0 = std::max(0, static_cast<int>(cy - radius - 2)),
        y1 = std::min(image.height - 1, static_cast<int>(cy + radius + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double d = std::hypot(x - cx, y - cy);
            // Coverage is 1 up to radius - 0.5 and falls linearly to 0 at radius + 0.5. Example:
            // radius 10 at distance 10.2 gives 0.3, which is then scaled by opacity.
            double coverage = std::clamp(radius - d + 0.5, 0.0, 1.0) * opacity;
            if (coverage > 0) put(image, x, y, mix(get(image, x, y), colour, coverage));
        }
}

} // namespace

RgbImage paintScene(std::uint32_t seed, int width, int height) {
    Dice dice(seed);
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    // The pastel and between calls consume draws in exactly this order, and that order fixes the
    // whole scene for a seed.
    Colour skyTop = mix(pastel(dice), Colour{120, 170, 235}, 0.5);
    Colour skyBottom = mix(pastel(dice), Colour{255, 235, 210}, 0.6);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(image, x, y, mix(skyTop, skyBottom, static_cast<double>(y) / height));
    // Sun and balloon sizes scale with the shorter side, so they look alike in portrait, landscape
    // and square pictures.
    double unit = std::min(width, height);
    disc(image, dice.between(0.15, 0.85) * width, dice.between(0.12, 0.3) * height, unit * 0.09,
         Colour{255, 236, 150}, 0.95);
    for (int layer = 0; layer < 3; ++layer) {
        Colour hill = mix(Colour{120, 190, 120}, pastel(dice), 0.3 + 0.1 * layer);
        hill = mix(hill, Colour{60, 120, 80}, layer * 0.2);
        // Each later layer sits lower (55%, 68% and 81% of the height) and darker, and paints over
        // the earlier ones.
        double base = height * (0.55 + 0.13 * layer);
        double amplitude = height * dice.between(0.04, 0.09);
        // Gives between 1 and 2.5 full sine waves across the width.
        double frequency = dice.between(1.0, 2.5) * 2 * std::numbers::pi / width;
        double phase = dice.between(0, 2 * std::numbers::pi);
        for (int x = 0; x < width; ++x) {
            double top = base + amplitude * std::sin(x * frequency + phase);
            for (int y = std::max(0, static_cast<int>(top)); y < height; ++y) {
                // Only the row just below the curve is blended partly; rows a pixel or more below
                // take the hill colour fully.
                double edge = std::clamp(y - top, 0.0, 1.0);
                put(image, x, y, mix(get(image, x, y), hill, edge));
            }
        }
    }
    // next() is below 1, so this gives 2 to 5 balloons.
    int balloons = 2 + static_cast<int>(dice.next() * 4);
    for (int i = 0; i < balloons; ++i) {
        double cx = dice.between(0.1, 0.9) * width;
        double cy = dice.between(0.2, 0.5) * height;
        double r = unit * dice.between(0.035, 0.06);
        Colour colour = mix(pastel(dice), Colour{235, 90, 100}, 0.35);
        // The string runs from the balloon's bottom to three radii below its centre, stopping at
        // the image's bottom edge. Its x is clamped into the image, while the balloon itself is
        // clipped by disc.
        for (int y = static_cast<int>(cy + r); y < std::min(height, static_cast<int>(cy + r * 3)); ++y)
            put(image, std::clamp(static_cast<int>(cx), 0, width - 1), y, Colour{90, 90, 90});
        disc(image, cx, cy, r, colour, 1.0);
        // A half-opaque white spot up and to the left of the centre.
        disc(image, cx - r * 0.35, cy - r * 0.35, r * 0.25, Colour{255, 255, 255}, 0.5);
    }
    return image;
}

RgbImage paintAvatar(std::uint32_t seed, int side) {
    Dice dice(seed);
    RgbImage image;
    image.width = side;
    image.height = side;
    image.pixels.resize(static_cast<std::size_t>(side) * side * 3);
    Colour background = pastel(dice);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            put(image, x, y, mix(background, Colour{255, 255, 255}, 0.3 * y / side));
    Colour skin{255, 222, 196};
    // The face is drawn first, then the hair, then a second skin disc over the hair's lower part.
    // This order leaves the hair showing only above the face.
    disc(image, side * 0.5, side * 0.55, side * 0.32, skin, 1.0);
    disc(image, side * 0.5, side * 0.3, side * 0.2, mix(pastel(dice), Colour{110, 80, 60}, 0.6), 1.0);
    disc(image, side * 0.5, side * 0.58, side * 0.26, skin, 1.0);
    // The eyes, then the cheeks at partial opacity, then the mouth.
    disc(image, side * 0.4, side * 0.55, side * 0.035, Colour{60, 50, 50}, 1.0);
    disc(image, side * 0.6, side * 0.55, side * 0.035, Colour{60, 50, 50}, 1.0);
    disc(image, side * 0.33, side * 0.65, side * 0.05, Colour{250, 170, 170}, 0.6);
    disc(image, side * 0.67, side * 0.65, side * 0.05, Colour{250, 170, 170}, 0.6);
    disc(image, side * 0.5, side * 0.68, side * 0.04, Colour{220, 110, 110}, 0.9);
    return image;
}

} // namespace tendril::service
