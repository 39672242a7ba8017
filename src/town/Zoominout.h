#pragma once

#include "runtime/display/Clip.h"

#include <string_view>

namespace vellmoor {

/// The zoom overlay of the town view: which scenery page is on screen, the two buttons that step to the nearer and
/// the farther page, each labelled with the page it leads to, and a glow by the zoom-out button when a new page has
/// opened. It only shows states; the town view decides what is shown and usable and handles the presses.
class Zoominout final : public Clip {
public:
    Zoominout();

    /// Half of how much taller the screen is than the stage: the buttons keep their distance from its bottom edge.
    void hugBottom(double edgeShift);
    void _start_set(int page, std::string_view separator, int newest);
    void _update_set(int page, int newest);
    void _set(int page);
    void _hikari_on_off(bool on);

    Clip& _zoom1 = clip("_zoom1");
    Clip& _zoom2 = clip("_zoom2");

private:
    Clip& _in = clip("_in");
    Clip& _kyori = clip("_in._kyori");
    Clip& _hikari = clip("_hikari");
    Clip& _machi_lv = clip("_machi_lv");
    int _max_stage = 1;
};

} // namespace vellmoor
