#pragma once

#include "model/popups/Popup.h"

#include <string>

namespace vellmoor {

class TextField;

/// The gift level-up popup: the gift's icon, name and effect, its value before the purchase with two pulsing arrows
/// and the gain, then the new value under a puff of smoke, and last the OK button. It hosts the rectangle advert
/// while it is open.
class Skill_pop final : public Popup {
public:
    /// What the open popup shows, step by step.
    enum class Stage { arrows, valueChange, smoke, ready };

    static constexpr int plateEndFrame = 20;
    static constexpr int smokeStartFrame = 5;
    static constexpr int smokeEndFrame = 17;
    static constexpr double okFade = 0.1;
    static constexpr double gearTurn = 3;

    Skill_pop();

    /// Opens for gift `skill` (1 power, 2 cheese, 3 touch) with its whole values before and after the purchase.
    void _set(int skill, int back_bonus, int now_bonus);
    void _play_loop() override;

    [[nodiscard]] Stage stage() const { return openStage; }

    Clip& toOk = clip("_in.toOk");

private:
    /// Stands the panel in the room that a screen of this height leaves between the bars.
    void placePanel(int displayHeight);
    void onOpened() override;
    void onClosing() override;
    void onClosed() override;
    void _toOk();
    void turnGears();
    void stepOpen();

    Clip& shitaji = clip("_in.shitaji");
    Clip& _smoke = clip("_in._smoke");
    TextField& valueText = text("_in.shitaji._bairitsu._text");
    std::string bai_str;
    std::string byou_str;
    std::string plus_str;
    std::string _next_bonus_str;
    bool _bristane_loop_flg = false;
    int now_skill_no = 0;
    Stage openStage = Stage::arrows;
};

} // namespace vellmoor
