/*
 * Drives the town screen: one loop step feeds the held button's power into the gauge, plays the
 * restoration when the gauge is full, and turns the scenery's pages. The injection and the
 * restoration meet in the gauge's `charge_kanryou_flg`, which goes from 1 to 2 when the
 * restoration takes it and back to 0 when the bonus has been paid. `chargeStat` carries the
 * restoration through its phases, and `pageChanging` keeps the charger shut while a page moves.
 * The zoom buttons and the charger panel follow the page that the scenery reports.
 */
#include "town/ZentaiScene.h"

#include "model/bars/Footer.h"
#include "model/bars/Header.h"
#include "runtime/Platform.h"
#include "system/Main.h"
#include "system/display/ClickFilter.h"
#include "system/input/MyClickManager.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/KUtil.h"
#include "town/ChargeEnergy.h"
#include "town/MachiKyouka.h"
#include "town/NextTown.h"
#include "town/Zoominout.h"
#include "town/scenery/Fukei.h"

#include <vector>

namespace vellmoor {

ZentaiScene::ZentaiScene()
    : MainSceneBase(Scene::ZentaiScene, "ZentaiScene", MainScene::town), _fukei(child<Fukei>("_fukei")),
      _charge(child<ChargeEnergy>("_charge")), _zoomin(child<Zoominout>("_zoomin")),
      bonus_kyouka(child<MachiKyouka>("bonus_kyouka")), next_machi(child<NextTown>("next_machi")),
      _under(clip("_under")), chargeButton(clip("_charge._in1.charger.toCharge._in")),
      _tuto_light(&clip("_charge._in1.charger.toCharge._tuto_light")) {
    const double edgeShift = (main.displayHeight - Main::stageHeight) / 2.0;
    _under.moveBy(0, edgeShift);
    _fukei.moveBy(0, edgeShift); // the pager lifted itself by as much
    _zoomin.hugBottom(edgeShift);
    _skill_text();
    shinkoudo = main.so->keys().get(IntKey::fukkou_lv);
    bonus_kyouka._initialize([this] { _close_pop(); });
    next_machi._initialize([this] { _close_pop(); }, [this](bool on) { _zoomin._hikari_on_off(on); },
                           [this](bool enabled) { _zoom_checker(enabled); });
    houchi_get_money();

    _charge._start_set();
    // The gift logs, restored above, stack below the charge gauge, whose percentage and amount they would hide
    // where the bar's art stacks them. The gauge has just taken its place at the screen's top edge.
    constexpr double logGap = 6;
    header.placeLogsFrom(_charge.y() + _charge.clip("_in2").bounds().bottom() - header.y() + logGap);
    ChargeInjection::Hooks hooks;
    Pro* pro = main.pro.get();
    hooks.held = [pro] { return pro->shoji_point(); };
    hooks.setHeld = [pro](double value) { pro->shoji_point(value); };
    hooks.chargeAnim = [this](int stat) { _fukei._charge_anim(stat); };
    hooks.chargingLight = [this] { header._charging_light(); };
    SoundMaster* sound = main.soundMaster.get();
    hooks.se_func = [sound](std::string_view name) { sound->playSE(name); };
    // Built after `_charge._start_set()`, because the constructor already reads the gauge's base
    // chunk.
    injection = std::make_unique<ChargeInjection>(_charge, hooks);

    const std::vector<int> pages(Pro::fukkou_vec.begin(), Pro::fukkou_vec.end());
    // The scenery comes before the zoom buttons, which ask it for the current and the newest page.
    _fukei._start_set(shinkoudo, Main::max_stage, pages);
    _zoomin._start_set(_fukei._get_now_stage(), main.pro->textUIstr[20], _fukei._get_max_stage());

    _tuto_light->setTakesInput(false);
    _tuto_light->hide();
    _tuto_light->stop();
    if (main.so->keys().get(IntKey::tutorial_flg) == 1) {
        _tuto_light->show();
        _tuto_light->play();
        _tutorial_flg = 1;
        header._tutorial_mes_change(6);
    } else {
        _tuto_light->removeFromParent();
        // The pointer doubles as the mark that the light is gone; `_fukkou_up_effect` tests it
        // before use.
        _tuto_light = nullptr;
    }
}

Milliseconds ZentaiScene::clockNow() const {
    return main.platform.clock.uptime();
}

void ZentaiScene::_start() {
    attachLoop();
    auto& taps = *main.myClickManager;
    taps.addEventListenerDownUp(
        chargeButton, [this](const PointerEvent&) { _toCharge(); }, [this](const PointerEvent&) { _charge_out(); });
    taps.addEventListenerOut(chargeButton, [this](const PointerEvent&) { _charge_out(); });
    taps.addEventListener(_zoomin._zoom1, [this](const PointerEvent&) { _fukei_zoom_in(); });
    taps.addEventListener(_zoomin._zoom2, [this](const PointerEvent&) { _fukei_zoom_out(); });
    const int checker = _fukei._zoom_checker();
    if (checker == Fukei::firstPage || checker == Fukei::onlyPage) {
        _zoomin._zoom1.hide();
        // A set flag means that the button is hidden; `_zoom_change_once` relies on this reading.
        zoom1_button_flg = true;
    }
    if (checker == Fukei::newestPage || checker == Fukei::onlyPage) {
        _zoomin._zoom2.hide();
        zoom2_button_flg = true;
    }
    startBars(Footer::townTab);
    if (_tutorial_flg > 0) {
        header._tuto_button_off();
        footer._tuto_button_on();
    }
}

// Stage 1 repeats the guide's loop until the first restoration is settled. Stage 2 keeps the
// closing message for `closingMessageMs`, then calls `_tutorial_end` in each step until it answers
// true, and only then gives the bars' buttons back.
void ZentaiScene::tutorialStep() {
    if (_tutorial_flg == 1) {
        header._tutorial_loop();
    } else if (_tutorial_flg == 2) {
        if (clockNow() - _tuto_time <= closingMessageMs) {
            header._tutorial_loop();
        } else if (header._tutorial_end()) {
            _tutorial_flg = 0;
            footer._tuto_end();
            header._tuto_button_on();
        }
    }
}

void ZentaiScene::play_loop() {
    tutorialStep();
    // A video or a popup that takes the step holds back everything below, the injection and
    // `now_timer` included.
    if (videoStep()) return;
    if (popupStep()) return;
    now_timer = clockNow();
    giftTimerStep(now_timer, 0, false);
    footer._play_loop();
    // A finger that the charger has left behind, as its panel slides away, injects no more.
    if (injection->charging() && !chargerReady()) _charge_out();
    if (injection->charging()) {
        injection->step(now_timer);
    } else {
        // Both run in the same step, so a full gauge taken by the first starts its restoration at
        // once in the second. Neither runs while the button is held.
        injectionStep();
        _fukkou_up_effect();
    }
    switch (_fukei._play_loop()) {
    case Fukei::swapped:
        pageChanging = false;
        _zoom_change_once();
        // Lifts the blocker that was put up when the change started.
        _clickFillter._close();
        break;
    case Fukei::changeStarted:
        pageChanging = true;
        if (_fukei._get_next_change_charger_vis()) _charge._page_change_vis(false);
        _clickFillter._set(*this, ClickFilter::blocker, static_cast<int>(MainScene::town));
        break;
    default: break;
    }
    endingStep();
}

bool ZentaiScene::stepOwnPopup(int number) {
    if (number != newPagePopup) return false;
    next_machi._play_loop();
    return true;
}

void ZentaiScene::_toCharge() {
    if (!chargerReady()) return;
    // The press takes the last step's clock, the same one that `step` compares with, so the first
    // doubling is measured on one time line.
    injection->_toCharge(now_timer);
}

bool ZentaiScene::atRestorationsPlace() const {
    return !pageChanging && _fukei._get_now_stage() == _fukei._get_max_stage();
}

bool ZentaiScene::chargerReady() const {
    return !pageChanging && _charge.chargerResting();
}

bool ZentaiScene::zoomRefused() const {
    if (injection->charging()) return true;
    // Taken: the restoration plays, or its bonus popup is up. Full: it starts at the next step, where it can; a full
    // gauge away from the newest page leaves the way back open.
    const int gauge = _charge.charge_kanryou_flg;
    return gauge == 2 || (gauge == 1 && atRestorationsPlace());
}

void ZentaiScene::_charge_out() {
    injection->_charge_out();
}

void ZentaiScene::injectionStep() {
    if (_charge.charge_kanryou_flg == 1) {
        if (!atRestorationsPlace()) return;
        _charge.charge_kanryou_flg = 2;
        chargeStat = 1;
        _clickFillter._set(*this, ClickFilter::blocker, static_cast<int>(MainScene::town));
        // This level stays in use for the scenery and the bonus popup until the next full gauge is
        // taken.
        shinkoudo = main.so->keys().get(IntKey::fukkou_lv);
        _fukei.charge_set(shinkoudo);
    } else if (_charge.charge_kanryou_flg == 0 && injection->updateButton()) {
        // `updateButton` answers true on a change alone, so the look is set once for each change
        // and not in every step.
        const bool usable = injection->button() == ChargeInjection::Button::usable;
        main.myClickManager->setDefaultMeido(chargeButton, usable ? 0 : -0.3);
    }
}

// Walks one restoration through `chargeStat`: 1 plays the scenery, 3 runs the bonus popup, 4 lets
// one step pass, and 5 settles the tutorial, frees the gauge and opens the new page's notice. The
// value 2 is not used.
void ZentaiScene::_fukkou_up_effect() {
    switch (chargeStat) {
    case 1: {
        const int answer = _fukei.charge_ok(shinkoudo);
        if (answer == Fukei::restoring) return;
        // Remembered until phase 5, so that the new page's notice waits for the bonus popup to
        // close.
        if (answer == Fukei::newPageOpened) new_page_flg = true;
        _zoomin._update_set(_fukei._get_now_stage(), _fukei._get_max_stage());
        _clickFillter._set(*this, ClickFilter::popupLook, static_cast<int>(MainScene::town));
        bonus_kyouka._set(shinkoudo);
        bonus_kyouka.raise();
        chargeStat = 3;
        return;
    }
    case 3: {
        // The bonus popup is stepped from here, unlike `next_machi`, which `stepOwnPopup` steps by
        // its `pop_flg` number.
        const int kind = bonus_kyouka.step();
        if (kind == 0) return;
        if (kind == MachiKyouka::ending) {
            main.pro->_ending_flg = EndingRequest::first;
            _ed_flg = true;
            _charge._next_stage();
            injection->rebase();
            return;
        }
        auto& bonus = main.so->keys().vector(IntVectorKey::fukkou_bonus);
        // The kind is itself the index: a tap bonus raises entry 3, which needs a vector of at
        // least four entries. A shorter vector is left as it is.
        if (static_cast<std::size_t>(kind) < bonus.size()) ++bonus[static_cast<std::size_t>(kind)];
        if (kind == MachiKyouka::giftBonus) _skill_text();
        // The saved level alone does not change what was worked out from it, so the production
        // bonus is brought up to date after the increment.
        if (kind == MachiKyouka::productionBonus) main.pro->_hasseiryou_bonus_update();
        _charge._next_stage();
        // The gauge has to move on first, since `rebase` reads the base chunk from it.
        injection->rebase();
        chargeStat = 4;
        // The restoration may have added a page, which changes what the zoom buttons can reach and
        // whether the charger belongs here.
        _zoom_change_once();
        return;
    }
    case 4: chargeStat = 5; return;
    case 5:
        if (main.so->keys().get(IntKey::tutorial_flg) == 1) {
            if (_tuto_light) {
                _tuto_light->hide();
                _tuto_light->stop();
            }
            _tutorial_flg = 2;
            header._tutorial_mes_change(7);
            _tuto_time = clockNow();
            // Saving 2 keeps this branch from running again in the next step, which comes back to
            // phase 5.
            main.so->keys().set(IntKey::tutorial_flg, 2);
        }
        _charge.charge_kanryou_flg = 0;
        if (new_page_flg) {
            _next_machi_set();
            new_page_flg = false;
        }
        return;
    default: return;
    }
}

void ZentaiScene::_next_machi_set() {
    _clickFillter._set(*this, ClickFilter::popupLook, static_cast<int>(MainScene::town));
    next_machi._set(_fukei._get_max_stage());
    next_machi.raise();
    // The glow stays on after the notice has closed and goes out when the newest page is reached,
    // in `_zoom_change_once`.
    _zoomin._hikari_on_off(true);
    // Undone by the notice itself, which calls the guard with `true` when it has closed.
    _zoom_checker(false);
    main.soundMaster->playSE("popon");
    pop_flg = newPagePopup;
}

void ZentaiScene::_zoom_checker(bool enabled) {
    main.myClickManager->setClickFlg(_zoomin._zoom1, enabled);
    main.myClickManager->setClickFlg(_zoomin._zoom2, enabled);
}

// Brings buttons and charger in line with the page. The flags hold "hidden", so a flag equal to
// the wanted visibility means that a change is due: hidden is true and shown is wanted, so the
// button appears and the flag turns false. A second call then finds them unequal and leaves the
// button alone.
void ZentaiScene::_zoom_change_once() {
    const int checker = _fukei._zoom_checker();
    const bool showIn = checker == Fukei::newestPage || checker == Fukei::pageBetween;
    const bool showOut = checker == Fukei::firstPage || checker == Fukei::pageBetween;
    if (showIn == zoom1_button_flg) {
        _zoomin._zoom1.setVisible(showIn);
        zoom1_button_flg = !showIn;
    }
    if (showOut == zoom2_button_flg) {
        _zoomin._zoom2.setVisible(showOut);
        zoom2_button_flg = !showOut;
    }
    const bool charger = checker == Fukei::newestPage || checker == Fukei::onlyPage;
    _charge._page_change_vis(charger);
    if (checker == Fukei::newestPage) _zoomin._hikari_on_off(false);
    _zoomin._set(_fukei._get_now_stage());
}

void ZentaiScene::_fukei_zoom_in() {
    const bool started = !zoomRefused() && _fukei._zoom_in();
    // Set at the tap, without waiting for the scenery's `changeStarted` in the loop, so that the
    // charger refuses a press in between.
    if (started) pageChanging = true;
    main.soundMaster->playSE(started ? "click" : "noClick");
}

void ZentaiScene::_fukei_zoom_out() {
    const bool started = !zoomRefused() && _fukei._zoom_out();
    if (started) pageChanging = true;
    main.soundMaster->playSE(started ? "click" : "noClick");
}

void ZentaiScene::_end_header_footer() {
    footer._end_on();
    header._end_on();
}

void ZentaiScene::_remove() {
    // The loop goes first, so that no further step runs on the parts removed below.
    detachLoop();
    removeShared();
    // The town stays on screen while the loading cover comes down over it: it stands still from here on.
    KUtil::mcAllStop(*this);
    next_machi._remove();
    _fukei._remove();
    _charge._remove();
    bonus_kyouka._remove();
}

} // namespace vellmoor
