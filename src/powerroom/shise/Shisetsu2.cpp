#include "powerroom/shise/Shisetsu2.h"

#include <string>

namespace vellmoor {

const SymbolClass<Shisetsu2> shisetsu2Binding("Shisetsu2");

Shisetsu2::Shisetsu2() : Shisetsu("Shisetsu2", TapKind::Slow) {
    setParts(1, {"_in_rank1_1"});
    setParts(2, {"_in_rank2_1"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2"});
    stopAt(1);
}

void Shisetsu2::_rank1_kaihou_check(bool get_bool) {
    showIfPresent("_in2._in_rank1_2", get_bool);
}

// The beam's counterweight belongs to the look of rank 2: a machine built at rank 2 shows it as one that has just
// risen there does.
void Shisetsu2::_rank2_kaihou_check(bool get_bool) {
    showIfPresent("_in2._in_rank2_2", get_bool);
}

void Shisetsu2::_rank3_kaihou_check(bool get_bool) {
    if (get_bool) {
        if (Node* cover = findChild("get_rec")) cover->removeFromParent();
    }
    _in1.setVisible(get_bool);
    for (int k = 4; k <= 7; ++k) showIfPresent("_in2._in_rank3_" + std::to_string(k), get_bool);
}

void Shisetsu2::_play_loop() {
    if (max_kaihou >= 3) {
        if (_in1.frame() < strokeFrames) {
            _in1.step();
            _in2.step();
        } else {
            _in1.stopAt(1);
            _in2.stopAt(1);
        }
    }
    decay();
}

} // namespace vellmoor
