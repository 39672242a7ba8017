#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 3, the pipe: a run of pipe whose valve wheel and fan turn opposite ways from rank 2, in rotation frames.
class Shisetsu3 final : public Shisetsu {
public:
    Shisetsu3();

    void _play_loop() override;

    static constexpr int valveSlot = 6;
    static constexpr int fanSlot = 7;

private:
    Spinner valve;
    Spinner fan;
};

} // namespace vellmoor
