#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 10, the boiler: its fire and steam run by its own timeline. Once it is unlocked the junk ends in it.
class Shisetsu10 final : public Shisetsu {
public:
    Shisetsu10();

    void _play_loop() override { decay(); }
};

} // namespace vellmoor
