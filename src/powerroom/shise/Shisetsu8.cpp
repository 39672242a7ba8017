/*
 * Builds the conveyor belt's parts for the three ranks and, on removal, stops three of its
 * self-running clips before handing over to the base class.
 */
#include "powerroom/shise/Shisetsu8.h"

namespace vellmoor {

const SymbolClass<Shisetsu8> shisetsu8Binding("Shisetsu8");

Shisetsu8::Shisetsu8() : Shisetsu("Shisetsu8", TapKind::Slow) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2"});
    setParts(2, {"_in_rank2_1", "_in_rank2_2", "_in_rank2_3", "_in_rank2_4"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2", "_in_rank3_3", "_in_rank3_4"});
}

void Shisetsu8::_remove() {
    clip("_in_rank2_1").stop();
    clip("_in_rank2_2").stop();
    clip("_in_rank3_1").stop();
    Shisetsu::_remove();
}

} // namespace vellmoor
