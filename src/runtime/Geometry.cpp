/*
 * Does the plane geometry for rectangles and affine maps: union, overlap, rotation, composition
 * and inversion. Rectangles without area are handled apart throughout, so that they neither hold
 * points nor stretch a union.
 */
#include "runtime/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vellmoor {

bool Rect::contains(Point point) const {
    // The right and bottom edges are outside, so two rectangles side by side do not both claim a
    // point on their shared edge.
    return !empty() && point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
}

Rect Rect::united(const Rect& other) const {
    // Without these two tests an empty rectangle would pull the union out to its own corner.
    if (other.empty()) return *this;
    if (empty()) return other;
    const double left = std::min(x, other.x);
    const double top = std::min(y, other.y);
    return {left, top, std::max(right(), other.right()) - left, std::max(bottom(), other.bottom()) - top};
}

Rect Rect::intersected(const Rect& other) const {
    const double left = std::max(x, other.x);
    const double top = std::max(y, other.y);
    const double width = std::min(right(), other.right()) - left;
    const double height = std::min(bottom(), other.bottom()) - top;
    // Written as a negated test so that a NaN size also comes out as empty.
    if (!(width > 0 && height > 0)) return {left, top, 0, 0};
    return {left, top, width, height};
}

Matrix Matrix::rotation(double degrees) {
    // Quarter turns are exact, so that a picture turned by 90 degrees stays on whole pixels.
    const double turns = degrees / 90;
    // The limit keeps the cast to long long in range and turns infinities away; NaN fails the
    // first test.
    if (turns == std::round(turns) && std::abs(turns) < 1e9) {
        // The remainder of a negative number is negative in C++, so 4 is added: -90 degrees gives
        // -1, then 3, the last case.
        switch (((static_cast<long long>(turns) % 4) + 4) % 4) {
        case 0: return {};
        case 1: return {0, 1, -1, 0, 0, 0};
        case 2: return {-1, 0, 0, -1, 0, 0};
        default: return {0, -1, 1, 0, 0, 0};
        }
    }
    const double radians = degrees * std::numbers::pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

Matrix Matrix::operator*(const Matrix& inner) const {
    // The inner offset goes through the outer map too: a translation by 10 times a scaling by 2
    // sends x to 2x + 10.
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

Point Matrix::map(Point point) const {
    return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
}

Rect Matrix::map(const Rect& rect) const {
    if (rect.empty()) {
        const Point origin = map(Point{rect.x, rect.y});
        return {origin.x, origin.y, 0, 0};
    }
    // A negative scale swaps the corners, hence the minimum and the absolute size.
    if (b == 0 && c == 0) { // no turn: two corners are enough
        const double x0 = a * rect.x + tx;
        const double x1 = a * rect.right() + tx;
        const double y0 = d * rect.y + ty;
        const double y1 = d * rect.bottom() + ty;
        return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
    }
    const Point corners[] = {map(Point{rect.x, rect.y}), map(Point{rect.right(), rect.y}),
                             map(Point{rect.x, rect.bottom()}), map(Point{rect.right(), rect.bottom()})};
    double left = corners[0].x;
    double right = left;
    double top = corners[0].y;
    double bottom = top;
    for (const Point& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return {left, top, right - left, bottom - top};
}

Matrix Matrix::inverted() const {
    const double determinant = a * d - b * c;
    if (determinant == 0 || !std::isfinite(determinant)) {
        constexpr double far = std::numeric_limits<double>::infinity();
        return {0, 0, 0, 0, far, far};
    }
    // For a scale of 2 and an offset of 10 the determinant is 4, the new scale 0.5 and the new
    // offset -5, so 10 maps back to 0.
    return {d / determinant,
            -b / determinant,
            -c / determinant,
            a / determinant,
            (c * ty - d * tx) / determinant,
            (b * tx - a * ty) / determinant};
}

} // namespace vellmoor
