/*
 * Keeps a running counter and a claimed level per category, and turns claimed levels into bonus
 * values. Game events raise the counters through add, while _tassei_clear raises the levels; both
 * write straight into the two lists passed to the constructor. Each category's table must be
 * installed with _get_vec before its bonus is read, because level clamps against tassei_max and
 * the getters look up values by that clamped level.
 */
#include "model/economy/TasseiChecker.h"

#include <algorithm>

namespace vellmoor {

TasseiChecker::TasseiChecker(std::vector<std::int32_t>& levels, std::vector<double>& counters)
    : tassei_bonus_check(levels), tassei_bonus_cnt(counters) {}

void TasseiChecker::_get_vec(int c, const OneBased<OneBased<double>>& rows) {
    if (!tassei_max.contains(c)) return;
    // One slot more than the rows, never set by the loop, so that looking up level + 1 at the last
    // level stays in range: with 50 rows, slot 51 exists and holds 0.
    OneBased<double> goals(static_cast<std::size_t>(rows.count() + 1));
    OneBased<double> values(static_cast<std::size_t>(rows.count() + 1));
    for (int i = 1; i <= rows.count(); ++i) {
        goals.set(i, rows[i][1]);
        values.set(i, rows[i][2]);
    }
    jouken_vec.set(c, std::move(goals));
    bonus_vec.set(c, std::move(values));
    tassei_max.set(c, rows.count());
}

void TasseiChecker::add(int c, double amount, bool capped) {
    if (c < 1 || c >= static_cast<int>(tassei_bonus_cnt.size())) return;
    double& count = tassei_bonus_cnt[static_cast<std::size_t>(c)];
    count += amount;
    if (capped) count = std::min(count, maxPower);
}

void TasseiChecker::_lv_check() {
    add(SumLv, 1, false);
}

void TasseiChecker::_tap_check(double tapCnt, double tapGet) {
    add(TapKaisu, tapCnt, false);
    add(TapGet, tapGet, true);
    // Tap power also counts as power obtained, so passing the same amount to _get_money_check
    // would count it twice.
    add(HouchiGet, tapGet, true);
}

void TasseiChecker::_get_money_check(double amount) {
    add(HouchiGet, amount, true);
}

void TasseiChecker::_get_skill_check(int k) {
    add(GiftUsedAll, 1, false);
    // The three gift categories are consecutive in the enum, so k = 2 gives 6 + 2 - 1 = 7,
    // GiftUsedHouchi. A k outside 1..3 raises the total alone.
    if (k >= 1 && k <= 3) add(GiftUsedEsa + k - 1, 1, false);
}

void TasseiChecker::_login_check() {
    add(Login, 1, false);
}

void TasseiChecker::_douga_get() {
    add(Douga, 1, false);
}

int TasseiChecker::level(int c) const {
    if (!tassei_max.contains(c) || c >= static_cast<int>(tassei_bonus_check.size())) return 0;
    return std::clamp(static_cast<int>(tassei_bonus_check[static_cast<std::size_t>(c)]), 0, tassei_max[c]);
}

double TasseiChecker::counter(int c) const {
    if (c < 1 || c >= static_cast<int>(tassei_bonus_cnt.size())) return 0;
    return tassei_bonus_cnt[static_cast<std::size_t>(c)];
}

double TasseiChecker::multiplier(int c) const {
    const int claimed = level(c);
    return claimed == 0 ? 1 : bonus_vec[c][claimed];
}

double TasseiChecker::_tassei_bairitsu_plus(int c) const {
    return bonus_vec[c][level(c) + 1];
}

double TasseiChecker::_tassei_bairitsu_baizou(int c) const {
    if (atLastLevel(c)) return 0;
    const auto orOne = [](double value) { return value > 0 ? value : 1.0; };
    return orOne(bonus_vec[c][level(c) + 1]) / orOne(bonus_vec[c][level(c)]);
}

OneBased<double> TasseiChecker::_set_jouken_vec() const {
    OneBased<double> goals(categories);
    for (int c = 1; c <= categories; ++c) goals.set(c, jouken_vec[c][std::min(level(c) + 1, tassei_max[c])]);
    return goals;
}

OneBased<double> TasseiChecker::_set_back_jouken_vec() const {
    OneBased<double> goals(categories);
    for (int c = 1; c <= categories; ++c) goals.set(c, jouken_vec[c][level(c)]);
    return goals;
}

void TasseiChecker::_tassei_clear(int c) {
    // The counter is not compared with the goal here, so the caller decides when a claim is due.
    if (!tassei_max.contains(c) || atLastLevel(c) || c >= static_cast<int>(tassei_bonus_check.size())) return;
    tassei_bonus_check[static_cast<std::size_t>(c)] = level(c) + 1;
}

} // namespace vellmoor
