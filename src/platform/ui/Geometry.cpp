/*
 * Computes overlaps, insets and transforms as new values, leaving the inputs unchanged. The
 * overlap test rests on the intersection routine, so both agree on what counts as empty.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace ui {

bool Rect::contains(Point point) const {
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isEmpty();
}

// Rectangles that only touch do not overlap: spans 0 to 10 and 10 to 20 give left 10 and right 10,
// hence the zero rectangle.
Rect Rect::intersection(const Rect& other) const {
    const double left = std::max(minX(), other.minX());
    const double top = std::max(minY(), other.minY());
    const double right = std::min(maxX(), other.maxX());
    const double bottom = std::min(maxY(), other.maxY());
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

// Nothing is clamped: insets of 6 on both sides of a width of 10 leave -2, which isEmpty reports
// as empty.
Rect Rect::insetBy(const EdgeInsets& insets) const {
    return {origin.x + insets.left, origin.y + insets.top, size.width - insets.left - insets.right,
            size.height - insets.top - insets.bottom};
}

AffineTransform AffineTransform::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// Order matters: scaling by 2 then moving by 10 takes x from 3 to 16, the reverse order to 26.
AffineTransform AffineTransform::concat(const AffineTransform& next) const {
    return {a * next.a + b * next.c,
            a * next.b + b * next.d,
            c * next.a + d * next.c,
            c * next.b + d * next.d,
            tx * next.a + ty * next.c + next.tx,
            tx * next.b + ty * next.d + next.ty};
}

Point AffineTransform::apply(Point point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
}

std::string toString(const Rect& rect) {
    return fmt::format("({:g}, {:g}, {:g}, {:g})", rect.x(), rect.y(), rect.width(), rect.height());
}

}  // namespace ui
