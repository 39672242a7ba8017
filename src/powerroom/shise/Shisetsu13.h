#pragma once

#include "powerroom/shise/Shisetsu.h"

#include <array>

namespace vellmoor {

/// Machine 13, the spin gear: a centre gear with three satellite gears that roll round it, faster the harder the
/// room is tapped.
class Shisetsu13 final : public Shisetsu {
public:
    Shisetsu13();

    void _play_loop() override;

    /// The centre, the orbit's radius and each satellite's angle in radians, measured from the placed parts.
    int chushin_tenX = 0;
    int chushin_tenY = 0;
    int distance = 0;
    std::array<double, 4> radian_vec{}; // 1 to 3

private:
    Clip& centre = clip("_in_rank2_1");
    std::array<Clip*, 4> satellites{};
};

} // namespace vellmoor
