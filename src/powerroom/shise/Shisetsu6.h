#pragma once

#include "powerroom/shise/Shisetsu.h"

#include <array>

namespace vellmoor {

/// Machine 6, the propeller gear: three propellers in rotation frames, the outer two against the middle one, and two
/// gears that turn faster the harder the room is tapped.
class Shisetsu6 final : public Shisetsu {
public:
    Shisetsu6();

    void _play_loop() override;

    static constexpr int propellerSlot = 12;

private:
    Clip& gearLeft = clip("_in_rank3_1");
    Clip& gearRight = clip("_in_rank3_2");
    std::array<Spinner, 3> propellers;
};

} // namespace vellmoor
