#pragma once

#include "runtime/display/Container.h"
#include "runtime/display/Picture.h"

namespace vellmoor {

/// An invisible rectangle that lets a container catch the pointer anywhere inside it, gaps between its children
/// included. It lies at the bottom of the container and is the container's hit area.
class DummySprite {
public:
    DummySprite();
    ~DummySprite();
    DummySprite(const DummySprite&) = delete;
    DummySprite& operator=(const DummySprite&) = delete;

    /// Adds the rectangle to `user` at a child index, in the user's coordinates.
    void _start(Container& user, double x, double y, double width, double height, int index);
    /// Takes it out of its parent, and hands the parent its own input back if it still is the hit area.
    void _remove();

    [[nodiscard]] Picture& node() { return *rectangle; }
    [[nodiscard]] const Picture& node() const { return *rectangle; }

private:
    std::shared_ptr<Picture> rectangle;
};

} // namespace vellmoor
