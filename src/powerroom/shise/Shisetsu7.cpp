/*
 * Runs the compressor's press and the two junk clips beside it. The combination check stores the
 * conveyor's rank, which the play loop tests together with the machine's own; the frame read
 * before each step then decides when junk restarts and when a key is set to ask for another piece.
 */
#include "powerroom/shise/Shisetsu7.h"

#include <string>

namespace vellmoor {

const SymbolClass<Shisetsu7> shisetsu7Binding("Shisetsu7");

Shisetsu7::Shisetsu7() : Shisetsu("Shisetsu7", TapKind::Slow) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2", "_in_rank1_3", "_in_rank1_4"});
    // Left empty because the rank checks below show these pieces by their path inside the inner
    // clip.
    setParts(2, {});
    setParts(3, {});
    _move_junk1.stopAt(29);
    _move_junk2.stopAt(22);
}

void Shisetsu7::_rank2_kaihou_check(bool get_bool) {
    for (int k = 1; k <= 3; ++k) showIfPresent("_in._in_rank2_" + std::to_string(k), get_bool);
}

void Shisetsu7::_rank3_kaihou_check(bool get_bool) {
    for (int k = 1; k <= 3; ++k) showIfPresent("_in._in_rank3_" + std::to_string(k), get_bool);
}

void Shisetsu7::_kumiawase_check(const std::vector<int>& instances_rank_vec) {
    // Throws std::out_of_range if the vector holds fewer than nine ranks.
    _get_rank = instances_rank_vec.at(8);
}

void Shisetsu7::_play_loop() {
    if (max_kaihou >= 3 && _get_rank >= 3) {
        my_anim_frame = _in.frame();
        if (my_anim_frame < pressFrames)
            _in.step();
        else
            _in.stopAt(1);

        const int f = my_anim_frame;
        if (f == _move_frame1_1 || f == _move_frame1_2) _move_junk1.stopAt(1);
        if (f == _move_frame2_1 || f == _move_frame2_2) _move_junk2.stopAt(1);
        if (f == _create_frame1_1 || f == _create_frame1_2) another_shisetsu_set_key = 1;
        if (f == _create_frame2_1 || f == _create_frame2_2) another_shisetsu_set_key = 2;
        _move_junk1.step();
        _move_junk2.step();
    }
    decay();
}

void Shisetsu7::_remove() {
    _in.stop();
    Shisetsu::_remove();
}

} // namespace vellmoor
