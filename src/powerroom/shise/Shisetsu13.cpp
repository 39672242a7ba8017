/*
 * Rolls three satellite gears round a turning centre, recomputing their positions each step from
 * stored angles instead of moving them by small offsets.
 */
#include "powerroom/shise/Shisetsu13.h"

#include <cmath>
#include <string>

namespace vellmoor {

const SymbolClass<Shisetsu13> shisetsu13Binding("Shisetsu13");

Shisetsu13::Shisetsu13() : Shisetsu("Shisetsu13", TapKind::Slow) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2", "_in_rank3_3"});
    chushin_tenX = static_cast<int>(centre.x());
    chushin_tenY = static_cast<int>(centre.y());
    for (std::size_t i = 1; i <= 3; ++i) {
        satellites[i] = &clip("_in_rank3_" + std::to_string(i));
        const double dx = satellites[i]->x() - chushin_tenX;
        const double dy = satellites[i]->y() - chushin_tenY;
        radian_vec[i] = std::atan2(dy, dx);
        // The first satellite alone sets the radius, so all three run on one circle even if they
        // were placed at slightly different distances.
        if (i == 1) distance = static_cast<int>(std::hypot(dx, dy));
    }
}

void Shisetsu13::_play_loop() {
    const int turn = spinSpeed + extraDegrees();
    centre.rotateBy(turn * 4);
    for (std::size_t i = 1; i <= 3; ++i) {
        Clip& satellite = *satellites[i];
        satellite.rotateBy(-turn);
        // The orbit advances 0.05 radians a step, or 0.1 at the slow cap of 7.5. That cap keeps
        // extraDegrees at 0, so taps quicken the orbit while the gears' own spin stays the same.
        radian_vec[i] += 0.05 + plusSpinSpeed / 150;
        satellite.setPosition(
            {chushin_tenX + distance * std::cos(radian_vec[i]), chushin_tenY + distance * std::sin(radian_vec[i])});
    }
    decay();
}

} // namespace vellmoor
