/*
 * Defines the value types for positions, sizes, insets, rectangles and transforms. A rectangle
 * stores only its origin and size; far edges and centre are computed on each call, so they follow
 * any change to the fields. Sizes are not checked, and a zero or negative one counts as empty.
 * Equality compares doubles exactly, without tolerance.
 */
#pragma once

#include <string>

namespace ui {

// Points, as the phone measures them; one point is Screen::scale() pixels.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// Brace initialisation follows the order top, left, bottom, right, so {1, 2, 3, 4} puts 2 on the
// left and 4 on the right.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    // With a negative width this lies left of minX, and contains then accepts no point.
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // Half-open on the far edges, as hit testing expects.
    bool contains(Point point) const;
    bool intersects(const Rect& other) const;
    Rect intersection(const Rect& other) const;
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    Rect insetBy(const EdgeInsets& insets) const;

    bool operator==(const Rect&) const = default;
};

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults leave points unchanged, which is why an empty initialiser serves as the
    // identity.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform rotation(double radians);

    // The comparison is exact, so a full turn built by rotation can miss it through rounding in
    // the sine.
    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform followed by `next`.
    AffineTransform concat(const AffineTransform& next) const;
    Point apply(Point point) const;

    bool operator==(const AffineTransform&) const = default;
};

std::string toString(const Rect& rect);

}  // namespace ui
