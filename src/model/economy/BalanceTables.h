#pragma once

#include "system/util/OneBased.h"

#include <array>
#include <string>

namespace vellmoor {

class TextManager;

/// Every balance table and machine text that the game ships, read and checked together.
///
/// `load` reads all of them or throws a `TextTableError` naming the first faulty file and line, so a damaged
/// installation stops before the game has changed anything.
struct BalanceTables {
    static constexpr int machines = 15;
    static constexpr int restorationLevels = 17; // 16 restorations, and the line read once the town is whole
    static constexpr int townBonusLines = 6;     // each bonus rises five times

    /// The files, in the order in which start-up loads them.
    static const std::array<const char*, 20> files;
    /// The achievement tables, by category 1..10.
    static const OneBased<std::string>& achievementFiles();

    /// The tables from texts that the registry has read. Throws a `TextTableError` for the first faulty one.
    [[nodiscard]] static BalanceTables load(const TextManager& texts);
    /// Start-up's reading: files each of the tables with the registry, in order, and checks them at once, so that a
    /// faulty installation stops start-up before anything is written. Throws a `TextTableError`.
    static void readAll(TextManager& texts);

    /// Per machine: [1] unlock price, [2] base level price, [3] price growth per level, [4] power per level a second.
    OneBased<OneBased<double>> setsubi_status;
    /// Per gift level: [1] price from the level below, [2] value at that level.
    OneBased<OneBased<double>> gift_esa, gift_houchi, gift_tap;
    /// [1] gift, [2] production, [3] tap: the value at each town-bonus level.
    OneBased<OneBased<double>> machi_bonus;
    /// Power to inject to complete each restoration level.
    OneBased<double> charge_kingaku;
    /// [1] machine names, [2] machine descriptions.
    OneBased<OneBased<std::string>> textNameSetsumei;
    /// Per category: one row per level, [1] goal, [2] value.
    OneBased<OneBased<OneBased<double>>> tassei;
};

} // namespace vellmoor
