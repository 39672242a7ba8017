#pragma once

#include "runtime/display/Node.h"

namespace vellmoor {

class Container;

/// An invisible rectangle that gives its user a hit area: the user then takes the pointer anywhere inside the
/// rectangle, in the gaps between its children too. Made with `std::make_shared`, as every node is.
class DummySprite final : public Node {
public:
    DummySprite() = default;

    /// Puts it into `user` at `childIndex` (0 is the bottom), as a white rectangle at (x, y) of the user's coordinates,
    /// hidden, and makes it the user's hit area.
    void _start(Container& user, double x, double y, double width, double height, int childIndex);
    /// Takes it out of its user, drops the rectangle and, while it is still the user's hit area, that too.
    void _remove();

    [[nodiscard]] Rect localBounds() const override { return area; }

private:
    void drawContent(DrawList& list, const DrawState& state) const override;

    Rect area;
    ImagePtr fill;
};

} // namespace vellmoor
