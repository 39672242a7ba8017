#pragma once

namespace vellmoor {

/// One machine's output per second: power per level times its level, doubled at every full rank.
class GetEnergyKeisan {
public:
    void _set(int no) { myNo = no; }

    /// Takes the levels per rank, then computes the output at `level`.
    void get_now_keisan(int level, double perLevel, int levelsPerRank);
    /// Computes the output again after the machine's level changed.
    void myLvup(int level, double perLevel);

    /// col4 × L × 2^floor(L / levelsPerRank); 0 at level 0.
    [[nodiscard]] static double output(int level, double perLevel, int levelsPerRank);

    int myNo = 0;
    int now_lv = 0;
    double nowPoint = 0;
    int rank_up_num = 25;
    /// The output as the engine sums it.
    double get_now_point = 0;
};

} // namespace vellmoor
