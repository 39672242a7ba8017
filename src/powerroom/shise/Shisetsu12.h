#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 12, the large gear: a great gear on the wall with the gears it drives; it turns from the first step, even
/// while it is locked and unseen, so that it is already under way when it appears.
class Shisetsu12 final : public Shisetsu {
public:
    Shisetsu12();

    void _play_loop() override;

private:
    Clip& great = clip("_in_rank1_1");
    Clip& follower = clip("_in_rank2_2");
    Clip& pinion = clip("_in_rank3_1");
};

} // namespace vellmoor
