#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 2, the lever device: a beam that rocks on its post and, from rank 3, drives a piston, stepped through
/// one 64-frame stroke every 64 calls.
class Shisetsu2 final : public Shisetsu {
public:
    Shisetsu2();

    void _play_loop() override;

    static constexpr int strokeFrames = 64;

protected:
    void _rank1_kaihou_check(bool get_bool) override;
    void _rank2_kaihou_check(bool get_bool) override;
    void _rank3_kaihou_check(bool get_bool) override;

private:
    Clip& _in1 = clip("_in1");
    Clip& _in2 = clip("_in2");
};

} // namespace vellmoor
