#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"

#include <functional>
#include <string>

namespace vellmoor {

class TextField;

/// The gift level-up popup: the gift's icon, name and effect, its value before the purchase with two pulsing arrows
/// and the gain, then the new value under a puff of smoke, and last the OK button. It hosts the rectangle advert
/// while it is open.
class Skill_pop final : public Clip {
public:
    enum class State { closed = 0, opening = 1, arrows = 2, valueChange = 3, smoke = 4, open = 5, closing = 6 };

    static constexpr int openedFrame = 13;
    static constexpr int openFrame = 14;
    static constexpr int closingFrame = 15;
    static constexpr int closedFrame = 20;
    static constexpr int plateEndFrame = 20;
    static constexpr int smokeStartFrame = 5;
    static constexpr int smokeEndFrame = 17;
    static constexpr double okFade = 0.1;
    static constexpr double gearTurn = 3;

    Skill_pop();

    void _initialize(std::function<void()> close) { get_close_func = std::move(close); }
    /// Opens for gift `skill` (1 power, 2 cheese, 3 touch) with its whole values before and after the purchase.
    void _set(int skill, int back_bonus, int now_bonus);
    void _play_loop();
    void _remove();

    [[nodiscard]] State state() const { return pop_stat; }

    Clip& toOk = clip("toOk");

private:
    void _toOk();
    void turnGears();

    Clip& _in = clip("_in");
    Clip& shitaji = clip("_in.shitaji");
    Clip& _smoke = clip("_in._smoke");
    TextField& valueText = text("_in.shitaji._bairitsu._text");
    std::function<void()> get_close_func;
    std::string bai_str;
    std::string byou_str;
    std::string plus_str;
    Picture* myBitmap = nullptr;
    std::string _next_bonus_str;
    bool _bristane_loop_flg = false;
    int now_skill_no = 0;
    State pop_stat = State::closed;
};

} // namespace vellmoor
