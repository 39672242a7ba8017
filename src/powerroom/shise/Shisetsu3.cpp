/*
 * Builds the pipe machine from its rank parts, then advances one shared spin count pair from rank
 * 2: the valve shows the back count and the fan shows the front one.
 */
#include "powerroom/shise/Shisetsu3.h"

namespace vellmoor {

const SymbolClass<Shisetsu3> shisetsu3Binding("Shisetsu3");

Shisetsu3::Shisetsu3() : Shisetsu("Shisetsu3", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2"});
    valve = showRotation(clip("_in_rank1_1"), valveSlot);
    fan = showRotation(clip("_in_rank3_1"), fanSlot);
}

void Shisetsu3::_play_loop() {
    if (max_kaihou >= 2) {
        stepSpin();
        showFrame(valve, back_spin_cnt);
        showFrame(fan, front_spin_cnt);
    }
    decay();
}

} // namespace vellmoor
