/*
 * Runs the power room: it turns taps into power, sells machine levels and unlocks, and plays
 * gifts, popups and the tutorial. The constructor restores the saved state and builds the rows,
 * `_start` connects input and the loop, `play_loop` advances one frame, and `_remove` saves the
 * waiting gift and takes the room down. Input handlers mostly just note what happened, in
 * `tap_point`, `lvupNo` and `lvupFlg`, and the loop acts on it later in a fixed order. New ranks
 * travel through `rankup_no_check`, an array that the curtain and the diorama read by pointer.
 * `pop_flg` names the open popup, while `prof_flg` follows an unlock from its purchase to its
 * profile card.
 */
#include "powerroom/GameScene.h"
#include "powerroom/Setsubi.h"

#include "ads/AdManager.h"
#include "model/bars/Footer.h"
#include "model/bars/Header.h"
#include "model/popups/ReviewPop.h"
#include "powerroom/ChangeTab.h"
#include "powerroom/GearBoard.h"
#include "powerroom/ProfPop.h"
#include "powerroom/RankUp.h"
#include "powerroom/Setsubi.h"
#include "powerroom/SkillBoard.h"
#include "powerroom/SkillItem.h"
#include "powerroom/Skill_pop.h"
#include "powerroom/StatusScroller.h"
#include "runtime/Platform.h"
#include "runtime/display/TextField.h"
#include "system/Main.h"
#include "system/display/ClickFilter.h"
#include "system/input/MyClickManager.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"
#include "system/util/MyUtil.h"
#include "system/util/Numbers.h"

#include <climits>
#include <cmath>

namespace vellmoor {
namespace {

// The frame from which `creditTaps` starts the tap effect; the two waits below are in
// milliseconds, as they are compared with differences of `uptime`.
constexpr int tapEffectFrame = 3;
constexpr int tutorialFirstWait = 9000;
constexpr int tutorialTapWait = 4000;
constexpr double dimmed = -0.3;

// Gifts are numbered from 1, and a number other than 1 or 2 falls through to the tap gift's level.
IntKey skillLevelKey(int skill) {
    return skill == 1 ? IntKey::skill_lv_esa : skill == 2 ? IntKey::skill_lv_energy : IntKey::skill_lv_tap;
}

} // namespace

GameScene::GameScene()
    : MainSceneBase(Scene::GameScene, "GameScene", MainScene::powerRoom, PopupNumbers{idleEarnings, settings}),
      scroller(child<StatusScroller>("scroller")), rank_up(child<RankUp>("rank_up")),
      skill_bar(child<SkillBoard>("skill_bar")), skillItem(child<SkillItem>("skillItem")), item(child<Item>("item")),
      toTabSwitch(child<ChangeTab>("toTab")), prof_pop(child<ProfPop>("prof_pop")),
      review_pop(child<ReviewPop>("review_pop")), skill_lv_pop(child<Skill_pop>("skill_lv_pop")),
      tap_field(clip("tap_field")), _tap_effect(clip("_tap_effect")), skill_effect(clip("skill_effect")),
      _tap_status(clip("_tap_status")), _tap_num(text("_tap_status._in._big._tap_num")),
      _tutorial_1(scroller._container.clip("_tutorial_1")), _tutorial_2(clip("_tutorial_2")),
      _tutorial_3(clip("_tutorial_3")), _under(child<UnderGear>("shita_gamen._under")),
      _setsubi(child<Setsubi>("_setsubi")), kaihouFlg(main.so->keys().vector(IntVectorKey::kaihouFlg)),
      skill_stock(main.so->keys().vector(IntVectorKey::skill_stock)) {
    Pro& pro = *main.pro;
    pro._login_checker();

    // Tall and wide screens: the tap field reaches the edges, the top trim hugs the top edge.
    const int dh = main.displayHeight - Main::stageHeight;
    const int dw = main.displayWidth - Main::stageWidth;
    const Rect field = tap_field.bounds();
    // Half of the extra height goes to the field: 400 high with a `dh` of 200, it is scaled by 500
    // / 400 = 1.25. A field without height is left alone, since the division needs one.
    if (field.height > 0) tap_field.setScaleY(tap_field.scaleY() * (field.height + dh / 2.0) / field.height);
    if (field.width > 0) tap_field.setScaleX(tap_field.scaleX() * (field.width + dw / 2.0) / field.width);
    // The room's floor stays where it is and the header keeps to the top edge: the field grows upwards, into the part
    // of the room that a tall screen shows above the stage.
    tap_field.setY(tap_field.y() + field.bottom() - tap_field.bounds().bottom());
    tap_field.setChildrenTakeInput(false);
    clip("katen").setY(clip("katen").y() - dh / 2.0);
    // The tap pointer stands between the top trim and the tutorial box, which both keep to the top edge.
    _tutorial_2.setY(_tutorial_2.y() - dh / 2.0);
    // The lower screen comes down with the machine list's mask, which grows into the extra height.
    for (const char* lower : {"shita_gamen", "_tap_status", "toTab", "skill_bar"}) {
        Node& part = child<Node>(lower);
        // These parts move down by a quarter of the extra height, so a `dh` of 200 lowers them by
        // 50.
        part.setY(part.y() + dh / 4.0);
    }

    scroller.scroll_init();
    skillItem.measure();
    rank_up._start_set();
    for (const char* decor : {"_tap_status", "katen", "shita_gamen", "ueHaikei", "_tap_effect"}) {
        clip(decor).setInputEnabled(false);
    }
    setUpRows();
    // `clickMeido_set` compares prices with this copy and not with the model's live amount, so it
    // has to be filled before `_start` makes the first comparison.
    myMoney = pro.shoji_point();
    _tap_status.text("_in._big._tap_str").setText("/" + pro.textUIstr[2]);
    // Sets `myTapPoint`, which `_skill_update(3)` multiplies for the boosted number further down,
    // so this has to come first.
    _tap_update();
    // The curtain gets the address of the array and not a copy, as the diorama does in
    // `setUpRows`; a rank written by `buy_open_lv` or `_toOk` is then visible to both.
    rank_up.get_rank_vec = &rankup_no_check;

    if (skill_stock.empty()) {
        skill_stock_charge();
        main.so->flush();
    }
    // The gift effect rests where a played effect ends: stopped and hidden on its last frame. Hiding it alone would
    // leave it playing from its first frame, whose action shows it again before the room is first drawn.
    skill_effect.stopAt(skill_effect.frameCount());
    skill_effect.hide();
    gameStat = 1;

    const auto close = [this] { _close_pop(); };
    prof_pop._initialize(close);
    skill_lv_pop._initialize(close);
    // The second callback moves `review_flg` on to 2. The constructor and `_close_pop` both open
    // the review card only at 1, so it isn't offered again after that.
    review_pop._initialize(close, [this] {
        main.so->keys().set(IntKey::review_flg, 2);
        _review_yoyaku_flg = false;
        main.so->flush();
    });

    for (int skill = 1; skill <= 3; ++skill) _skill_update(skill);
    houchi_get_money();
    showRestoredTouchGift();

    for (Clip* pointer : {&_tutorial_1, &_tutorial_2, &_tutorial_3}) {
        pointer->setInputEnabled(false);
        pointer->stopAll();
        pointer->hide();
    }
    const int tutorial = main.so->keys().get(IntKey::tutorial_flg);
    // Saved values 0 and 1 mean a tutorial still to be played or resumed. With any other value the
    // pointers leave the display tree for good, which is why `_remove` asks for a parent before it
    // detaches them.
    if (tutorial == 0 || tutorial == 1) {
        setUpTutorial();
    } else {
        for (Clip* pointer : {&_tutorial_1, &_tutorial_2, &_tutorial_3}) pointer->removeFromParent();
        if (main.so->keys().get(IntKey::review_flg) == 1) {
            // Only one popup can own `pop_flg`. If one is already open, the review is booked and
            // `_close_pop` shows it afterwards.
            if (pop_flg > 0) {
                _review_yoyaku_flg = true;
            } else {
                _review_set();
            }
        }
    }
    // A one-shot request from the model to play the curtain, cleared at once so that the next
    // visit to the room doesn't repeat it.
    if (pro.once_pushu_flg) {
        rank_up._set();
        pro.once_pushu_flg = false;
    }
    _start_gift();
    main.so->flush();
}

GameScene::~GameScene() = default;

Milliseconds GameScene::uptime() const {
    return main.platform.clock.uptime();
}

void GameScene::_active() {
    MainSceneBase::_active();
    showRestoredTouchGift();
}

void GameScene::showRestoredTouchGift() {
    // A touch gift carried over from another scene or from before a pause shows its boosted per-tap number at once.
    if (skill_tap_sec > 0) showTapNumber(_gift_tap_num);
}

// Fills `gear_board` from index 1 to `gb_max`, matching the machine numbers; everything that
// indexes it, such as `registerRow` and `play_loop`, relies on this having run. A locked machine
// stands in the diorama with rank 0, an unlocked one with its row's rank.
void GameScene::setUpRows() {
    const double bonus = main.pro->_hasseiryou_bonus_check();
    for (int n = 1; n <= gb_max; ++n) {
        GearBoard& row = scroller._container.child<GearBoard>("_bar" + std::to_string(n));
        gear_board[static_cast<std::size_t>(n)] = &row;
        if (kaihouFlg[static_cast<std::size_t>(n)] == 0) {
            row._set_mi_kaihou(n, bonus);
            _setsubi._set(n, 0);
        } else {
            row._set_kaihou(n, bonus);
            _setsubi._set(n, row.now_rank);
        }
    }
    _setsubi._kumiawase_check();
    _setsubi.get_rank_vec = &rankup_no_check;
}

// Starts the tutorial at step 1 for a saved 0 and at step 4 for a saved 1, when the first
// machine's part is over. Both steps wait on `_tuto_time`, so it is stamped in either branch.
void GameScene::setUpTutorial() {
    const int saved = main.so->keys().get(IntKey::tutorial_flg);
    if (saved == 0) {
        _tutorial_flg = 1;
        // `robotStep` sends a gift only when its count exceeds this maximum, so the largest int
        // holds gifts back during the first steps.
        skillShutsugenMax = INT_MAX;
        header._tutorial_mes_change(1);
        _tuto_time = uptime();
        // The player starts with nothing, and step 1 hands out `Pro::startingPower` when its wait
        // is over. Until step 5 opens the tap field, that is the power meant for the first unlock.
        main.pro->shoji_point(0);
        tap_field.setTakesInput(false);
    } else {
        _tutorial_flg = 4;
        header._tutorial_mes_change(3);
        _tutorial_1.stopAll();
        _tutorial_1.hide();
        _tuto_time = uptime();
    }
    Clip& town = footer.btn_all.clip("toRobot");
    const Point at = town.toStage();
    // The button and the pointer have different parents, so the position goes through stage
    // coordinates to land the pointer on the button.
    _tutorial_3.setPosition(_tutorial_3.parent()->fromStage(at));
}

// Brings back the gift that `_remove` stored when the room was last left. The key is reset to 0
// right away and the constructor's final flush saves that, so the same gift isn't handed out
// twice.
void GameScene::_start_gift() {
    auto& keys = main.so->keys();
    const int saved = keys.get(IntKey::gift_robo_flg);
    if (saved <= 0) return;
    item._set(saved, skillItem.x(), skillItem.y());
    skillItem._shutsugen(saved);
    keys.set(IntKey::gift_robo_flg, 0);
}

void GameScene::_start() {
    MyClickManager& taps = *main.myClickManager;
    main.soundMaster->playBGM("bristane");
    attachLoop();
    taps.addEventListener(tap_field, [this](const PointerEvent& event) { _tap(event); });
    taps.addEventListenerDown(toTabSwitch.toChange, [this](const PointerEvent&) { toTab(true); });
    for (int n = 1; n <= gb_max; ++n) registerRow(n);
    // The first callback opens the level-up card with the old and new values; the second
    // recomputes the gift's strength from its saved level.
    skill_bar._start_set([this](int skill, double before, double after) { _skill_lvup_set(skill, before, after); },
                         [this](int skill) { _skill_update(skill); });
    startBars(Footer::powerRoomTab);
    clickMeido_set();
    if (_tutorial_flg > 0) {
        header._tuto_button_off();
        footer._tuto_button_off();
        // During the tutorial the tab is dimmed and its clicks are switched off; `toTab` also
        // refuses on its own while `_tutorial_flg` is above 0.
        taps.setDefaultMeido(toTabSwitch.toChange, dimmed);
        taps.setClickFlg(toTabSwitch.toChange, false);
    }
}

void GameScene::registerRow(int no) {
    // Locked machines get no icon listener here; `_toOk` adds it at the unlock, so each icon is
    // registered once.
    if (kaihouFlg[static_cast<std::size_t>(no)] != 0) registerIcon(no);
    MyClickManager& taps = *main.myClickManager;
    Clip& price = gear_board[static_cast<std::size_t>(no)]->lvup;
    taps.addEventListenerDownUp(
        price,
        [this, no](const PointerEvent& event) {
            mousePosY = static_cast<int>(event.stagePosition.y);
            downTime = uptime();
            // Once a purchase is accepted and waits for the loop, pressing another row must not
            // change which machine it is for.
            if (!lvupFlg) lvupNo = no;
        },
        [this, no](const PointerEvent& event) {
            // A release counts as a purchase only if it comes soon enough, with little vertical
            // movement, and no other purchase is waiting. A drag that scrolls the list therefore
            // buys nothing. The buying itself happens in `play_loop`, at most once a frame.
            if (uptime() - downTime > listTapTime || lvupFlg) return;
            if (std::abs(static_cast<int>(event.stagePosition.y) - mousePosY) > mouseMoveMax) return;
            lvupNo = no;
            lvupFlg = true;
        });
    taps.setKey(price, no);
}

void GameScene::registerIcon(int no) {
    MyClickManager& taps = *main.myClickManager;
    Clip& icon = gear_board[static_cast<std::size_t>(no)]->icon_set;
    taps.addEventListenerDownUp(
        icon,
        [this](const PointerEvent& event) {
            zukanMousePosY = static_cast<int>(event.stagePosition.y);
            zukandownTime = uptime();
        },
        [this, no](const PointerEvent& event) {
            if (uptime() - zukandownTime > listTapTime) return;
            if (std::abs(static_cast<int>(event.stagePosition.y) - zukanMousePosY) > mouseMoveMax) return;
            openProfile(no);
        });
    taps.setKey(icon, no);
}

// The tutorial advances even when a video or a popup takes the frame; everything below those two
// checks stands still meanwhile. `_skill_timer` runs before `creditTaps` because it sets the
// `tap_power` used there, and the diorama's spin-up has to look at `tap_point` before `creditTaps`
// zeroes it.
void GameScene::play_loop() {
    if (_tutorial_flg >= 1) tutorialStep();
    if (videoStep()) return;
    if (popupStep()) return;
    curtainStep();
    skillItem._play_loop();
    footer._play_loop();
    robotStep();
    scroller.play_loop();
    _under._play_loop();
    _skill_timer();
    if (lvupFlg) {
        buy_open_lv();
        lvupFlg = false;
    }
    _setsubi._play_loop();
    // One spin-up a frame, however many taps it counted; the cheese gift spins the room up in every frame.
    if (tap_point > 0 || skill_energy_sec > 0) _setsubi._tap();
    for (int n = 1; n <= gb_max; ++n) gear_board[static_cast<std::size_t>(n)]->_play_loop();
    creditTaps();
    endingStep();
}

// Returns true for the popups that this room steps itself and false for any other number. Closing
// the profile card in tutorial step 3 leads to step 4 and restarts its wait.
bool GameScene::stepOwnPopup(int number) {
    switch (number) {
    case profileCard:
        if (prof_pop._play_loop()) {
            pop_flg = noPopup;
            if (_tutorial_flg == 3) {
                _tutorial_flg = 4;
                _tuto_time = uptime();
            }
        }
        return true;
    case giftLevelUp: skill_lv_pop._play_loop(); return true;
    case review: review_pop._play_loop(); return true;
    default: return false;
    }
}

// Takes an unlock through its stages: `_toOk` sets `prof_flg` to 1, the covered curtain makes it
// 2, and the finished curtain opens the profile card and sets it back to 0. A curtain for a mere
// rank-up finds 0 and opens no card.
void GameScene::curtainStep() {
    switch (rank_up._play_loop()) {
    case RankUp::Report::covered:
        showPendingRanks();
        // Set after the diorama has taken over the new ranks, so the curtain is told to go on only
        // when the changed pictures are in place.
        rank_up.update_okFlg = true;
        if (prof_flg == 1) prof_flg = 2;
        break;
    case RankUp::Report::finished:
        if (prof_flg == 2) {
            prof_pop._set2();
            main.soundMaster->playSE("popon");
            _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(MainScene::powerRoom));
            prof_flg = 0;
            pop_flg = profileCard;
            prof_pop.raise();
        }
        break;
    case RankUp::Report::nothing: break;
    }
}

void GameScene::showPendingRanks() {
    // Behind the closed curtain the diorama takes the pending ranks into its pictures and clears them.
    _setsubi._rank_up_set(false);
}

void GameScene::_close_pop() {
    _clickFillter._close();
    // Cleared before the booked review is opened, because `_review_set` writes its own number here
    // and a later reset would wipe it out.
    pop_flg = noPopup;
    if (_review_yoyaku_flg) {
        _review_yoyaku_flg = false;
        if (main.so->keys().get(IntKey::review_flg) == 1) _review_set();
    }
    main.soundMaster->playSE("popoff");
}

void GameScene::_review_set() {
    _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(MainScene::powerRoom));
    review_pop._set();
    review_pop.raise();
    main.soundMaster->playSE("popon");
    pop_flg = review;
}

void GameScene::_skill_lvup_set(int skill, double before, double after) {
    _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(MainScene::powerRoom));
    skill_lv_pop._set(skill, toInt32(before), toInt32(after));
    skill_lv_pop.raise();
    main.soundMaster->playSE("popon");
    pop_flg = giftLevelUp;
}

void GameScene::openProfile(int no) {
    // An icon tap is refused while a popup is open or an unlock is on its way to its card, since
    // both use the same `prof_pop`.
    if (pop_flg > 0 || prof_flg != 0) return;
    prof_pop._set1(no);
    _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(MainScene::powerRoom));
    pop_flg = profileCard;
    prof_pop._set2();
    main.soundMaster->playSE("popon");
    prof_pop.raise();
}

// With true it flips between the list (`gameStat` 1) and the gift board (2); with false it only
// goes back from the board to the list and does nothing on the list.
void GameScene::toTab(bool pressed) {
    if (_tutorial_flg > 0) return;
    if (pressed) {
        if (gameStat == 1) {
            toTabSwitch._change_1();
            gameStat = 2;
        } else {
            toTabSwitch._change_2();
            gameStat = 1;
        }
    } else {
        if (gameStat != 2) return;
        toTabSwitch._change_2();
        gameStat = 1;
    }
    skill_bar._set(gameStat);
    scroller._set(gameStat);
    main.soundMaster->playSE("tab");
}

// Taps.

void GameScene::_tap(const PointerEvent& event) {
    // Taps are only counted here and paid once a frame by `creditTaps`. The first tap since the
    // last payment fixes where the effect appears.
    if (++tap_point == 1) {
        tapX = event.stagePosition.x;
        tapY = event.stagePosition.y;
    }
    if (skillItem.moveFlg == SkillItem::absent) {
        // Tapping shortens the wait for the next gift: each tap adds `framesPerTap` to the counter
        // that `robotStep` raises by one a frame. It counts only when the previous gift is
        // completely over.
        if (skillItem.fall_ok_flg == SkillItem::idle) skillShutsugenCnt += framesPerTap;
        return;
    }
    if (skillItem.moveFlg == SkillItem::flyingIn) {
        const int dx = static_cast<int>(event.stagePosition.x - skillItem.x());
        const int dy = static_cast<int>(event.stagePosition.y - skillItem.y());
        // The catch area is a square around the gift's carrier, and both distances must be below
        // `catchReach`. The tap that catches it still earns power, as it was counted above.
        if (std::abs(dx) < catchReach && std::abs(dy) < catchReach) {
            skillItem._tap();
            item._open_set();
        }
    }
}

void GameScene::creditTaps() {
    if (tap_point <= 0) return;
    const Point at = _tap_effect.parent()->fromStage({tapX, tapY});
    _tap_effect.setPosition(at);
    _tap_effect.playFrom(tapEffectFrame);
    _tap_effect.show();
    _tap_status.clip("_in").playFrom(1);
    // Three taps at 10 each under a gift strength of 5 pay 3 * 10 * 5 = 150; without a touch gift
    // `tap_power` is 1 and they pay 30.
    const double amount = tap_point * myTapPoint * tap_power;
    main.pro->_tassei_update_tap(tap_point, amount);
    main.pro->shoji_point(main.pro->shoji_point() + amount);
    // Zeroed last, since the achievements and the payment both use the count; the next tap then
    // sets a new effect position.
    tap_point = 0;
}

// Recomputes the plain power per tap and shows it. The boosted text isn't touched here;
// `_skill_update(3)` builds that from `myTapPoint`.
void GameScene::_tap_update() {
    myTapPoint = main.pro->tap_point_keisan();
    _normal_tap_num = KUtil::getMoneyStringMarume(myTapPoint);
    showTapNumber(_normal_tap_num);
}

void GameScene::showTapNumber(const std::string& text) {
    _tap_num.setMarkup(text);
}

// Purchases.

void GameScene::buy_open_lv() {
    // Handles the one purchase noted by the price listener. A locked machine goes to `_toOk`; an
    // unlocked one must be below `max_lv` and its price covered, and having exactly the price is
    // enough.
    GearBoard& row = *gear_board[static_cast<std::size_t>(lvupNo)];
    if (row.kaihouFlg == 0) {
        _toOk(lvupNo);
        return;
    }
    if (row.now_lv >= Main::max_lv) return;
    Pro& pro = *main.pro;
    if (pro.shoji_point() < row.nowExp) return;
    pro.shoji_point(pro.shoji_point() - row.nowExp);
    pro._tassei_update_lvup();
    // A true result means the level brought a new rank, which is left in `rankup_no_check` for the
    // diorama. The curtain closes only for ranks up to 3; higher ones just get the sound.
    if (row.lvUpJewel()) {
        rankup_no_check[static_cast<std::size_t>(lvupNo)] = row.now_rank;
        main.soundMaster->playSE("rankup");
        if (row.now_rank <= 3) rank_up._set();
    } else {
        main.soundMaster->playSE("lvup");
    }
    pro._g_point_update_shitei(lvupNo);
}

void GameScene::_toOk(int no) {
    Pro& pro = *main.pro;
    const double price = pro.setsubi_kaihou(no);
    if (pro.shoji_point() < price) return;
    main.soundMaster->playSE("open");
    prof_pop._set1(no);
    _clickFillter._set(*this, ClickFilter::blocker, static_cast<int>(MainScene::powerRoom));
    // Marks that a profile card is due, so that `curtainStep` opens it when the curtain started
    // below has finished. The click filter set just before covers the room in the meantime.
    prof_flg = 1;
    prof_pop.raise();

    pro.shoji_point(pro.shoji_point() - price);
    GearBoard& row = *gear_board[static_cast<std::size_t>(no)];
    row.kaihou();
    pro._tassei_update_lvup();
    // When the model reports true for this unlock, the tutorial goes to step 3 and the pointer at
    // the machine list disappears.
    if (pro.recordUnlock(no)) {
        _tutorial_flg = 3;
        header._tutorial_mes_change(3);
        _tutorial_1.stopAll();
        _tutorial_1.hide();
    }
    registerIcon(no);
    pro._g_point_update_shitei(no);
    rankup_no_check[static_cast<std::size_t>(no)] = row.now_rank;
    rank_up._set();
    // One save holds the whole unlock: its price, its level and its flags. A copy with only some of them would
    // charge the price again, or leave the machine locked with its level.
    main.so->flush();
}

// Updates the buttons only where affordability changed. `clickFlgChecker` is 1 while a row is
// shown as too dear and 0 while it is shown as affordable: at a price of 100, a `myMoney` of 100
// switches it to 0 and 99 switches it back to 1. A row with `max_lv_flg` set isn't switched to
// affordable.
void GameScene::clickMeido_set() {
    for (int n = 1; n <= gb_max; ++n) {
        GearBoard& row = *gear_board[static_cast<std::size_t>(n)];
        const bool unlocked = kaihouFlg[static_cast<std::size_t>(n)] != 0;
        if (row.clickFlgChecker == 1) {
            if (row.nowExp <= myMoney && row.max_lv_flg == 0) {
                row.showAffordable(true, unlocked);
                row.clickFlgChecker = 0;
            }
        } else if (row.nowExp > myMoney) {
            row.showAffordable(false, unlocked);
            row.clickFlgChecker = 1;
        }
    }
    bool becameAffordable = false;
    bool stillAffordable = false;
    for (int skill = 1; skill <= 3; ++skill) {
        const int check = skill_bar._keruka_check(skill, myMoney);
        if (check == SkillBoard::becameAffordable) {
            skill_bar._mouseChange(skill, true);
            becameAffordable = true;
        } else if (check == SkillBoard::becameDear) {
            skill_bar._mouseChange(skill, false);
        } else if (check == SkillBoard::stillAffordable) {
            stillAffordable = true;
        }
    }
    // The badge appears when a gift level has just come within reach and goes when none is. While
    // some level is still affordable from before, it stays as it is, so a badge already hidden
    // isn't lit again for that level.
    if (!stillAffordable) toTabSwitch.showBadge(becameAffordable);
}

// Gifts.

void GameScene::skill_stock_charge() {
    // Every place starts as cheese, then power and touch gifts overwrite the front. With 10
    // places, 5 power and 3 touch, indices 0 to 4 are power, 5 to 7 touch and 8 to 9 cheese. The
    // two counts together must not exceed `skill_stock_max`, or the writes would leave the vector.
    skill_stock.assign(skill_stock_max, cheeseItem);
    for (int i = 0; i < esaSkill_shutugen; ++i) skill_stock[static_cast<std::size_t>(i)] = powerItem;
    for (int i = esaSkill_shutugen; i < esaSkill_shutugen + tapSkill_shutugen; ++i) {
        skill_stock[static_cast<std::size_t>(i)] = touchItem;
    }
    for (std::size_t i = 0; i < skill_stock.size(); ++i) {
        const auto r = static_cast<std::size_t>(MyUtil::xGetRandom(main.platform.device, 0, skill_stock_max - 1));
        std::swap(skill_stock[i], skill_stock[r]);
    }
}

// Gifts are drawn from the end of the shuffled stock, which is refilled only when empty, so each
// full stock deals out its fixed mix. The item is prepared here, before `robotStep` sends the
// carrier in with the same gift.
int GameScene::_get_skill() {
    if (skill_stock.empty()) skill_stock_charge();
    const int drawn = skill_stock.back();
    skill_stock.pop_back();
    item._set(drawn, skillItem.x(), skillItem.y());
    return drawn;
}

void GameScene::robotStep() {
    if (skillItem.moveFlg == SkillItem::absent && skillItem.fall_ok_flg == SkillItem::idle) {
        // The comparison is strict: with a maximum of 600, the 601st count brings the gift. The
        // counter restarts once the gift has been sent.
        if (++skillShutsugenCnt > skillShutsugenMax) {
            skillItem._shutsugen(_get_skill());
            skillShutsugenCnt = 0;
        }
        return;
    }
    switch (item._play_loop(skillItem.x(), skillItem.y())) {
    case Item::fire: _skill_hatsudou(item.myNo); break;
    case Item::gone:
        // Two things have to finish before the next countdown, and this is one of them. The first
        // to finish leaves `halfDone`, the second turns that into `idle`, which is what the
        // countdown above and `_tap` wait for.
        skillItem.fall_ok_flg = skillItem.fall_ok_flg == SkillItem::halfDone ? SkillItem::idle : SkillItem::halfDone;
        break;
    default: break;
    }
}

void GameScene::_skill_hatsudou(int gift) {
    const Milliseconds now = uptime();
    Pro& pro = *main.pro;
    main.soundMaster->playSE("skillOpen");
    if (gift == cheeseItem) {
        // A gift sets its remaining seconds and an absolute end time, so one that fires while its
        // kind is still running restarts the time and doesn't add to it. Thirty seconds, for
        // example, end at `now` + 30000.
        skill_energy_sec = skill_energy_seconds;
        skill_energy_timer = now + skill_energy_seconds * Milliseconds{1000};
        header._skill_energy_text_set(skill_energy_sec);
        pro._tassei_skill_use_update(2);
    } else if (gift == touchItem) {
        skill_tap_sec = skill_tap_seconds;
        skill_tap_timer = now + skill_tap_seconds * Milliseconds{1000};
        showTapNumber(_gift_tap_num);
        header._skill_tap_text_set(skill_tap_sec);
        pro._tassei_skill_use_update(3);
    } else {
        // The power gift pays its whole amount at once; its timer only keeps the log line on show.
        const double amount = pro._kyousei_get(skill_esa_get);
        header._skill_esa_text_set(KUtil::getMoneyString(amount));
        // The power gift's log shows for its ten seconds: it needs its count as well as its end.
        skill_esa_sec = powerLogSeconds;
        skill_esa_timer = now + powerLogSeconds * Milliseconds{1000};
        pro._tassei_skill_use_update(1);
    }
    skill_effect.setPosition(skill_effect.parent()->fromStage(item.toStage()));
    skill_effect.playFrom(1);
    // The inner clip has one frame for each kind of gift, so the gift's number picks the picture.
    skill_effect.clip("_in").stopAt(gift);
}

void GameScene::_skill_timer() {
    // The countdowns are measured at the model's clock: the moment of its last production step (the previous frame
    // step's), or of the time away it credited when the room was built or came back.
    const Milliseconds at = main.pro->instanceGetTimer;
    // Remembered before `giftTimerStep`, so that the last line can tell a touch gift ending in
    // this very frame from one that wasn't running. As `tap_power` is also set before that step,
    // taps credited in the ending frame still get the boost.
    const bool touchRunning = skill_tap_sec > 0;
    tap_power = touchRunning ? skill_tap_get : 1;
    if (skill_esa_sec > 0) {
        // The cast drops the fraction: 9400 ms left shows as 9.
        const auto left = static_cast<int>(static_cast<double>(skill_esa_timer - at) / 1000);
        if (left != skill_esa_sec) skill_esa_sec = left;
    }
    if (giftTimerStep(at, skill_esa_sec, true)) {
        // Prices are compared again only when the step above returns true, not in every frame,
        // with `myMoney` refreshed first so the buttons follow the current amount.
        myMoney = main.pro->shoji_point();
        clickMeido_set();
    }
    if (touchRunning && skill_tap_sec <= 0) showTapNumber(_normal_tap_num);
}

// Turns a gift's saved level into its current strength: 1 is power, 2 cheese and any other number
// touch. It runs for all three at the start and again through the skill board's callback.
void GameScene::_skill_update(int skill) {
    Pro& pro = *main.pro;
    const int level = main.so->keys().get(skillLevelKey(skill));
    if (skill == 1) {
        skill_esa_get = pro._esa_bonus_update(level);
    } else if (skill == 2) {
        skill_energy_get = pro._energy_bonus_update(level);
        header._energy_text_update(skill_energy_get);
    } else {
        skill_tap_get = pro._tap_bonus_update(level);
        _gift_tap_num = KUtil::getMoneyStringMarume(myTapPoint * skill_tap_get);
        // If a touch gift is already running, the number on screen follows the new strength at
        // once.
        if (skill_tap_sec > 0) showTapNumber(_gift_tap_num);
        header._tap_text_update(skill_tap_get);
    }
}

// Tutorial.

void GameScene::tutorialStep() {
    const Milliseconds now = uptime();
    // Steps 1 and 4 end by time, step 2 with the unlock in `_toOk`, and step 3 when the profile
    // card closes. Steps 5 and 6 can alternate, depending on the footer.
    switch (_tutorial_flg) {
    case 1:
        header._tutorial_loop();
        if (now - _tuto_time > tutorialFirstWait) {
            _tutorial_flg = 2;
            header._tutorial_mes_change(2);
            main.pro->shoji_point(Pro::startingPower);
            _tutorial_1.show();
            _tutorial_1.playAll();
        }
        break;
    case 2: header._tutorial_loop(); break;
    case 3: header._tutorial_loop(1); break;
    case 4:
        header._tutorial_loop();
        if (now - _tuto_time > tutorialTapWait) {
            _tutorial_flg = 5;
            header._tutorial_mes_change(4);
            _tutorial_2.show();
            _tutorial_2.playAll();
            // The field was closed in `setUpTutorial` for a fresh start; from here on the player
            // can earn power by tapping.
            tap_field.setTakesInput(true);
        }
        break;
    case 5:
        header._tutorial_loop();
        if (footer._tutorial_mahi_ok()) {
            _tutorial_flg = 6;
            _tutorial_3.show();
            _tutorial_3.playAll();
            header._tutorial_mes_change(5);
            footer._tuto_button_on();
        }
        break;
    case 6:
        header._tutorial_loop();
        // If the footer's condition no longer holds, the tutorial falls back to step 5, hides the
        // pointer and turns the button off again until it does.
        if (!footer._tutorial_mahi_ok()) {
            _tutorial_flg = 5;
            _tutorial_3.hide();
            _tutorial_3.stopAll();
            header._tutorial_mes_change(4);
            footer._tuto_button_off();
        }
        break;
    default: break;
    }
}

// Leaving.

void GameScene::_remove() {
    // The loop is detached first so that no frame runs on a room that is half taken down. The
    // waiting gift is read from `skillItem` and saved before that part is removed, and
    // `_start_gift` brings it back on the next visit.
    detachLoop();
    auto& keys = main.so->keys();
    keys.set(IntKey::gift_robo_flg, skillItem._change_save_item());
    main.so->flush();
    removeShared();
    main.soundMaster->stopBGM();
    KUtil::mcAllStop(*this);
    for (Clip* pointer : {&_tutorial_1, &_tutorial_2, &_tutorial_3}) {
        if (pointer->parent()) pointer->removeFromParent();
    }
    rank_up._remove();
    review_pop._remove();
    skill_bar._remove();
    prof_pop._remove();
    skill_lv_pop._remove();
    scroller._remove();
    _under._remove();
    toTabSwitch._remove();
    skillItem._remove();
    for (int n = 1; n <= gb_max; ++n) gear_board[static_cast<std::size_t>(n)]->_remove();
    _setsubi._remove();
}

// Only stops the loop, the ads and the music; unlike `_remove`, it saves nothing and leaves the
// parts of the room in place.
void GameScene::_taiki() {
    detachLoop();
    main.adManager->_adStopAll();
    main.soundMaster->stopBGM();
}

} // namespace vellmoor
