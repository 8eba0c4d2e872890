/*
 * Defines a plain RGBA colour value with named presets and small helpers.
 */
#pragma once

namespace tendril::platform {

// A colour with components from 0 to 1, not premultiplied.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    // Integer components in 0..255 are divided by 255, so rgb(50, 79, 133) gives about 0.196,
    // 0.310 and 0.522.
    static Color rgb(int r, int g, int b, double alpha = 1) {
        return {r / 255.0, g / 255.0, b / 255.0, alpha};
    }
    static Color white(double level = 1, double alpha = 1) { return {level, level, level, alpha}; }
    static Color black(double alpha = 1) { return {0, 0, 0, alpha}; }
    static Color clear() { return {}; }
    static Color darkGray() { return white(1.0 / 3); }
    static Color gray() { return white(0.5); }
    static Color lightGray() { return white(2.0 / 3); }

    // Only alpha decides; the colour components are ignored.
    bool isClear() const { return alpha <= 0; }
    Color withAlpha(double a) const { return {red, green, blue, a}; }

    // Compares each component exactly, with no tolerance.
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace tendril::platform
