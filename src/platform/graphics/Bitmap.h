#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vellmoor {

/// Pixels in memory: premultiplied 0xAARRGGBB, rows without padding, transparent at first.
class Bitmap {
public:
    Bitmap(int width, int height);

    [[nodiscard]] int width() const { return columns; }
    [[nodiscard]] int height() const { return rows; }
    [[nodiscard]] std::uint32_t* row(int y) { return pixels + static_cast<std::ptrdiff_t>(y) * columns; }
    [[nodiscard]] const std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * columns; }
    [[nodiscard]] cairo_surface_t* surface() const { return cairoSurface.get(); }

    /// The bytes of a PNG file.
    [[nodiscard]] std::string png() const;

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> cairoSurface;
    std::uint32_t* pixels;
    int columns;
    int rows;
};

/// A Cairo context that draws into a bitmap.
using Canvas = std::unique_ptr<cairo_t, void (*)(cairo_t*)>;
[[nodiscard]] Canvas canvasOn(Bitmap& bitmap);

} // namespace vellmoor
