/*
 * Turns the shipped text files into checked balance tables. Start-up calls readAll, which
 * registers the files and runs load once purely for its checks; load later runs again to hand the
 * tables to the model. Text goes from the registry through textOf and a TextTable parser into one
 * field of the result. The first fault throws, so a caller never gets a half-filled set.
 */
#include "model/economy/BalanceTables.h"

#include "model/economy/TextTable.h"
#include "system/text/TextManager.h"

#include <cmath>

namespace vellmoor {

const std::array<const char*, 20> BalanceTables::files{
    "setsubi_name.txt",       "setsubi_setsumei.txt", "setsubi_status.txt", "charge_hitsuyou.txt",
    "gift_esa.txt",           "gift_houchi.txt",      "gift_tap.txt",       "machi_bonus_gift.txt",
    "machi_bonus_houchi.txt", "machi_bonus_tap.txt",  "tassei_LvAll.txt",   "tassei_HouchiAll.txt",
    "tassei_TapKaisu.txt",    "tassei_TapGet.txt",    "tassei_GiftAll.txt", "tassei_GiftEsa.txt",
    "tassei_GiftHouchi.txt",  "tassei_GiftTap.txt",   "tassei_Login.txt",   "tassei_Douga.txt",
};

// The position here is the category number: load reads the files in this order, so tassei[1] comes
// from the first name. Reordering the names would attach goals and rewards to the wrong category.
const OneBased<std::string>& BalanceTables::achievementFiles() {
    static const OneBased<std::string> names{
        "tassei_LvAll.txt",   "tassei_HouchiAll.txt",  "tassei_TapKaisu.txt", "tassei_TapGet.txt", "tassei_GiftAll.txt",
        "tassei_GiftEsa.txt", "tassei_GiftHouchi.txt", "tassei_GiftTap.txt",  "tassei_Login.txt",  "tassei_Douga.txt",
    };
    return names;
}

namespace {

const std::string& textOf(const TextManager& texts, const std::string& file) {
    if (!texts.isLoaded(file)) throw TextTableError(file, 0, "missing or unreadable");
    return texts.getLoadText(file);
}

/// A town-bonus list is divided by its own lines, so each must be above 0.
OneBased<double> townBonus(const TextManager& texts, const std::string& file) {
    auto list = TextTable::_textSetVecNumber(file, textOf(texts, file), BalanceTables::townBonusLines);
    for (int line = 1; line <= list.count(); ++line)
        if (!(list[line] > 0)) throw TextTableError(file, line, "a town bonus must be above 0");
    return list;
}

} // namespace

void BalanceTables::readAll(TextManager& texts) {
    // Registration has to come first, because load throws for a file that the registry does not
    // hold as loaded.
    for (const char* file : files) texts.addFile(file);
    static_cast<void>(load(texts));
}

BalanceTables BalanceTables::load(const TextManager& texts) {
    BalanceTables tables;
    const auto rows = [&](const std::string& file, int minRows, int minCells) {
        return TextTable::_textSetVecVecNumber(file, textOf(texts, file), minRows, minCells);
    };
    // Columns 1 to 4 are read for machines 1 to 15, hence the sizes asked for here.
    tables.setsubi_status = rows("setsubi_status.txt", machines, 4);
    tables.gift_esa = rows("gift_esa.txt", 1, 2);
    tables.gift_houchi = rows("gift_houchi.txt", 1, 2);
    tables.gift_tap = rows("gift_tap.txt", 1, 2);
    // The order fixes the kind numbers used by the model: 1 gift, 2 production, 3 tap.
    tables.machi_bonus = {townBonus(texts, "machi_bonus_gift.txt"), townBonus(texts, "machi_bonus_houchi.txt"),
                          townBonus(texts, "machi_bonus_tap.txt")};
    tables.charge_kingaku =
        TextTable::_textSetVecNumber("charge_hitsuyou.txt", textOf(texts, "charge_hitsuyou.txt"), restorationLevels);
    tables.textNameSetsumei = {
        TextTable::_textSetString("setsubi_name.txt", textOf(texts, "setsubi_name.txt"), machines),
        TextTable::_textSetString("setsubi_setsumei.txt", textOf(texts, "setsubi_setsumei.txt"), machines),
    };
    std::vector<OneBased<OneBased<double>>> categories;
    for (const auto& file : achievementFiles()) categories.push_back(rows(file, 1, 2));
    tables.tassei = OneBased<OneBased<OneBased<double>>>::from(std::move(categories));
    return tables;
}

} // namespace vellmoor
