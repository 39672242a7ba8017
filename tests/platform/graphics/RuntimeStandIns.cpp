// Until the display runtime's own definitions land, the few that these tests reach, written as plainly as possible.
#if defined(VELLMOOR_RUNTIME_STAND_INS)

#include "runtime/display/TextField.h"

#include <algorithm>

namespace vellmoor {

namespace {

// Applies inner first, then outer, to a point mapped as (a * x + c * y + tx, b * x + d * y + ty),
// so the arguments can't be swapped: a doubling over a shift by 5 gives tx = 10, the other way
// round 5.
Matrix compose(const Matrix& outer, const Matrix& inner) {
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
}

} // namespace

// The entry shares ownership, so the image must already be held by a shared_ptr.
void Image::draw(DrawList& list, const DrawState& state) const {
    list.push_back({shared_from_this(), state});
}

// The content, placed by the state and cut to the snapshot's area. Colours compose only when one side is plain.
void Snapshot::draw(DrawList& list, const DrawState& state) const {
    // The upright box around the four moved corners. Under a turn it is larger than the turned
    // rectangle: a unit square at 45 degrees gives a box about 1.41 wide.
    const auto mapped = [&](const Rect& rect) {
        double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
        for (const Point corner : {Point{rect.x, rect.y}, Point{rect.right(), rect.y}, Point{rect.x, rect.bottom()},
                                   Point{rect.right(), rect.bottom()}}) {
            const Point p{state.matrix.a * corner.x + state.matrix.c * corner.y + state.matrix.tx,
                          state.matrix.b * corner.x + state.matrix.d * corner.y + state.matrix.ty};
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        return Rect{left, top, right - left, bottom - top};
    };
    // Rectangles that don't meet get a size of 0, not a negative one: spans 0 to 10 and 20 to 30
    // leave width 0 at 20.
    const auto cut = [](const Rect& p, const Rect& q) {
        const double left = std::max(p.x, q.x), top = std::max(p.y, q.y);
        return Rect{left, top, std::max(0.0, std::min(p.right(), q.right()) - left),
                    std::max(0.0, std::min(p.bottom(), q.bottom()) - top)};
    };
    for (const DrawOp& op : content) {
        DrawState placed = op.state;
        placed.matrix = compose(state.matrix, op.state.matrix);
        placed.alpha *= state.alpha;
        placed.restScale *= state.restScale;
        if (op.state.colour == ColourTransform{}) placed.colour = state.colour;
        // area and the op's own clip are in the snapshot's coordinates and need mapping;
        // state.clip is already in the target's.
        Rect clip = mapped(area);
        if (op.state.clip) clip = cut(clip, mapped(*op.state.clip));
        if (state.clip) clip = cut(clip, *state.clip);
        placed.clip = clip;
        list.push_back({op.image, placed});
    }
}

// The origin lies on the first baseline. Size 20, lineHeight 1.5 and 3 lines give a top of -20 and
// a height of 20 * 4 + 6 = 86.
Rect TextImage::bounds() const {
    const double left = style.align == TextStyle::Align::Left     ? 0
                        : style.align == TextStyle::Align::Centre ? -style.width / 2
                                                                  : -style.width;
    return {left, -style.size, style.width, style.size * (1 + style.lineHeight * (style.lines - 1)) + style.size * 0.3};
}

Matrix Matrix::operator*(const Matrix& inner) const {
    return compose(*this, inner);
}

} // namespace vellmoor

#endif
