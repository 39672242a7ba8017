/*
 * Registers a slow machine's parts by rank; the only work in its step is the decay of the boost.
 */
#include "powerroom/shise/Shisetsu10.h"

namespace vellmoor {

const SymbolClass<Shisetsu10> shisetsu10Binding("Shisetsu10");

Shisetsu10::Shisetsu10() : Shisetsu("Shisetsu10", TapKind::Slow) {
    setParts(1, {"_in_rank1_1", "_in_rank1_2", "_in_rank1_3"});
    setParts(2, {"_in_rank2_1"});
    setParts(3, {"_in_rank3_1", "_in_rank3_2", "_in_rank3_3", "_in_rank3_4"});
}

} // namespace vellmoor
