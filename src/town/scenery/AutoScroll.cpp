/*
 * Moves a fixed set of tiles to the right and reuses them. The constructor swaps each guide node
 * for a picture and notes the x of the first and last tile as the ends of the row. Each
 * `_play_loop` shifts all tiles and sends at most one back to the left.
 */
#include "town/scenery/AutoScroll.h"

#include "runtime/display/Stage.h"

#include <string>

namespace vellmoor {
namespace {

const SymbolClass<AutoScroll> binding("AutoScroll");

} // namespace

AutoScroll::AutoScroll() : Clip("AutoScroll") {
    Stage& stage = Stage::current();
    for (int t = 1; t <= textures; ++t)
        cash_bitmapD[static_cast<std::size_t>(t)] = stage.image("Scroll_bitD" + std::to_string(t));
    constexpr std::array<int, max_scroll + 1> first{0, 4, 1, 2, 3, 4, 3};
    const Rect size = cash_bitmapD[1] ? cash_bitmapD[1]->bounds() : Rect{};
    // The guides mark tile centres, so half the size of texture 1 is taken off for every tile; if
    // that image is null, the size is zero.
    const int w = static_cast<int>(size.width / 2);
    const int h = static_cast<int>(size.height / 2);
    for (int i = 1; i <= max_scroll; ++i) {
        Node& guide = child<Node>("scroll" + std::to_string(i));
        auto& tile = add<Picture>(cash_bitmapD[static_cast<std::size_t>(first[static_cast<std::size_t>(i)])]);
        tile.setTakesInput(false);
        // A texture's pixels start at its bounds' corner, so the tile's origin goes where that corner must stand.
        tile.setPosition({guide.x() - w - size.x, guide.y() - h - size.y});
        scroll_bitmap[static_cast<std::size_t>(i)] = &tile;
        guide.removeFromParent();
    }
    scroll_startX = static_cast<int>(scroll_bitmap[1]->x());
    scroll_endX = static_cast<int>(scroll_bitmap[max_scroll]->x());
}

int AutoScroll::textureOf(int number) const {
    for (int t = 1; t <= textures; ++t) {
        if (tile(number).image() == cash_bitmapD[static_cast<std::size_t>(t)]) return t;
    }
    return 0;
}

void AutoScroll::_play_loop() {
    for (int i = 1; i <= max_scroll; ++i) scroll_bitmap[static_cast<std::size_t>(i)]->moveBy(scroll_speed, 0);
    Picture& last = *scroll_bitmap[static_cast<std::size_t>(next_end_bitmap_no)];
    // Negative once the tile is past the right end. The overshoot is carried over: 2 pixels too
    // far gives d = -2 and a new x of `scroll_startX` + 2.
    const int d = static_cast<int>(scroll_endX - last.x());
    if (d >= 0) return;
    last.setX(scroll_startX - d);
    last.setImage(cash_bitmapD[static_cast<std::size_t>(next_bitmap_cnt)]);
    // Textures are dealt out as 3, 2, 1, 4 and then from 3 again, while the tile to watch runs
    // from 6 down to 1 and back to 6.
    next_bitmap_cnt = next_bitmap_cnt == 1 ? textures : next_bitmap_cnt - 1;
    next_end_bitmap_no = next_end_bitmap_no == 1 ? max_scroll : next_end_bitmap_no - 1;
}

} // namespace vellmoor
