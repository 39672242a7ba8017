#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"

#include <array>

namespace vellmoor {

/// The ground that passes under the walking town: six tiles in a row that move right by two pixels a step, and the
/// tile that has passed the right end comes back at the left with the next of four textures. It only moves when the
/// town's legs push it.
class AutoScroll final : public Clip {
public:
    static constexpr int scroll_speed = 2;
    static constexpr int max_scroll = 6;
    static constexpr int textures = 4;

    AutoScroll();

    void _play_loop();
    void _remove() {}

    [[nodiscard]] const Picture& tile(int number) const { return *scroll_bitmap[static_cast<std::size_t>(number)]; }
    /// Which texture (1 to 4) the tile shows.
    [[nodiscard]] int textureOf(int number) const;
    [[nodiscard]] int startX() const { return scroll_startX; }
    [[nodiscard]] int endX() const { return scroll_endX; }

private:
    std::array<ImagePtr, textures + 1> cash_bitmapD{};
    std::array<Picture*, max_scroll + 1> scroll_bitmap{};
    int scroll_startX = 0;
    int scroll_endX = 0;
    int next_bitmap_cnt = 3;
    int next_end_bitmap_no = 6;
};

} // namespace vellmoor
