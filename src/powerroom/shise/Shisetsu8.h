#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 8, the conveyor belt: its rollers and belt run by their own timelines. At rank 3 it sets the compressors
/// going and carries their junk to the boiler.
class Shisetsu8 final : public Shisetsu {
public:
    Shisetsu8();

    void _play_loop() override { decay(); }
    void _remove() override;
};

} // namespace vellmoor
