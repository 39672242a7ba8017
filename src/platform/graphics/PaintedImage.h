#pragma once

#include "runtime/display/Image.h"

#include <cairo.h>

namespace vellmoor {

/// An image that paints itself with Cairo, once for each scale at which it is shown.
class PaintedImage : public Image {
public:
    /// Paints in the image's own coordinates.
    virtual void paint(cairo_t* canvas) const = 0;
    /// Whether `bounds` and `paint` may run on a worker thread while the frame thread waits.
    [[nodiscard]] virtual bool paintsOnAnyThread() const { return false; }
};

} // namespace vellmoor
