#pragma once

#include "runtime/Geometry.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

// The little affine and rectangle arithmetic that compositing needs, done in place so that the renderer's inner loop
// stays inline.
namespace vellmoor::pixels {

[[nodiscard]] inline Matrix compose(const Matrix& outer, const Matrix& inner) {
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

[[nodiscard]] inline Point apply(const Matrix& m, Point p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

[[nodiscard]] inline Rect apply(const Matrix& m, const Rect& r) {
    const Point corners[] = {apply(m, Point{r.x, r.y}), apply(m, Point{r.right(), r.y}),
                             apply(m, Point{r.x, r.bottom()}), apply(m, Point{r.right(), r.bottom()})};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

[[nodiscard]] inline cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t result;
    cairo_matrix_init(&result, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return result;
}

[[nodiscard]] inline bool isEmpty(const Rect& r) {
    return !(r.width > 0 && r.height > 0);
}

[[nodiscard]] inline Rect intersect(const Rect& p, const Rect& q) {
    const double left = std::max(p.x, q.x), top = std::max(p.y, q.y);
    const double right = std::min(p.right(), q.right()), bottom = std::min(p.bottom(), q.bottom());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

[[nodiscard]] inline Rect unite(const Rect& p, const Rect& q) {
    if (isEmpty(p)) return q;
    if (isEmpty(q)) return p;
    const double left = std::min(p.x, q.x), top = std::min(p.y, q.y);
    return {left, top, std::max(p.right(), q.right()) - left, std::max(p.bottom(), q.bottom()) - top};
}

/// The smallest rectangle of whole pixels that holds `r`.
[[nodiscard]] inline Rect outward(const Rect& r) {
    if (isEmpty(r)) return {};
    const double left = std::floor(r.x), top = std::floor(r.y);
    return {left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top};
}

/// Each edge moved to its nearest pixel boundary: how a mask's edge is drawn crisply.
[[nodiscard]] inline Rect nearest(const Rect& r) {
    const double left = std::round(r.x), top = std::round(r.y);
    return {left, top, std::round(r.right()) - left, std::round(r.bottom()) - top};
}

/// Whether the map only moves and scales by `scale`, give or take `slack`, without turning or mirroring.
[[nodiscard]] inline bool isUpright(const Matrix& m, double scale, double slack) {
    const double turn = 1e-9 * std::max(1.0, scale);
    return std::abs(m.b) < turn && std::abs(m.c) < turn && std::abs(m.a - scale) <= slack &&
           std::abs(m.d - scale) <= slack;
}

/// How much the map enlarges a length, as the larger of its two axes.
[[nodiscard]] inline double largestScale(const Matrix& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

} // namespace vellmoor::pixels
