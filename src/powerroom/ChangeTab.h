#pragma once

#include "runtime/display/Clip.h"

namespace vellmoor {

/// The button that flips the lower half of the power room between the machine list and the gift board, with a badge
/// that tells the player a gift level can be bought.
class ChangeTab final : public Clip {
public:
    static constexpr int listFrame = 1;
    static constexpr int boardFrame = 2;

    ChangeTab();

    /// The gift board is shown.
    void _change_1();
    /// The machine list is shown.
    void _change_2();
    void showBadge(bool shown);
    void _remove() { check_mark.stopAll(); }

    Clip& toChange = clip("toChange");
    Clip& check_mark = clip("check_mark");

private:
    Clip& bou = clip("bou");
};

} // namespace vellmoor
