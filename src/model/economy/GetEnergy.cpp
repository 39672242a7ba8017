/*
 * Keeps the production clock and turns elapsed milliseconds into power. _set must run first, as it
 * supplies the level, unlock and status tables and the start time. Changes of level or bonus just
 * raise update_flg, and the next payment or query adds the outputs up again.
 */
#include "model/economy/GetEnergy.h"

#include <algorithm>
#include <cmath>

namespace vellmoor {

namespace {

// A missing list or slot reads as 0, which means level 0 or locked.
std::int32_t slot(const std::vector<std::int32_t>* list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return 0;
    return (*list)[static_cast<std::size_t>(index)];
}

} // namespace

void GetEnergy::_set(double /*get_ms*/, double back_time, const Machines& inputs) {
    machines = inputs;
    backMs = back_time;
    for (int no = 1; no <= all_jewel_length; ++no) {
        GetEnergyKeisan& machine = *energy_keisan.find(no);
        machine._set(no);
        machine.get_now_keisan(levelOf(no), perLevelOf(no), machines.levelsPerRank);
    }
    update_flg = true;
}

void GetEnergy::_get_bonus_update(double bonus) {
    _get_bonus = bonus;
    update_flg = true;
}

double GetEnergy::_play_loop(double now) {
    const double elapsed = now + choka - backMs;
    // Nothing is changed on this path, so a short step keeps building up from the same backMs.
    if (!(elapsed >= max_byousu)) return 0;
    const double seconds = std::floor(elapsed / max_byousu);
    // With backMs 10000, choka 300 and now 12900, elapsed is 3200: 3 seconds are paid, 200 ms are
    // carried and backMs becomes 12900.
    choka = std::fmod(elapsed, max_byousu);
    backMs = now;
    if (update_flg) sum();
    return second_get_money * seconds * _get_bonus;
}

double GetEnergy::_kyousei_get(double seconds) {
    if (update_flg) sum();
    return std::min(second_get_money * seconds * _get_bonus, maxPower);
}

void GetEnergy::child_lvup(int no) {
    // Reads the level from the live list, so the new level must be stored before this call.
    if (GetEnergyKeisan* machine = energy_keisan.find(no)) machine->myLvup(levelOf(no), perLevelOf(no));
    update_flg = true;
}

void GetEnergy::rebase(double now) {
    static_cast<void>(_play_loop(now));
    // Without this, nothing would be paid until the clock had caught up with backMs again.
    if (backMs > now) {
        backMs = now;
        choka = 0;
    }
}

double GetEnergy::productionPerSecond() {
    if (update_flg) sum();
    return second_get_money;
}

void GetEnergy::sum() {
    second_get_money = 0;
    for (int no = 1; no <= all_jewel_length; ++no)
        if (slot(machines.kaihouFlg, no) != 0) second_get_money += energy_keisan[no].get_now_point;
    update_flg = false;
}

int GetEnergy::levelOf(int no) const {
    return slot(machines.levels, no);
}

double GetEnergy::perLevelOf(int no) const {
    return machines.status ? (*machines.status)[no][4] : 0;
}

} // namespace vellmoor
