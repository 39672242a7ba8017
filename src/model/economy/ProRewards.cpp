// Prices, gifts, town bonuses, rewards and achievements of the economy model.

#include "model/economy/Pro.h"

#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"
#include "system/util/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vellmoor {

namespace {

// Splits the categories into those that pay hours of production and those that raise a multiplier.
// The claim and its text both ask here, so what is shown matches what is given.
bool paysHours(int c) {
    return c == TasseiChecker::TapGet || c == TasseiChecker::GiftUsedAll || c == TasseiChecker::Login ||
           c == TasseiChecker::Douga;
}

/// The effect name of a multiplier category in the achievements list; the claim popup's are 6 further on.
int effectText(int c) {
    switch (c) {
    // HouchiGet, for example, uses text 1 in the list and 7 in the popup. The hours categories are
    // handled before this is called and use texts 6 and 12.
    case TasseiChecker::SumLv:
    case TasseiChecker::HouchiGet: return 1;
    case TasseiChecker::TapKaisu: return 2;
    case TasseiChecker::GiftUsedEsa: return 3;
    case TasseiChecker::GiftUsedHouchi: return 4;
    case TasseiChecker::GiftUsedTap: return 5;
    default: return 0;
    }
}

} // namespace

// Machines.

double Pro::levelPrice(int no, int level) const {
    // The power held is capped far below this value, so a level that is not for sale can never be
    // afforded.
    if (level < 1 || level >= constants.max_lv) return std::numeric_limits<double>::max();
    // The current level is the exponent: base 10, growth 1.5 and level 3 give 33.75, rounded up to
    // 34. A power that overflows to infinity ends at the cap.
    return std::min(std::ceil(setsubi_exp(no) * std::pow(setsubi_exp_bairitsu(no), level)), maxPower);
}

int Pro::rankOf(int level) const {
    // With 25 levels per rank, level 24 is rank 1 and level 25 is rank 2. The constant must not be
    // 0.
    return std::max(level, 0) / constants.rank_up + 1;
}

double Pro::nextLevelGain(int no, int level) const {
    // Rank less one is the number of doublings that GetEnergyKeisan::output applies: at level 30
    // and 2 per level, the gain is 4 before the bonus.
    return std::ldexp(setsubi_point(no), rankOf(level) - 1) * _hasseiryou_bonus_check();
}

// Gifts.

const OneBased<OneBased<double>>& Pro::giftTable(int k) const {
    // Static, so that the reference returned for an unknown gift stays valid.
    static const OneBased<OneBased<double>> none;
    switch (k) {
    case 1: return gift_esa;
    case 2: return gift_houchi;
    case 3: return gift_tap;
    default: return none;
    }
}

double Pro::giftMultiplier(int k) const {
    if (!tassei_checker) return 1;
    switch (k) {
    case 1: return tassei_checker->_tassei_skill_esa_bonus();
    case 2: return tassei_checker->_tassei_skill_houchi_bonus();
    case 3: return tassei_checker->_tassei_skill_tap_bonus();
    default: return 0;
    }
}

double Pro::giftValue(int k, int level) const {
    // Table value times the town's gift bonus times the achievement multiplier: 10 × 1.5 × 2 = 30.
    // The level must name a row, counting from 1.
    return giftTable(k)[level][2] * townBonus(1) * giftMultiplier(k);
}

double Pro::_esa_bonus_update(int level) {
    return giftValue(1, level);
}

double Pro::_energy_bonus_update(int level) {
    // _bonus_play_loop multiplies by this stored factor, so it has to be refreshed here before a
    // cheese gift starts at a new level.
    _skill_energy_bonus = giftValue(2, level);
    return _skill_energy_bonus;
}

double Pro::_tap_bonus_update(int level) {
    return giftValue(3, level);
}

double Pro::_skill_now_checker(int k, int level) const {
    return k >= 1 && k <= 3 ? giftValue(k, level) : 0;
}

double Pro::_skill_bairitsu_checker(int k, int level) const {
    if (k < 1 || k > 3 || level + 1 > skill_max_lv[k]) return 0;
    const auto& table = giftTable(k);
    // The gain of the next level under today's bonuses: from 10 to 14 with 1.5 and 2 it is 12. The
    // last level has no next row and gave 0 above.
    return (table[level + 1][2] - table[level][2]) * townBonus(1) * giftMultiplier(k);
}

double Pro::_skill_exp(int k, int level) const {
    // Here 0 means that nothing is left to buy, not that the level is free; _skill_kau tests for
    // the last level itself.
    if (k < 1 || k > 3 || level >= skill_max_lv[k]) return 0;
    return giftTable(k)[level + 1][1];
}

bool Pro::_skill_kau(int k, int level) {
    if (k < 1 || k > 3 || level >= skill_max_lv[k]) return false;
    // A row holds the price of reaching its own level, so the next level's price is one row down.
    const double price = giftTable(k)[level + 1][1];
    // Exactly the price is enough and leaves 0; a NaN price is refused.
    if (!(_shoji_point >= price)) return false;
    shoji_point(_shoji_point - price);
    return true;
}

// Taps and town.

double Pro::tap_point_keisan() const {
    return townBonus(3) * (tassei_checker ? tassei_checker->_tassei_tap_bonus() : 1.0);
}

double Pro::_machi_bairitsu_checker(int kind, int level) const {
    const double current = machi_bonus[kind][level];
    // From 1.5 to 3 the factor is 2. The test keeps a zero out of the division.
    return current > 0 ? machi_bonus[kind][level + 1] / current : 0;
}

// Rewards.

int Pro::unlockedMachines() const {
    const auto& flags = keys.vector(IntVectorKey::kaihouFlg);
    int count = 0;
    for (int no = 1; no <= GetEnergy::all_jewel_length && no < static_cast<int>(flags.size()); ++no)
        if (flags[static_cast<std::size_t>(no)] >= 1) ++count;
    return count;
}

bool Pro::recordUnlock(int no) {
    // Written without a range check, so no must be a slot of the stored list.
    keys.vector(IntVectorKey::kaihouFlg)[static_cast<std::size_t>(no)] = 1;
    // Raised from 0 alone, so a request that has already moved on is not reset by a later unlock.
    if (no >= 5 && keys.get(IntKey::review_flg) == 0) keys.set(IntKey::review_flg, 1);
    if (keys.get(IntKey::tutorial_flg) != 0) return false;
    keys.set(IntKey::tutorial_flg, 1);
    return true;
}

double Pro::_douga_byou(int n) const {
    const int slot = std::clamp(n, 0, static_cast<int>(douga_points.size()) - 1);
    // Two hours plus the extra for the machines: 3 machines give 600 + 7200 = 7800 seconds. Counts
    // outside 0 to 18 use the nearest end.
    return douga_points[static_cast<std::size_t>(slot)] + 7200.0;
}

double Pro::_douga_point_keisan(double seconds) {
    return g_point._kyousei_get(seconds);
}

double Pro::payVideo(double seconds, double waitStart) {
    // Goes through Pro's own _kyousei_get, so a video's power also reaches the achievement
    // counters, unlike the hours paid by _tassei_clear.
    const double amount = _kyousei_get(seconds);
    keys.set(DoubleKey::douga_backTime, waitStart);
    _douga_saisei();
    return amount;
}

double Pro::clockNow() const {
    // Not `PlayTimer` moved on: a flush would then save a clock past a time away that is not yet paid.
    return base_timer + static_cast<double>(clock.uptime());
}

void Pro::_login_checker() {
    if (!(PlayTimer >= keys.get(DoubleKey::back_login_time) + loginInterval)) return;
    // The wait restarts from now, not from when the login fell due, so 50 hours away count as one
    // login.
    keys.set(DoubleKey::back_login_time, PlayTimer);
    if (tassei_checker) tassei_checker->_login_check();
}

// Achievements.

void Pro::_tassei_update_lvup() {
    if (tassei_checker) tassei_checker->_lv_check();
}

void Pro::_tassei_skill_use_update(int k) {
    if (tassei_checker) tassei_checker->_get_skill_check(k);
}

void Pro::_tassei_update_tap(double tapCnt, double tapGet) {
    if (tassei_checker) tassei_checker->_tap_check(tapCnt, tapGet);
}

void Pro::_douga_saisei() {
    if (tassei_checker) tassei_checker->_douga_get();
}

OneBased<double> Pro::_tassei_set_jouken() const {
    return tassei_checker ? tassei_checker->_set_jouken_vec() : OneBased<double>(TasseiChecker::categories);
}

OneBased<double> Pro::_tassei_set_back_jouken() const {
    return tassei_checker ? tassei_checker->_set_back_jouken_vec() : OneBased<double>(TasseiChecker::categories);
}

std::vector<double>& Pro::_tassei_set_now() {
    // This is the stored list itself, not a copy; writing through the reference changes the save
    // data.
    return keys.vector(DoubleVectorKey::tassei_cnt);
}

const OneBased<int>& Pro::_tassei_set_max() const {
    static const OneBased<int> none(TasseiChecker::categories);
    return tassei_checker ? tassei_checker->_tassei_max() : none;
}

void Pro::_tassei_clear(int c) {
    if (!tassei_checker || c < 1 || c > TasseiChecker::categories || tassei_checker->atLastLevel(c)) return;
    // Paid before the checker moves on, because the hours are looked up for the level being
    // claimed. A reward of 2 hours pays 7200 seconds of production.
    if (paysHours(c)) {
        // The reward is not power the player produced, so no counter hears of it.
        const double amount = g_point._kyousei_get(tassei_checker->_tassei_bairitsu_plus(c) * 3600);
        shoji_point(_shoji_point + amount);
    }
    tassei_checker->_tassei_clear(c);
    // These two categories feed the production multiplier, which the engine holds as a copy; it is
    // refreshed after the claim so that the new level is included.
    if (c == TasseiChecker::SumLv || c == TasseiChecker::HouchiGet) _hasseiryou_bonus_update();
    if (flush) flush();
}

std::string Pro::_check_tassei_reward(int c, int kanryou_pop_flg) {
    if (!tassei_checker || c < 1 || c > TasseiChecker::categories) return {};
    const bool popup = kanryou_pop_flg == 1;
    if (paysHours(c)) {
        const double hours = tassei_checker->_tassei_bairitsu_plus(c);
        // Worked out as in _tassei_clear but not credited. The amount follows current production,
        // so the text can change between two calls.
        const double amount = g_point._kyousei_get(hours * 3600);
        return decimalText(hours) + textUIstr[popup ? 47 : 46] + " " + KUtil::getMoneyStringMarume(amount) + "\r" +
               _tassei_kouka_text[popup ? 12 : 6];
    }
    return _tassei_kouka_text[effectText(c) + (popup ? 6 : 0)] +
           decimalText(tassei_checker->_tassei_bairitsu_baizou(c)) + textUIstr[popup ? 41 : 40];
}

OneBased<OneBased<std::string>> Pro::_tassei_str() const {
    const std::string times = "번 사용하기";
    // The rows follow the category numbers 1 to 10, the same order as achievementFiles. The goal
    // is placed between the two parts, so the spaces at their ends are part of the sentence.
    return {
        {"동력실 총 레벨을 ", "이상으로 하기"},
        {"게임 중 ", " 이상의 전력을 획득하기"},
        {"동력실 ", "번 터치하기"},
        {"터치로 ", "(을)를 획득하기"},
        {"기프트를 ", times},
        {textSkillstr[1] + " ", times},
        {textSkillstr[2] + " ", times},
        {textSkillstr[3] + " ", times},
        {"로그인 ", "번 하기"},
        {"동영상을 ", "번 시청하기"},
    };
}

} // namespace vellmoor
