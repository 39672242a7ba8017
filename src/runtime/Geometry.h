#pragma once

namespace vellmoor {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

/// An upright rectangle. One without area is empty and adds nothing to a union.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] Point centre() const { return {x + width / 2, y + height / 2}; }
    [[nodiscard]] bool empty() const { return !(width > 0 && height > 0); }
    [[nodiscard]] bool contains(Point point) const;
    [[nodiscard]] Rect united(const Rect& other) const;
    [[nodiscard]] Rect intersected(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

/// An affine map: x' = a x + c y + tx, y' = b x + d y + ty. `outer * inner` applies `inner` first.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    [[nodiscard]] static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    [[nodiscard]] static Matrix scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    /// Clockwise on screen.
    [[nodiscard]] static Matrix rotation(double degrees);

    [[nodiscard]] Matrix operator*(const Matrix& inner) const;
    [[nodiscard]] Point map(Point point) const;
    /// The upright rectangle around the mapped corners.
    [[nodiscard]] Rect map(const Rect& rect) const;
    /// A map that flattens the plane has no inverse; its stand-in sends every point out of reach.
    [[nodiscard]] Matrix inverted() const;

    bool operator==(const Matrix&) const = default;
};

} // namespace vellmoor
