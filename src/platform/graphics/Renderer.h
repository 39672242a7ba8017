#pragma once

#include "platform/graphics/Bitmap.h"
#include "runtime/display/Image.h"

#include <algorithm>

namespace vellmoor {

class RasterCache;

/// Turns draw lists into pixels. It keeps each image's pixels between frames and repaints only what has changed.
class Renderer {
public:
    Renderer();
    ~Renderer();

    /// Brings `screen()` up to date with a frame of the stage, shown whole and centred on a screen of the given pixels.
    /// False when no pixel had to change. Throws `std::invalid_argument` for a screen without pixels.
    bool render(const DrawList& frame, int width, int height);
    [[nodiscard]] const Bitmap& screen() const { return target; }

    /// An area of a draw list as a bitmap of its own, transparent where nothing is drawn.
    [[nodiscard]] Bitmap picture(const DrawList& list, const Rect& area, double scale = 1);

    /// From stage units to the pixels of such a screen. Its inverse places the pointer.
    [[nodiscard]] static Matrix stageToScreen(int width, int height);

    /// At most how many threads paint a large area of a frame; 1 paints on the calling thread alone. The default
    /// leaves one core of the machine to the rest, and uses at most four.
    void setPaintingThreads(std::size_t threads) { painters = std::max<std::size_t>(1, threads); }

    /// How many times an image has been turned into pixels (tinted copies included) since the renderer was made.
    [[nodiscard]] std::size_t rastersDrawn() const;

private:
    struct Sprite;

    [[nodiscard]] std::vector<Sprite> layOut(const DrawList& list, const Matrix& view, const Bitmap& onto);
    /// Repaints an area from scratch: opaque black or transparent beneath, then every sprite that reaches into it.
    void composite(const std::vector<Sprite>& sprites, Bitmap& onto, const Rect& area, bool opaque) const;
    [[nodiscard]] std::vector<Rect> damage(const std::vector<Sprite>& next) const;

    std::unique_ptr<RasterCache> cache;
    Bitmap target{1, 1};
    std::vector<Sprite> shown;
    std::size_t painters;
};

} // namespace vellmoor
