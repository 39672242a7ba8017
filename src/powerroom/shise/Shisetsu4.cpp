/*
 * Builds the winged gear's parts and, from rank 2, turns four gears by one shared angle a call.
 * Removal stops the two animated rank 2 clips and the machine before the base class finishes.
 */
#include "powerroom/shise/Shisetsu4.h"

namespace vellmoor {

const SymbolClass<Shisetsu4> shisetsu4Binding("Shisetsu4");

Shisetsu4::Shisetsu4() : Shisetsu("Shisetsu4", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2", "_in_rank1_3"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2", "_in_rank2_3"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2"});
}

void Shisetsu4::_play_loop() {
    // Below rank 2 the gears stand still and taps only store up speed.
    if (max_kaihou < 2) return;
    // One angle for all four keeps them in mesh: 5 gives -5, 5, 5 and -5.
    const int turn = spinSpeed + extraDegrees();
    gearLeft.rotateBy(-turn);
    gearRight.rotateBy(turn);
    pinionTop.rotateBy(turn);
    pinionBottom.rotateBy(-turn);
    decay();
}

void Shisetsu4::_remove() {
    clip("_in_rank2_1").stop();
    clip("_in_rank2_2").stop();
    stop();
    Shisetsu::_remove();
}

} // namespace vellmoor
