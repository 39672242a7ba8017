/*
 * Turns a great gear and its ring one way and two smaller gears the other, faster under a tap
 * boost.
 */
#include "powerroom/shise/Shisetsu12.h"

namespace vellmoor {

const SymbolClass<Shisetsu12> shisetsu12Binding("Shisetsu12");

Shisetsu12::Shisetsu12() : Shisetsu("Shisetsu12", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2", "_in_rank1_3"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2", "_in_rank1_1._in_rank3_3"});
    // Only the face's own children are replaced, so the ring, a separate child of the same parent,
    // stays.
    face.frames = showRotation(clip("_in_rank1_1.face"), faceSlot);
    ring.frames = showRotation(clip("_in_rank1_1._in_rank3_3"), ringSlot);
}

void Shisetsu12::_play_loop() {
    const int turn = spinSpeed + extraDegrees();
    Shisetsu::turn(face, -turn);
    Shisetsu::turn(ring, -turn);
    follower.rotateBy(turn);
    pinion.rotateBy(turn);
    decay();
}

} // namespace vellmoor
