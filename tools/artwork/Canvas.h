#pragma once

#include <cairo.h>

#include <string_view>

namespace tendril::artwork {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Colour rgb(int red, int green, int blue, double alpha = 1.0) {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    constexpr Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Moves toward `other` by `t` (0 keeps this colour, 1 gives `other`).
    constexpr Colour mix(Colour other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
};

// One palette for every picture, built around the brand coral.
namespace palette {
inline constexpr Colour brand = Colour::rgb(228, 104, 99);
inline constexpr Colour brandDark = Colour::rgb(201, 80, 76);
inline constexpr Colour brandDeep = Colour::rgb(168, 60, 58);
inline constexpr Colour brandLight = Colour::rgb(244, 170, 164);
inline constexpr Colour blush = Colour::rgb(252, 224, 219);
inline constexpr Colour cream = Colour::rgb(253, 246, 241);
inline constexpr Colour paper = Colour::rgb(255, 255, 255);
inline constexpr Colour ink = Colour::rgb(92, 70, 68);
inline constexpr Colour inkSoft = Colour::rgb(160, 140, 137);
inline constexpr Colour rule = Colour::rgb(232, 218, 213);
inline constexpr Colour sky = Colour::rgb(98, 160, 214);
inline constexpr Colour leaf = Colour::rgb(120, 178, 110);
inline constexpr Colour gold = Colour::rgb(230, 180, 80);
} // namespace palette

enum class Align { Left, Centre, Right };

// A drawing surface measured in points: the generator scales the Cairo context so that
// painters never think about pixels, and one painter serves the 1x and the 2x picture.
class Canvas {
public:
    Canvas(cairo_t* cr, double width, double height) : cr_(cr), width_(width), height_(height) {}

    cairo_t* cr() const { return cr_; }
    double width() const { return width_; }
    double height() const { return height_; }

    // Paths.
    void roundedRect(double x, double y, double w, double h, double radius);
    // A rectangle whose top and bottom corners are rounded separately.
    void roundedRect(double x, double y, double w, double h, double top, double bottom);
    void circle(double cx, double cy, double radius);

    // Painting the current path.
    void fill(Colour colour, bool keepPath = false);
    void fillVertical(Colour top, Colour bottom, double y0, double y1, bool keepPath = false);
    void stroke(Colour colour, double lineWidth, bool keepPath = false);

    // A soft drop shadow under a rounded rectangle.
    void shadow(double x, double y, double w, double h, double radius, double blur, Colour colour);

    // Text in the CJK font, laid out in the box and aligned; `size` in points.
    void text(std::string_view text, double x, double y, double w, double h, double size, Colour colour,
              bool bold = false, Align align = Align::Centre);

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }

private:
    cairo_t* cr_;
    double width_;
    double height_;
};

} // namespace tendril::artwork
