/*
 * Value types for layout: floating-point points, sizes, insets and rectangles, plus a 2D affine
 * transform. A rectangle's min and max edges are taken from both ends, so one with a negative
 * width or height still has the right bounds, while isEmpty counts it as empty. Transforms act on
 * row vectors, so concat puts this transform first and `then` second.
 */
#pragma once

#include <cmath>

namespace tendril::platform {

// Points are floating-point, as on the phone: frames are not rounded, so layout formulas
// from the screens come out exactly as written.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // fmin/fmax make a negative size work: x 10 with width -4 gives minX 6 and maxX 10. midX is
    // plain arithmetic and gives 8 for the same rectangle.
    double minX() const { return std::fmin(origin.x, origin.x + size.width); }
    double minY() const { return std::fmin(origin.y, origin.y + size.height); }
    double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
    double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    // A negative width or height counts as empty, even though the min and max edges accept it.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Half-open on the far edges, as the phone's hit test is.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    // Insets larger than the size give a negative width or height, which isEmpty then reports as
    // empty.
    Rect inset(EdgeInsets i) const {
        return {origin.x + i.left, origin.y + i.top, size.width - i.left - i.right,
                size.height - i.top - i.bottom};
    }
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // The comparisons are strict, so two rectangles that share only an edge do not intersect:
    // (0,0,10,10) and (10,0,5,5) give false.
    bool intersects(const Rect& other) const {
        return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() &&
               other.minY() < maxY();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine transform [a b 0; c d 0; tx ty 1] applied to row vectors, as on the phone.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform rotation(double radians) {
        // With row vectors, a 90° turn maps (1,0) to (0,1): x' = a·x + c·y = 0 and y' = b·x + d·y
        // = 1.
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }

    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform followed by `then`.
    AffineTransform concat(const AffineTransform& then) const {
        // This is the matrix product this × then, so apply on the result equals
        // then.apply(this.apply(p)). For example, translation(5,0).concat(scale(2,2)) maps (0,0)
        // to (10,0).
        return {a * then.a + b * then.c,
                a * then.b + b * then.d,
                c * then.a + d * then.c,
                c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx,
                tx * then.b + ty * then.d + then.ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    AffineTransform inverted() const {
        double det = a * d - b * c;
        // A singular transform (zero determinant) has no inverse and is returned unchanged.
        if (det == 0) return *this;
        // The inverse of translation(3,4) works out to translation(-3,-4): det is 1, tx' = c·ty −
        // d·tx = −3 and ty' = b·tx − a·ty = −4.
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // Read from the first row. A scale that is the same on both axes leaves the angle unchanged.
    double rotationAngle() const { return std::atan2(b, a); }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace tendril::platform
