/*
 * Steps a pulley's timeline and its rope together, pausing at loadFrame and stopping at the last
 * frame for the hand-over. There another_shisetsu_set_key goes from running to ready, and
 * _another_shisetsu_get_key sets handedOver, on which the next step rewinds everything to frame 1.
 */
#include "powerroom/shise/Shisetsu15.h"

#include <string>

namespace vellmoor {

const SymbolClass<Shisetsu15> shisetsu15Binding("Shisetsu15");

Shisetsu15::Shisetsu15() : Shisetsu("Shisetsu15", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2", "_in_rank2_3", "_in_rank2_4"});
    setParts(3, {"_in_rank3_1"});
    junk.hide();
    wheels[0] = showRotation(clip("_in_rank1_1"), wheelSlot);
    // Both wheels share one frame list and, in the step, one counter, so they turn alike.
    wheels[1] = showRotation(clip("_in_rank1_2"), wheels[0]);
    total_frame = frameCount();
    // Both timelines are held, so that advance alone moves them and they cannot drift apart.
    stopAt(1);
    rope.stopAt(1);
}

void Shisetsu15::_rank2_kaihou_check(bool get_bool) {
    for (int k = 1; k <= 4; ++k) {
        Clip& part = clip("_in_rank2_" + std::to_string(k));
        if (get_bool)
            part.play();
        else
            part.stop();
    }
}

void Shisetsu15::_kumiawase_check(const std::vector<int>& instances_rank_vec) {
    const int cart = instances_rank_vec.at(14);
    if (cart > 0) {
        if (tokushu_check != 2) {
            _utsuwa.show();
            tokushu_check = 2;
        }
        // With the cart at rank 3 the value passes through 2 and ends at 3 on every call; runs
        // depends on that 3.
        if (cart >= 3) tokushu_check = 3;
    } else if (tokushu_check != 1) {
        _utsuwa.hide();
        tokushu_check = 1;
    }
}

void Shisetsu15::advance() {
    step();
    rope.step();
}

void Shisetsu15::_play_loop() {
    if (!runs()) return;
    // Taken before advancing, so the wheels follow the frame on which the step began: backward up
    // to 53, still at 54 and 55, forward from 56.
    const int f = frame();
    if (f < total_frame) {
        // The hook waits 21 steps, while get_cnt climbs from 0 to 21. The count then stays above
        // loadWait, which lets the later frames pass until the rewind clears it.
        if (f < loadFrame || get_cnt > loadWait) {
            advance();
        } else {
            ++get_cnt;
            junk.show();
        }
    } else if (another_shisetsu_set_key == running) {
        another_shisetsu_set_key = ready;
    } else if (another_shisetsu_set_key == handedOver) {
        stopAt(1);
        rope.stopAt(1);
        get_cnt = 0;
        junk.hide();
        another_shisetsu_set_key = running;
    }

    // The wheels wind the hook up, stand while it is loaded, and pay it out again.
    if (f < loadFrame - 1)
        front_spin_cnt = spunBackward(front_spin_cnt, frameStep());
    else if (f > loadFrame && f < total_frame)
        front_spin_cnt = spunForward(front_spin_cnt, frameStep());
    for (const Spinner& wheel : wheels) showFrame(wheel, front_spin_cnt);
    decay();
}

void Shisetsu15::_another_shisetsu_get_key() {
    another_shisetsu_set_key = handedOver;
}

void Shisetsu15::_remove() {
    for (int k = 1; k <= 4; ++k) clip("_in_rank2_" + std::to_string(k)).stop();
    Shisetsu::_remove();
}

} // namespace vellmoor
