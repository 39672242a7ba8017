/*
 * Carries two cages up a shaft in an endless loop, within limits that the constructor measures
 * from the placed parts.
 */
#include "powerroom/shise/Shisetsu11.h"

#include <cmath>

namespace vellmoor {

const SymbolClass<Shisetsu11> shisetsu11Binding("Shisetsu11");

Shisetsu11::Shisetsu11() : Shisetsu("Shisetsu11", TapKind::Fast) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2", "_in_rank2_3", "_in_rank2_4"});
    setParts(3, {"_in_rank3_1"});
    const Clip& shaft = clip("_in_rank1_1");
    jouge_sa = static_cast<int>(std::abs(cageA.y() - cageB.y()));
    _max_donw = static_cast<int>(shaft.y() + shaft.height() / 2);
    // The top lies one cage spacing above the first sheave's placed position.
    _max_up = static_cast<int>(sheaveA.y() - jouge_sa);
    _bristane_shita = std::abs(sheaveA.y() - cageA.y());
}

void Shisetsu11::_play_loop() {
    if (max_kaihou < 3) return;
    const int s = static_cast<int>(plusSpinSpeed / 10);
    sheaveA.rotateBy(spinSpeed + s);
    sheaveB.rotateBy(spinSpeed + s);
    // Without a boost the pairs rise 2 a step, at a boost of 10 they rise 4, and at the cap of 20
    // they rise 6.
    const double rise = 2.0 * s + 2;
    for (Clip* part : {&sheaveA, &cageA, &sheaveB, &cageB}) part->moveBy(0, -rise);
    wrap(sheaveB, cageB);
    wrap(sheaveA, cageA);
    decay();
}

void Shisetsu11::wrap(Clip& sheave, Clip& cage) const {
    if (sheave.y() >= _max_up) return;
    sheave.setY(_max_donw);
    // The cage is placed from the sheave's new position, so its hanging distance survives the
    // jump.
    cage.setY(_max_donw + _bristane_shita);
}

} // namespace vellmoor
