#pragma once

#include "runtime/display/Node.h"

namespace vellmoor {

/// Shows one image, or nothing while it has none.
class Picture final : public Node {
public:
    explicit Picture(ImagePtr image = nullptr) : content(std::move(image)) {}

    [[nodiscard]] const ImagePtr& image() const { return content; }
    void setImage(ImagePtr image) { content = std::move(image); }

    /// Puts the middle of its present image on a point of its parent.
    void centreOn(Point point = {});

    [[nodiscard]] Rect localBounds() const override { return content ? content->bounds() : Rect{}; }

private:
    void drawContent(DrawList& list, const DrawState& state) const override;

    ImagePtr content;
};

} // namespace vellmoor
