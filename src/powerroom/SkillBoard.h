#pragma once

#include "runtime/display/Clip.h"
#include "runtime/display/Picture.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vellmoor {

class TextField;

/// One gift row of the gift board: the gift's icon, level, name, a sentence with its current effect, and a buy
/// button with the next level's gain and price. It computes nothing; the board gives it its texts and figures.
class Skill_bar final : public Clip {
public:
    Skill_bar();

    void _set(const std::string& rank_text, const std::string& get_name, const std::string& setsumeiA,
              const std::string& setsumeiB, const ImagePtr& icon, int maxLevel, const std::string& plus,
              const std::string& unit, int get_no);
    void _level_update(int get_lv, double get_bairitsu, double get_hitsuyou, double get_now_bonus);

    int max_lv_flg = 0;
    Clip& _in_lvup = clip("_in_lvup");

private:
    TextField& setsumeiText = text("_in_setsumei._in_text");
    int myNo = 0;
    int max_lv = 0;
    std::string batsuStr;
    std::string baiStr;
    std::string setsumei_zenhan;
    std::string setsumei_kouhan;
    std::vector<ImagePtr> letters;
    Picture* shohi_tani_bitmap = nullptr;
};

/// The gift board: it slides in over the machine list and holds the three gift rows (1 power, 2 cheese, 3 touch).
/// A tap on a row's button buys the next level through the model, saves it, refreshes the row, opens the level-up
/// popup through the room and has the room re-read the gift.
class SkillBoard final : public Clip {
public:
    /// Affordability of a buy button since the last check.
    enum Check { stillDear = 0, becameAffordable = 1, becameDear = 2, stillAffordable = 3 };
    using PopupCallback = std::function<void(int skill, double before, double after)>;
    using UpdateCallback = std::function<void(int skill)>;

    static constexpr int hiddenFrame = 20;
    static constexpr int slideOutFrame = 1;
    static constexpr int slideInFrame = 21;

    SkillBoard();

    /// Registers the buy buttons. `update` is the room's re-read of a gift after a purchase.
    void _start_set(PopupCallback popup, UpdateCallback update = {});
    [[nodiscard]] int _keruka_check(int skill, double power);
    void _mouseChange(int skill, bool affordable);
    /// 1 slides the board out (the list is shown); anything else slides it in.
    void _set(int tabState);
    void _remove();

    [[nodiscard]] Skill_bar& row(int skill) const { return *skill_bar.at(static_cast<std::size_t>(skill)); }
    [[nodiscard]] int level(int skill) const { return skill_lv.at(static_cast<std::size_t>(skill)); }

private:
    void _skill_lv_up(int skill);

    Clip& skill_board = clip("skill_board");
    // By skill number 1..3; slot 0 is a filler.
    std::array<Skill_bar*, 4> skill_bar{};
    std::array<int, 4> skill_lv{};
    std::array<double, 4> skill_kingaku{};
    std::array<int, 4> skill_clickFlg{-1, -1, -1, -1};
    PopupCallback popupCallback;
    UpdateCallback updateCallback;
};

} // namespace vellmoor
