#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 9, the large compressor: a crusher whose own 64-frame timeline, once it and the conveyor stand at rank 3,
/// crushes one piece of junk a stroke and drops it towards the boiler. Its timeline rests at frame 1 otherwise.
class Shisetsu9 final : public Shisetsu {
public:
    Shisetsu9();

    void _kumiawase_check(const std::vector<int>& instances_rank_vec) override;
    void _play_loop() override;
    void _remove() override;

    /// The conveyor's visual rank at the last combination check.
    int _get_rank = 0;

    static constexpr int strokeFrames = 64;
    static constexpr int junkRestartFrame = 9;
    static constexpr int junkReleaseFrame = 3;

protected:
    void _rank2_kaihou_check(bool get_bool) override;

private:
    Clip& _move_junk = clip("_move_junk");
};

} // namespace vellmoor
