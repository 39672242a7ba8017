#pragma once

#include "system/util/OneBased.h"

#include <cstdint>
#include <vector>

namespace vellmoor {

/// The achievements engine: ten categories, each counting one thing the player does, with a table of levels that
/// the player claims one at a time once the counter reaches the next level's goal.
///
/// It works on the save store's own level and counter lists, so a change is in the save data at once and every other
/// holder of those lists sees it; the next flush writes it.
class TasseiChecker {
public:
    enum Category : int {
        SumLv = 1,      // machine levels bought, unlocks included: production multiplier
        HouchiGet,      // power obtained: production multiplier
        TapKaisu,       // taps: tap multiplier
        TapGet,         // power from taps: hours of production
        GiftUsedAll,    // gifts fired: hours of production
        GiftUsedEsa,    // power gifts fired: power-gift multiplier
        GiftUsedHouchi, // cheese gifts fired: cheese-gift multiplier
        GiftUsedTap,    // touch gifts fired: touch-gift multiplier
        Login,          // logins: hours of production
        Douga,          // completed videos: hours of production
    };
    static constexpr int categories = 10;
    static constexpr double maxPower = 9.99999e77;

    /// `levels` and `counters` are the stored lists, slots 1..10; they must outlive the engine.
    TasseiChecker(std::vector<std::int32_t>& levels, std::vector<double>& counters);

    /// Installs category `c`'s table: one row per level, [1] goal, [2] value.
    void _get_vec(int c, const OneBased<OneBased<double>>& rows);

    void _lv_check();
    /// A frame's taps and the power they yielded.
    void _tap_check(double tapCnt, double tapGet);
    void _get_money_check(double amount);
    /// A gift fired, by skill number: 1 power, 2 cheese, 3 touch.
    void _get_skill_check(int k);
    void _login_check();
    void _douga_get();

    [[nodiscard]] double _tassei_hassei_bonus() const { return multiplier(SumLv) * multiplier(HouchiGet); }
    [[nodiscard]] double _tassei_tap_bonus() const { return multiplier(TapKaisu); }
    [[nodiscard]] double _tassei_skill_esa_bonus() const { return multiplier(GiftUsedEsa); }
    [[nodiscard]] double _tassei_skill_houchi_bonus() const { return multiplier(GiftUsedHouchi); }
    [[nodiscard]] double _tassei_skill_tap_bonus() const { return multiplier(GiftUsedTap); }

    /// The next level's value; 0 at the last level.
    [[nodiscard]] double _tassei_bairitsu_plus(int c) const;
    /// The next level's value over the current one's (either taken as 1 when not above 0); 0 at the last level.
    [[nodiscard]] double _tassei_bairitsu_baizou(int c) const;

    /// Per category, the goal of the next level, or of the last level once it is claimed.
    [[nodiscard]] OneBased<double> _set_jouken_vec() const;
    /// Per category, the goal of the level claimed last; 0 before the first.
    [[nodiscard]] OneBased<double> _set_back_jouken_vec() const;
    [[nodiscard]] const OneBased<int>& _tassei_max() const { return tassei_max; }

    /// Claims category `c`'s next level, in the stored list. Nothing at the last level.
    void _tassei_clear(int c);

    /// The claimed level of category `c`, 0..its number of levels.
    [[nodiscard]] int level(int c) const;
    [[nodiscard]] bool atLastLevel(int c) const { return level(c) >= tassei_max[c]; }
    [[nodiscard]] double counter(int c) const;

private:
    /// The current level's value, 1 before the first claim.
    [[nodiscard]] double multiplier(int c) const;
    void add(int c, double amount, bool capped);

    std::vector<std::int32_t>& tassei_bonus_check;
    std::vector<double>& tassei_bonus_cnt;
    /// Per category, slots 1..n the levels' values and n + 1 a 0 beyond the last level; goals alike.
    OneBased<OneBased<double>> bonus_vec = OneBased<OneBased<double>>(categories);
    OneBased<OneBased<double>> jouken_vec = OneBased<OneBased<double>>(categories);
    OneBased<int> tassei_max = OneBased<int>(categories);
};

} // namespace vellmoor
