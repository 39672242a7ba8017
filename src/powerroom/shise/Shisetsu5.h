#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 5, the three gears: a gear train in a frame with two meters, stepped through one 64-frame turn from rank 3.
class Shisetsu5 final : public Shisetsu {
public:
    Shisetsu5();

    void _play_loop() override;
    void _remove() override;

    static constexpr int loopFrames = 64;

protected:
    void _rank1_kaihou_check(bool get_bool) override;
    void _rank2_kaihou_check(bool get_bool) override;
    void _rank3_kaihou_check(bool get_bool) override;

private:
    Clip& _in = clip("_in");
};

} // namespace vellmoor
