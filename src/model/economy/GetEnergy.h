#pragma once

#include "model/economy/GetEnergyKeisan.h"
#include "system/util/OneBased.h"

#include <cstdint>
#include <vector>

namespace vellmoor {

/// The production engine: sums the unlocked machines' output into production per second and pays whole elapsed
/// seconds of it, times the production bonus, carrying the milliseconds left over to the next payment. A step that
/// comes late (a popup was open, a video played) pays everything since the last payment in one sum.
class GetEnergy {
public:
    static constexpr int all_jewel_length = 15;
    static constexpr double max_byousu = 1000; // milliseconds in a paid second
    static constexpr double maxPower = 9.99999e77;

    /// What the engine reads: the stored levels and unlock flags (live, slots 1..15) and the machine table.
    struct Machines {
        const std::vector<std::int32_t>* levels = nullptr;
        const std::vector<std::int32_t>* kaihouFlg = nullptr;
        const OneBased<OneBased<double>>* status = nullptr;
        int levelsPerRank = 25;
    };

    /// Starts paying from `back_time`; every machine computes its output from its stored level.
    void _set(double get_ms, double back_time, const Machines& machines);

    /// The bonus that multiplies every payment; production is summed again before its next use.
    void _get_bonus_update(double bonus);
    /// The payment for the whole seconds since the last one; 0 before a whole second has passed. Not capped.
    [[nodiscard]] double _play_loop(double now);
    /// What `seconds` of production are worth now, capped at the power cap. No time changes.
    [[nodiscard]] double _kyousei_get(double seconds);
    /// Machine `no` changed its level.
    void child_lvup(int no);
    /// Moves the last payment to `now` once a whole second has passed, and to `now` at once when it lies ahead of it
    /// (a clock set back between launches), dropping the carried milliseconds.
    void rebase(double now);

    [[nodiscard]] double productionPerSecond();
    [[nodiscard]] double bonus() const { return _get_bonus; }
    [[nodiscard]] double carried() const { return choka; }

private:
    void sum();
    [[nodiscard]] int levelOf(int no) const;
    [[nodiscard]] double perLevelOf(int no) const;

    Machines machines;
    bool update_flg = true;
    double second_get_money = 0;
    double _get_bonus = 1;
    double choka = 0;
    double backMs = 0;
    OneBased<GetEnergyKeisan> energy_keisan = OneBased<GetEnergyKeisan>(all_jewel_length);
};

} // namespace vellmoor
