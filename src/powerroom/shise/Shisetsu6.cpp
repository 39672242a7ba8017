/*
 * Runs three propellers and two gears from the shared spin state. No rank is tested in the play
 * loop, so they are driven at any rank.
 */
#include "powerroom/shise/Shisetsu6.h"

namespace vellmoor {

const SymbolClass<Shisetsu6> shisetsu6Binding("Shisetsu6");

Shisetsu6::Shisetsu6() : Shisetsu("Shisetsu6", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2", "_in_rank2_3", "_in_rank2_4", "_in_rank2_5", "_in_rank2_6"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2"});
    // This one must be made first, because the other two are built from its spinner rather than
    // from the slot number.
    propellers[0] = showRotation(clip("_in_rank2_1"), propellerSlot);
    propellers[1] = showRotation(clip("_in_rank2_2"), propellers[0]);
    propellers[2] = showRotation(clip("_in_rank2_3"), propellers[0]);
}

void Shisetsu6::_play_loop() {
    const double turn = spinSpeed + plusSpinSpeed; // this machine takes the whole boost
    gearLeft.rotateBy(-turn);
    gearRight.rotateBy(turn);
    stepSpin();
    showFrame(propellers[0], back_spin_cnt);
    showFrame(propellers[1], front_spin_cnt);
    showFrame(propellers[2], back_spin_cnt);
    decay();
}

} // namespace vellmoor
