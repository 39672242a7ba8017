#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 12, the large gear: a great gear on the wall with the gears it drives; it turns from the first step, even
/// while it is locked and unseen, so that it is already under way when it appears.
class Shisetsu12 final : public Shisetsu {
public:
    Shisetsu12();

    void _play_loop() override;

    /// How far the great gear has turned, in degrees clockwise from 0 to 360.
    [[nodiscard]] double greatAngle() const { return face.angle; }

    static constexpr int faceSlot = 31;
    static constexpr int ringSlot = 32;

private:
    // The great gear and the ring that rank 3 mounts on it turn together, each in rotation frames of its own.
    Turner face;
    Turner ring;
    Clip& follower = clip("_in_rank2_2");
    Clip& pinion = clip("_in_rank3_1");
};

} // namespace vellmoor
