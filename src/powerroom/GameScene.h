#pragma once

#include "model/scene/MainSceneBase.h"
#include "runtime/services/Clock.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vellmoor {

class ChangeTab;
class GearBoard;
class Item;
class ProfPop;
class RankUp;
class Setsubi;
class ReviewPop;
class SkillBoard;
class SkillItem;
class Skill_pop;
class StatusScroller;
class TextField;
class UnderGear;

/// The power room, the main play scene: the player taps the room for power, unlocks and levels machines in the list,
/// buys gift levels on the gift board and catches the gift robot. A first start leads through the tutorial. One frame
/// step drives every part in a fixed order; an open popup is stepped alone.
class GameScene final : public MainSceneBase {
public:
    /// Popup numbers of the room.
    enum PopupNo { profileCard = 1, giftLevelUp = 3, settings = 4, idleEarnings = 5, review = 7 };
    /// Gift item numbers, as the box, the bag and the robot count them.
    enum ItemNo { cheeseItem = 1, touchItem = 2, powerItem = 3 };

    static constexpr int robotThreshold = 600;
    static constexpr int framesPerTap = 20;
    static constexpr int mouseMoveMax = 10;
    static constexpr Milliseconds listTapTime = 200;
    static constexpr int skill_stock_max = 10;
    static constexpr int esaSkill_shutugen = 3;
    static constexpr int tapSkill_shutugen = 4;
    static constexpr int skill_energy_seconds = 10;
    static constexpr int skill_tap_seconds = 30;
    static constexpr int powerLogSeconds = 10;
    static constexpr int catchReach = 60;

    GameScene();
    ~GameScene() override;

    void _start() override;
    void play_loop() override;
    void _remove() override;
    /// Held under another scene: no steps, adverts or music until shown again. Nothing in the game holds it.
    void _taiki() override;
    void _fukki() override { attachLoop(); }
    void _active() override;
    void _toTab() override { toTab(false); }
    void _close_pop() override;

    /// A gift's level changed on the gift board: its value is read again.
    void _skill_update(int skill);

    [[nodiscard]] int tutorialState() const { return _tutorial_flg; }
    [[nodiscard]] int robotCount() const { return skillShutsugenCnt; }
    [[nodiscard]] const std::vector<int>& pendingRanks() const { return rankup_no_check; }
    /// Whole seconds for which the power gift's log still shows.
    [[nodiscard]] int powerGiftLogSeconds() const { return skill_esa_sec; }
    [[nodiscard]] int shownTab() const { return gameStat; }

private:
    bool stepOwnPopup(int number) override;
    [[nodiscard]] bool mayOfferIdle() const override { return prof_flg == 0; }

    // Set-up.
    void setUpRows();
    void setUpTutorial();
    void _start_gift();
    void registerRow(int no);
    void registerIcon(int no);

    // Taps, purchases and gifts.
    void _tap(const PointerEvent& event);
    void creditTaps();
    void _tap_update();
    void showTapNumber(const std::string& text);
    void showRestoredTouchGift();
    void buy_open_lv();
    void _toOk(int no);
    void clickMeido_set();
    void skill_stock_charge();
    int _get_skill();
    void robotStep();
    void _skill_hatsudou(int item);
    void _skill_timer();
    void curtainStep();
    void showPendingRanks();
    void toTab(bool pressed);
    void openProfile(int no);
    void _review_set();
    void _skill_lvup_set(int skill, double before, double after);

    // Tutorial.
    void tutorialStep();
    [[nodiscard]] Milliseconds uptime() const;

    StatusScroller& scroller;
    RankUp& rank_up;
    SkillBoard& skill_bar;
    SkillItem& skillItem;
    Item& item;
    ChangeTab& toTabSwitch;
    ProfPop& prof_pop;
    ReviewPop& review_pop;
    Skill_pop& skill_lv_pop;
    Clip& tap_field;
    Clip& _tap_effect;
    Clip& skill_effect;
    Clip& _tap_status;
    TextField& _tap_num;
    Clip& _tutorial_1;
    Clip& _tutorial_2;
    Clip& _tutorial_3;
    UnderGear& _under;
    Setsubi& _setsubi;

    static constexpr int gb_max = 15;
    std::array<GearBoard*, gb_max + 1> gear_board{};
    std::vector<std::int32_t>& kaihouFlg;
    std::vector<int> rankup_no_check = std::vector<int>(gb_max + 1, 0);
    std::vector<std::int32_t>& skill_stock;
    double myMoney = 0;
    int gameStat = 1;
    int prof_flg = 0;
    bool _review_yoyaku_flg = false;

    int tap_point = 0;
    double tapX = 0;
    double tapY = 0;
    double myTapPoint = 1;
    double tap_power = 1;
    std::string _normal_tap_num;
    std::string _gift_tap_num;
    Milliseconds downTime = 0;
    int mousePosY = 0;
    Milliseconds zukandownTime = 0;
    int zukanMousePosY = 0;
    int lvupNo = 0;
    bool lvupFlg = false;
    int skillShutsugenCnt = 0;
    int skillShutsugenMax = robotThreshold;
    double skill_esa_get = 0;
    double skill_energy_get = 1;
    double skill_tap_get = 1;
    Milliseconds skill_esa_timer = 0;
    int skill_esa_sec = 0;

    int _tutorial_flg = 0;
    Milliseconds _tuto_time = 0;
};

} // namespace vellmoor
