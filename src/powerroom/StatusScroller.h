#pragma once

#include "runtime/display/Clip.h"

#include <memory>

namespace vellmoor {

class MyScroll;

/// The machine list: the fifteen rows in a masked panel that the player drags, and that slides away while the gift
/// board takes its place. The mask grows with a tall screen, so a taller screen shows more rows.
class StatusScroller final : public Clip {
public:
    static constexpr int shownFrame = 40;
    static constexpr int slideOutFrame = 1;
    static constexpr int slideInFrame = 21;

    StatusScroller();
    ~StatusScroller() override;

    /// Puts the container back at its start and builds a new drag scroll on it, under the mask.
    void scroll_init();
    /// 1 slides the list in; anything else slides it out.
    void _set(int get_stat);
    void play_loop();
    void _remove();

    [[nodiscard]] MyScroll* scroll() const { return myScroll.get(); }

    Clip& _masker = clip("_in._masker");
    Clip& _container = clip("_in._container");

private:
    std::unique_ptr<MyScroll> myScroll;
    double startY = 0;
};

/// The gears along the bottom of the power room; they turn by their own timelines.
class UnderGear final : public Clip {
public:
    UnderGear();
    void _play_loop() {}
    void _remove() {}
};

} // namespace vellmoor
