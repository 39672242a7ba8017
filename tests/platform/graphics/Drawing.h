#pragma once

#include "platform/graphics/PaintedImage.h"
#include "platform/graphics/Renderer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace vellmoor::testing {

/// A painted image for tests: a painter of its own, and a count of how often the renderer asked for its pixels.
class Painted final : public PaintedImage {
public:
    Painted(Rect area, std::function<void(cairo_t*)> painter) : area(area), painter(std::move(painter)) {}

    [[nodiscard]] Rect bounds() const override { return area; }
    void paint(cairo_t* canvas) const override {
        ++paints;
        painter(canvas);
    }

    mutable int paints = 0;

private:
    Rect area;
    std::function<void(cairo_t*)> painter;
};

/// A rectangle of one opaque colour, drawn by Cairo: the simplest picture.
inline std::shared_ptr<Painted> block(Rect area, Colour colour) {
    return std::make_shared<Painted>(area, [area, colour](cairo_t* canvas) {
        cairo_set_source_rgb(canvas, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                             (colour & 0xFF) / 255.0);
        cairo_rectangle(canvas, area.x, area.y, area.width, area.height);
        cairo_fill(canvas);
    });
}

inline DrawOp at(ImagePtr image, double x, double y, double alpha = 1) {
    DrawState state;
    state.matrix = Matrix::translation(x, y);
    state.alpha = alpha;
    return {std::move(image), state};
}

/// 0xAARRGGBB, premultiplied.
inline std::uint32_t pixel(const Bitmap& bitmap, int x, int y) {
    return bitmap.row(y)[x];
}
inline int alphaOf(std::uint32_t pixel) {
    return static_cast<int>(pixel >> 24);
}
inline int redOf(std::uint32_t pixel) {
    return static_cast<int>((pixel >> 16) & 0xFF);
}
inline int greenOf(std::uint32_t pixel) {
    return static_cast<int>((pixel >> 8) & 0xFF);
}
inline int blueOf(std::uint32_t pixel) {
    return static_cast<int>(pixel & 0xFF);
}

/// Keeps a bitmap as a PNG for a person to look at, when VELLMOOR_TEST_PICTURES names a folder.
inline void keep(const Bitmap& bitmap, const std::string& name) {
    const char* folder = std::getenv("VELLMOOR_TEST_PICTURES");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary) << bitmap.png();
}

} // namespace vellmoor::testing
