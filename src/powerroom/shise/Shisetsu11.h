#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 11, the lift: from rank 3 two cages, each hanging below its turning sheave, rise up the shaft in turn and
/// start again at the bottom.
class Shisetsu11 final : public Shisetsu {
public:
    Shisetsu11();

    void _play_loop() override;

    /// Measured from the placed parts: the spacing of the two cages, the bottom and the top of the travel, and how
    /// far each cage hangs below its sheave.
    int jouge_sa = 0;
    int _max_donw = 0;
    int _max_up = 0;
    double _bristane_shita = 0;

private:
    void wrap(Clip& sheave, Clip& cage) const;

    Clip& sheaveA = clip("_in_rank2_1");
    Clip& cageA = clip("_in_rank2_2");
    Clip& sheaveB = clip("_in_rank2_3");
    Clip& cageB = clip("_in_rank2_4");
};

} // namespace vellmoor
