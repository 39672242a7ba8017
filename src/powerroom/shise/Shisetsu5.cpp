/*
 * Shows the gear train's extra pieces as ranks open and steps the inner clip round from rank 3.
 * Removal stops both meters before the base class finishes.
 */
#include "powerroom/shise/Shisetsu5.h"

namespace vellmoor {

const SymbolClass<Shisetsu5> shisetsu5Binding("Shisetsu5");

Shisetsu5::Shisetsu5() : Shisetsu("Shisetsu5", TapKind::Slow) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2"});
    setParts(3, {"_in_rank3_1"});
}

void Shisetsu5::_rank1_kaihou_check(bool get_bool) {
    showIfPresent("_in._in_rank1_3", get_bool);
}

void Shisetsu5::_rank2_kaihou_check(bool get_bool) {
    showIfPresent("_in._in_rank2_3", get_bool);
    showIfPresent("_in._in_rank2_4", get_bool);
}

void Shisetsu5::_rank3_kaihou_check(bool get_bool) {
    // Taking the dummy off is not undone by a later call with false; the three pieces follow the
    // flag both ways.
    if (get_bool) {
        if (Node* placeholder = _in.findChild("dummy")) placeholder->removeFromParent();
    }
    for (const char* piece : {"_in_rank3_2", "_in_rank3_3", "_in_rank3_4"}) _in.clip(piece).setVisible(get_bool);
}

void Shisetsu5::_play_loop() {
    if (max_kaihou >= 3) {
        // Frame 64 is shown for one call, then the next goes back to 1.
        if (_in.frame() < loopFrames)
            _in.step();
        else
            _in.stopAt(1);
    }
    decay();
}

void Shisetsu5::_remove() {
    clip("_in_rank1_1.meter").stop();
    clip("_in_rank2_2.meter").stop();
    Shisetsu::_remove();
}

} // namespace vellmoor
