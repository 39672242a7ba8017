/*
 * Computes a machine's output, which GetEnergy adds up through get_now_point.
 */
#include "model/economy/GetEnergyKeisan.h"

#include <cmath>

namespace vellmoor {

double GetEnergyKeisan::output(int level, double perLevel, int levelsPerRank) {
    if (level <= 0) return 0;
    // Level 60 at 2 per level with ranks of 25 gives 2 doublings: 120 × 4 = 480.
    const int doublings = levelsPerRank > 0 ? level / levelsPerRank : 0;
    return std::ldexp(perLevel * level, doublings);
}

void GetEnergyKeisan::get_now_keisan(int level, double perLevel, int levelsPerRank) {
    // Stored first, because myLvup computes with it.
    rank_up_num = levelsPerRank;
    myLvup(level, perLevel);
}

void GetEnergyKeisan::myLvup(int level, double perLevel) {
    now_lv = level;
    nowPoint = output(level, perLevel, rank_up_num);
    get_now_point = nowPoint;
}

} // namespace vellmoor
