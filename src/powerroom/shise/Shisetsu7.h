#pragma once

#include "powerroom/shise/Shisetsu.h"

namespace vellmoor {

/// Machine 7, the compressor: once it and the conveyor stand at rank 3 its press runs a 64-frame stroke and sends
/// four flattened pieces of junk a stroke out to either side, by asking the diorama for them.
class Shisetsu7 final : public Shisetsu {
public:
    Shisetsu7();

    void _kumiawase_check(const std::vector<int>& instances_rank_vec) override;
    void _play_loop() override;
    void _remove() override;

    /// The conveyor's visual rank at the last combination check.
    int _get_rank = 0;
    /// The press's frame before the step under way.
    int my_anim_frame = 1;

    static constexpr int pressFrames = 64;
    static constexpr int _move_frame1_1 = 2, _move_frame1_2 = 34;
    static constexpr int _move_frame2_1 = 3, _move_frame2_2 = 35;
    static constexpr int _create_frame1_1 = 17, _create_frame1_2 = 49;
    static constexpr int _create_frame2_1 = 15, _create_frame2_2 = 47;

protected:
    void _rank2_kaihou_check(bool get_bool) override;
    void _rank3_kaihou_check(bool get_bool) override;

private:
    Clip& _in = clip("_in");
    Clip& _move_junk1 = clip("_move_junk1");
    Clip& _move_junk2 = clip("_move_junk2");
};

} // namespace vellmoor
