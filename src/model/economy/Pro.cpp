/*
 * Runs the model's clock, the power held and the production payments. The constructor restores
 * clock and power, onCompleteLoader fills the tables and builds the achievement checker, and _set
 * then starts the engine g_point on them. Payments go from g_point through shoji_point to the
 * power held, and through creditProduced to the achievement counters.
 */
#include "model/economy/Pro.h"

#include "model/economy/BalanceTables.h"
#include "model/text/UiTexts.h"
#include "system/store/SaveKeys.h"

#include <algorithm>
#include <cmath>

namespace vellmoor {

Pro::Pro(ProServices services)
    : textSkillstr(UiTexts::get().textSkillstr), textUIstr(UiTexts::get().textUIstr),
      _machi_setsumei(UiTexts::get()._machi_setsumei), tweet_text(UiTexts::get().tweet_text),
      _tutorial_mes(UiTexts::get()._tutorial_mes), _tassei_kouka_text(UiTexts::get()._tassei_kouka_text),
      keys(services.keys), flush(std::move(services.flush)), clock(services.clock), texts(services.texts),
      interstitialShowing(std::move(services.interstitialShowing)), constants(services.constants) {
    PlayTimer = static_cast<double>(clock.wallTime());
    // Wall time is read once; from here the model clock advances with uptime, so changing the
    // device's clock during play does not move it.
    base_timer = PlayTimer - static_cast<double>(clock.uptime());
    if (keys.get(IntKey::ini) != 0) {
        shoji_point(std::max(keys.get(DoubleKey::shoji_point), 0.0));
    } else {
        shoji_point(startingPower);
    }
}

Pro::~Pro() = default;

void Pro::onCompleteLoader() {
    // Loaded into a local first, so that a throw leaves the members and the save data untouched.
    BalanceTables tables = BalanceTables::load(texts);

    setsubi_status = std::move(tables.setsubi_status);
    gift_esa = std::move(tables.gift_esa);
    gift_houchi = std::move(tables.gift_houchi);
    gift_tap = std::move(tables.gift_tap);
    skill_max_lv = {gift_esa.count(), gift_houchi.count(), gift_tap.count()};
    machi_bonus = std::move(tables.machi_bonus);
    charge_kingaku = std::move(tables.charge_kingaku);
    textNameSetsumei = std::move(tables.textNameSetsumei);

    // Stored levels that these tables cannot serve are brought back into range before anything reads them.
    TableLengths lengths;
    // Slot 0 is left alone, as gifts, kinds and categories count from 1.
    for (int k = 1; k <= 3; ++k) lengths.giftLevels[static_cast<std::size_t>(k)] = skill_max_lv[k];
    for (int kind = 1; kind <= 3; ++kind)
        lengths.townBonusLevels[static_cast<std::size_t>(kind)] = machi_bonus[kind].count();
    for (int c = 1; c <= TasseiChecker::categories; ++c)
        lengths.achievementLevels[static_cast<std::size_t>(c)] = tables.tassei[c].count();
    keys.limit(lengths);
    // Older builds wrote an unlock in two saves, the level before the flag; a copy left between them holds a machine
    // with its level and its price paid but no unlock. It loads as the unlock that it paid for.
    const auto& levels = keys.vector(IntVectorKey::lv);
    for (int no = 1; no <= GetEnergy::all_jewel_length; ++no) {
        const auto slot = static_cast<std::size_t>(no);
        // This may also move the tutorial on or raise the review request, just as a fresh unlock
        // does; the result is not needed here.
        if (levels[slot] > 0 && keys.vector(IntVectorKey::kaihouFlg)[slot] == 0) (void)recordUnlock(no);
    }

    // Built after the limits were applied, and before the two calls below: the production bonus
    // takes its multiplier from the checker, and a login due without a checker would be marked as
    // done but not counted.
    tassei_checker = std::make_unique<TasseiChecker>(keys.vector(IntVectorKey::tassei_bonus),
                                                     keys.vector(DoubleVectorKey::tassei_cnt));
    for (int c = 1; c <= TasseiChecker::categories; ++c) tassei_checker->_get_vec(c, tables.tassei[c]);

    _hasseiryou_bonus_update();
    _login_checker();
}

void Pro::_set() {
    GetEnergy::Machines machines;
    // The engine keeps these pointers, so it sees later changes to levels and flags. The tables
    // must already be loaded, since _set computes the outputs at once.
    machines.levels = &keys.vector(IntVectorKey::lv);
    machines.kaihouFlg = &keys.vector(IntVectorKey::kaihouFlg);
    machines.status = &setsubi_status;
    machines.levelsPerRank = constants.rank_up;
    // The engine starts at the saved clock, so the time away is still open in it. houchi_get_money
    // has to run before the first production step, or that step would pay the absence too.
    g_point._set(PlayTimer, keys.get(DoubleKey::timer), machines);
}

void Pro::refreshClock() {
    instanceGetTimer = clock.uptime();
    PlayTimer = base_timer + static_cast<double>(instanceGetTimer);
}

void Pro::creditProduced(double amount) {
    if (tassei_checker) tassei_checker->_get_money_check(amount);
}

double Pro::_play_loop() {
    refreshClock();
    const double paid = g_point._play_loop(PlayTimer);
    if (!(paid > 0)) return 0;
    const bool advertShowing = interstitialShowing && interstitialShowing();
    shoji_point(_shoji_point + (advertShowing ? paid / 10 : paid));
    // The counters get the whole payment even when the power held gets a tenth: of 500 paid, 50 is
    // added and 500 is counted.
    creditProduced(paid);
    return paid;
}

double Pro::_bonus_play_loop() {
    refreshClock();
    // Takes its seconds from the same engine as _play_loop, so a second paid by one is not paid
    // again by the other.
    const double paid = g_point._play_loop(PlayTimer) * _skill_energy_bonus;
    if (!(paid > 0)) return 0;
    shoji_point(_shoji_point + paid);
    creditProduced(paid);
    return paid;
}

bool Pro::houchi_get_money() {
    refreshClock();
    // Measured from the saved clock in whole seconds, then held between 0 and the maximum; a saved
    // clock ahead of the present gives 0.
    double away = std::floor((PlayTimer - keys.get(DoubleKey::timer)) / 1000);
    if (away > constants.max_houchi_time) away = constants.max_houchi_time;
    if (!(away >= 0)) away = 0;
    // Drops the engine's own claim to the absence, which the next line pays instead.
    g_point.rebase(PlayTimer);
    _houchi_get_energy = g_point._kyousei_get(away);
    creditProduced(_houchi_get_energy);
    shoji_point(_shoji_point + _houchi_get_energy);
    // From here writeRunningState may move the saved clock forward.
    absencePaid = true;
    return away >= constants.houchi_minutes;
}

double Pro::_kyousei_get(double seconds) {
    const double amount = g_point._kyousei_get(seconds);
    creditProduced(amount);
    shoji_point(_shoji_point + amount);
    return amount;
}

double Pro::_hasseiryou_bonus_check() const {
    return townBonus(2) * (tassei_checker ? tassei_checker->_tassei_hassei_bonus() : 1.0);
}

void Pro::_hasseiryou_bonus_update() {
    // The engine holds a copy of the bonus, so this must run after a change to the town's
    // production bonus or an achievement multiplier behind it.
    g_point._get_bonus_update(_hasseiryou_bonus_check());
}

void Pro::_g_point_update_shitei(int no) {
    g_point.child_lvup(no);
}

void Pro::_gamen_idou() {
    keys.set(DoubleKey::timer, PlayTimer);
    keys.set(DoubleKey::shoji_point, _shoji_point);
}

void Pro::writeRunningState() {
    if (absencePaid) keys.set(DoubleKey::timer, PlayTimer);
    keys.set(DoubleKey::shoji_point, _shoji_point);
}

void Pro::shoji_point(double value) {
    // A payment that went wrong must not wipe out the power held, nor be saved.
    if (std::isnan(value)) return;
    // Compared with the last marked amount, not the last amount, so small changes add up until
    // they count. From 1,000,000, a rise to 1,000,000.05 stays unmarked and a rise to 1,000,001
    // raises the flag.
    const double ratio = value / memento_sp;
    if (ratio >= 1.0000001 || ratio <= 0.999999) {
        memento_sp = value;
        okane_hendouFlg = true;
    }
    _shoji_point = std::min(value, maxPower);
}

int Pro::townBonusLevel(int kind) const {
    const auto& levels = keys.vector(IntVectorKey::fukkou_bonus);
    if (kind < 1 || kind >= static_cast<int>(levels.size())) return 1;
    // Keeps the level on a row of the table: with 6 rows, a stored 0 reads as 1 and a stored 9 as
    // 6. The inner max keeps the bounds in order if the table is empty.
    return std::clamp(static_cast<int>(levels[static_cast<std::size_t>(kind)]), 1,
                      std::max(machi_bonus[kind].count(), 1));
}

double Pro::townBonus(int kind) const {
    return machi_bonus[kind][townBonusLevel(kind)];
}

} // namespace vellmoor
