#pragma once

#include "powerroom/shise/Shisetsu.h"

#include <functional>

namespace vellmoor {

/// Machine 1, the gear: the great wheel in which the mouse runs, two gears that it drives, and the puff of smoke that
/// a tap sends up from its stand.
class Shisetsu1 final : public Shisetsu {
public:
    Shisetsu1();

    void _tap_flg() override;
    void _play_loop() override;
    void _remove() override;

    /// The smoke's image, 1 to `lastSmokeImage`; from `loopStart` on it loops while the boost lasts.
    int smoke_anim_frame = 1;
    bool smoke_sound_flg = false;
    static constexpr int lastSmokeImage = 61;
    static constexpr int loopStart = 22;

    Picture& smoke() const { return *smokePicture; }
    /// How far the great wheel has turned, in degrees clockwise from 0 to 360.
    [[nodiscard]] double wheelAngle() const { return wheelTurn.angle; }

    static constexpr int wheelSlot = 30;

protected:
    void _rank1_kaihou_check(bool get_bool) override;

private:
    void showSmoke();

    Clip& _rat = clip("_rat");
    Turner wheelTurn;
    Clip& stand = clip("_in_rank1_2");
    Clip& drivenLeft = clip("_in_rank2_1");
    Clip& drivenRight = clip("_in_rank2_2");
    Picture* smokePicture = nullptr;
    const std::vector<ImagePtr>* smokeImages = nullptr;
    std::function<void(std::string_view)> playSE;
};

} // namespace vellmoor
