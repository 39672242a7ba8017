#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 4, the winged gear: a pair of meshing gears on a mount with flapping wings, which turns from rank 2.
class Shisetsu4 final : public Shisetsu {
public:
    Shisetsu4();

    void _play_loop() override;
    void _remove() override;

private:
    Clip& gearLeft = clip("_in_rank1_2");
    Clip& gearRight = clip("_in_rank1_3");
    Clip& pinionTop = clip("_in_rank3_1");
    Clip& pinionBottom = clip("_in_rank3_2");
};

} // namespace vellmoor
