#include "powerroom/shise/Shisetsu9.h"

namespace vellmoor {

const SymbolClass<Shisetsu9> shisetsu9Binding("Shisetsu9");

Shisetsu9::Shisetsu9() : Shisetsu("Shisetsu9", TapKind::Slow) {
    setParts(1, {"_in_rank1_1"});
    setParts(2, {"_in_rank2_1"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2", "_in_rank3_3", "_in_rank3_4", "_in_rank3_5", "_in_rank3_6"});
    _move_junk.stopAt(55);
    // Come to rest on frame 1 now, through that frame's own stop, rather than when the room's first frame runs: a
    // stroke that the room's set-up starts must play through once, not be stopped before it begins.
    stopAt(2);
    stopAt(1);
}

void Shisetsu9::_rank2_kaihou_check(bool get_bool) {
    if (get_bool)
        play();
    else
        stop();
}

void Shisetsu9::_kumiawase_check(const std::vector<int>& instances_rank_vec) {
    _get_rank = instances_rank_vec.at(8);
    if (_get_rank >= 3)
        play();
    else
        stop();
}

void Shisetsu9::_play_loop() {
    if (max_kaihou >= 3 && _get_rank >= 3) {
        const int f = frame();
        if (f < strokeFrames) {
            step();
            if (f == junkRestartFrame)
                _move_junk.stopAt(1);
            else if (f == junkReleaseFrame)
                another_shisetsu_set_key = 1;
        } else {
            stopAt(1);
        }
        _move_junk.step();
    }
    decay();
}

void Shisetsu9::_remove() {
    clip("_in_rank3_6").stop();
    Shisetsu::_remove();
}

} // namespace vellmoor
