/*
 * Shows three gift rows and carries out the purchase of a gift level. The board keeps each gift's
 * level and next price by skill number 1 to 3, takes the figures from Pro and hands them to its
 * rows, which only format and display them. Building the board fills the rows, but the buy buttons
 * react only after _start_set. A purchase then runs through _skill_lv_up, which updates level,
 * save key, price and row before it calls the two callbacks. _remove unhooks the buttons and drops
 * the callbacks.
 */
#include "powerroom/SkillBoard.h"

#include "model/economy/Pro.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/display/BitmapDataMaster.h"
#include "system/input/MyClickManager.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"

#include <cmath>

namespace vellmoor {
namespace {

const SymbolClass<Skill_bar> rowBinding("Skill_bar");
const SymbolClass<SkillBoard> boardBinding("SkillBoard");

constexpr const char* valueColour = "#ea5514";

// Any number other than 1 or 2 gets the key of gift 3.
IntKey levelKey(int skill) {
    switch (skill) {
    case 1: return IntKey::skill_lv_esa;
    case 2: return IntKey::skill_lv_energy;
    default: return IntKey::skill_lv_tap;
    }
}

// The result is markup, so it belongs in setMarkup; setText is for plain strings.
std::string coloured(const std::string& text) {
    return std::string("<font color='") + valueColour + "'>" + text + "</font>";
}

} // namespace

Skill_bar::Skill_bar() : Clip("Skill_bar") {
    setTakesInput(false);
    for (const char* part : {"_in_rank_icon", "_in_setsumei", "_in_name"}) clip(part).setInputEnabled(false);
    _in_lvup.setTakesInput(true);
    _in_lvup.setChildrenTakeInput(false);
    // Without a Main the letters stay empty and the unit picture starts with no image.
    if (Main* main = Main::getInstance()) letters = main->bitmapDataMaster->alphabetBitmapdata_cash();
    shohi_tani_bitmap = &_in_lvup.add<Picture>(letters.size() > 1 ? letters[1] : nullptr);
    shohi_tani_bitmap->setTakesInput(false);
    if (letters.size() > 1) {
        const Node& marker = _in_lvup.child<Node>("tani_shouhi");
        const Rect a = letters[1]->bounds();
        // Centres the image on the marker and allows for bounds that don't start at 0. With the
        // marker at x 100, a width of 25 and a left bound of -3, the picture goes to 100 - 12 + 3
        // = 91, so its visible edge is at 88. The place is worked out for letters[1] and kept when
        // _level_update swaps the image.
        shohi_tani_bitmap->setPosition(
            {marker.x() - std::trunc(a.width / 2) - a.x, marker.y() - std::trunc(a.height / 2) - a.y});
    }
}

// Has to run before _level_update, which needs the number, the texts and the top level stored
// here; with max_lv still 0, level 0 would already count as the top. Call it once per row, since
// each call adds another icon picture.
void Skill_bar::_set(const std::string& rank_text, const std::string& get_name, const std::string& setsumeiA,
                     const std::string& setsumeiB, const ImagePtr& icon, int maxLevel, const std::string& plus,
                     const std::string& unit, int get_no) {
    myNo = get_no;
    text("_in_rank_icon._rank_text").setText(rank_text);
    text("_in_name._in_text").setMarkup(get_name);
    setsumei_zenhan = setsumeiA;
    setsumei_kouhan = setsumeiB;
    auto& picture = clip("_in_rank_icon._icon").add<Picture>(icon);
    picture.setTakesInput(false);
    picture.centreOn();
    max_lv = maxLevel;
    batsuStr = plus;
    baiStr = unit;
}

void Skill_bar::_level_update(int get_lv, double get_bairitsu, double get_hitsuyou, double get_now_bonus) {
    const std::string value = KUtil::getMoneyStringJP(get_now_bonus);
    // Row 1 colours the value with the first half of the sentence, the other rows colour it with
    // the second half.
    if (myNo == 1) {
        setsumeiText.setMarkup(coloured(value + setsumei_zenhan) + setsumei_kouhan);
    } else {
        setsumeiText.setMarkup(setsumei_zenhan + coloured(value + setsumei_kouhan));
    }
    text("_in_rank_icon._rank_num").setText(std::to_string(get_lv));
    TextField& gain = _in_lvup.text("_joushou_text");
    TextField& price = _in_lvup.text("_hitsuyou_text");
    // At the top level there is nothing left to buy, so gain, price and unit vanish. The flag
    // tells _keruka_check to stop offering the row.
    if (get_lv >= max_lv) {
        gain.setText("");
        price.setText("");
        shohi_tani_bitmap->hide();
        max_lv_flg = 1;
        return;
    }
    gain.setMarkup(batsuStr + KUtil::getMoneyStringJP(get_bairitsu) + baiStr);
    const auto formatted = KUtil::getMoneyString_gazou(get_hitsuyou);
    price.setText(formatted[1]);
    // The third entry is the unit's index as text. An index beyond the loaded letters keeps the
    // previous image.
    const auto unit = static_cast<std::size_t>(std::stoi(formatted[2]));
    if (unit < letters.size()) shohi_tani_bitmap->setImage(letters[unit]);
    shohi_tani_bitmap->show();
}

SkillBoard::SkillBoard() : Clip("SkillBoard") {
    setTakesInput(false);
    skill_board.stopAt(hiddenFrame);
    skill_board.hide();
    // Main must already exist here, since its model and save keys are used without a check.
    Main& main = *Main::getInstance();
    Pro& pro = *main.pro;
    SaveKeys& keys = main.so->keys();
    struct Texts {
        int name, first, second, unit;
    };
    // Indices into the model's text tables, by skill number. Gift 1 takes its sentence from
    // interface texts 23 and 24 and its unit from 9; slot 0 is never read.
    const std::array<Texts, 4> texts{{{0, 0, 0, 0}, {1, 23, 24, 9}, {2, 25, 26, 7}, {3, 27, 28, 7}}};
    for (int k = 1; k <= 3; ++k) {
        skill_bar[static_cast<std::size_t>(k)] = &skill_board.child<Skill_bar>("_in.skill_bar" + std::to_string(k));
        skill_lv[static_cast<std::size_t>(k)] = keys.get(levelKey(k));
        skill_kingaku[static_cast<std::size_t>(k)] = pro._skill_exp(k, skill_lv[static_cast<std::size_t>(k)]);
        const Texts& t = texts[static_cast<std::size_t>(k)];
        skill_bar[static_cast<std::size_t>(k)]->_set(pro.textUIstr[1], pro.textSkillstr[t.name], pro.textUIstr[t.first],
                                                     pro.textUIstr[t.second],
                                                     Stage::current().image("Skill_icon" + std::to_string(k)),
                                                     pro.skill_max_lv[k], pro.textUIstr[18], pro.textUIstr[t.unit], k);
        skill_bar[static_cast<std::size_t>(k)]->_level_update(
            skill_lv[static_cast<std::size_t>(k)],
            pro._skill_bairitsu_checker(k, skill_lv[static_cast<std::size_t>(k)]),
            skill_kingaku[static_cast<std::size_t>(k)],
            pro._skill_now_checker(k, skill_lv[static_cast<std::size_t>(k)]));
    }
}

void SkillBoard::_start_set(PopupCallback popup, UpdateCallback update) {
    popupCallback = std::move(popup);
    updateCallback = std::move(update);
    MyClickManager& clicks = *Main::getInstance()->myClickManager;
    for (int k = 1; k <= 3; ++k) {
        // The handler captures this board, so _remove has to run before the board is destroyed.
        Clip& button = skill_bar[static_cast<std::size_t>(k)]->_in_lvup;
        clicks.addEventListener(button, [this, k](const PointerEvent&) { _skill_lv_up(k); });
        clicks.setKey(button, k);
    }
}

// Reports changes against the last check, so the caller need redraw a button only when its state
// flips. With a price of 100, powers of 120, 120, 80 and 80 give becameAffordable,
// stillAffordable, becameDear and stillDear. The flag starts at -1, which matches neither state,
// so the first check reports a change. A gift at its top level never reads as affordable, however
// much power there is.
int SkillBoard::_keruka_check(int skill, double power) {
    int& flag = skill_clickFlg[static_cast<std::size_t>(skill)];
    if (power >= skill_kingaku[static_cast<std::size_t>(skill)]) {
        if (skill_bar[static_cast<std::size_t>(skill)]->max_lv_flg != 0) return becameDear;
        if (flag != 0) {
            flag = 0;
            return becameAffordable;
        }
        return stillAffordable;
    }
    if (flag != 1) {
        flag = 1;
        return becameDear;
    }
    return stillDear;
}

// The fill covers the button while the gift can't be bought.
void SkillBoard::_mouseChange(int skill, bool affordable) {
    skill_bar[static_cast<std::size_t>(skill)]->_in_lvup.child<Node>("_lv_fill").setVisible(!affordable);
}

void SkillBoard::_set(int tabState) {
    skill_board.playFrom(tabState == 1 ? slideOutFrame : slideInFrame);
}

// The model decides first, and a refusal leaves everything as it was. The old effect has to be
// read before the level goes up: buying from level 4 takes before at 4, then price, gain and after
// at 5. The stored price must change too, because the next _keruka_check compares against it.
void SkillBoard::_skill_lv_up(int k) {
    Main& main = *Main::getInstance();
    Pro& pro = *main.pro;
    if (!pro._skill_kau(k, skill_lv[static_cast<std::size_t>(k)])) return;
    const double before = pro._skill_now_checker(k, skill_lv[static_cast<std::size_t>(k)]);
    ++skill_lv[static_cast<std::size_t>(k)];
    main.so->keys().set(levelKey(k), skill_lv[static_cast<std::size_t>(k)]);
    skill_kingaku[static_cast<std::size_t>(k)] = pro._skill_exp(k, skill_lv[static_cast<std::size_t>(k)]);
    const double after = pro._skill_now_checker(k, skill_lv[static_cast<std::size_t>(k)]);
    skill_bar[static_cast<std::size_t>(k)]->_level_update(
        skill_lv[static_cast<std::size_t>(k)], pro._skill_bairitsu_checker(k, skill_lv[static_cast<std::size_t>(k)]),
        skill_kingaku[static_cast<std::size_t>(k)], after);
    // Both callbacks may be empty, and both see the new level already in place. The save is
    // flushed between them.
    if (popupCallback) popupCallback(k, before, after);
    main.so->flush();
    if (updateCallback) updateCallback(k);
    main.soundMaster->playSE("giftPowUp");
}

void SkillBoard::_remove() {
    // Once Main is gone there is no click manager to unhook from, but the callbacks are still
    // dropped.
    if (Main* main = Main::getInstance()) {
        for (int k = 1; k <= 3; ++k)
            main->myClickManager->removeEventListener(skill_bar[static_cast<std::size_t>(k)]->_in_lvup);
    }
    popupCallback = nullptr;
    updateCallback = nullptr;
}

} // namespace vellmoor
