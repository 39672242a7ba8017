#pragma once

#include "runtime/display/Clip.h"

#include <functional>

namespace vellmoor {

/// The machine profile card: one machine's name, description and icon between two turning gears, closed with OK.
/// The room opens it on a tap on a machine's icon, or after an unlock once the steam curtain has rolled away; its
/// frame step reports once that it has closed.
class ProfPop final : public Clip {
public:
    enum class State { unopened = 0, opening = 1, okAppearing = 2, open = 3, closeAsked = 4, closing = 5, closed = -1 };

    static constexpr int openingFrame = 2;
    static constexpr int okFrame = 10;
    static constexpr int openFrame = 14;
    static constexpr int closingFrame = 15;
    static constexpr int closedFrame = 20;
    static constexpr double okFade = 0.05;
    static constexpr double gearTurn = 3;

    ProfPop();

    void _initialize(std::function<void()> close) { closeCallback = std::move(close); }
    /// Fills in machine `no`'s name and description; the card stays hidden.
    void _set1(int no);
    /// Shows the card and plays its opening.
    void _set2();
    /// True once, in the step in which the card has closed.
    bool _play_loop();
    void _remove();

    [[nodiscard]] State state() const { return stat; }
    [[nodiscard]] int machine() const { return myNo; }

    Clip& toOk = clip("toOk");

private:
    void _toOk();

    Clip& _in = clip("_in");
    Clip& icon = clip("_in._gear._icon");
    Clip& gear1 = clip("_in._gear._in1");
    Clip& gear2 = clip("_in._gear._in2");
    State stat = State::unopened;
    int myNo = -1;
    std::function<void()> closeCallback;
};

} // namespace vellmoor
