/*
 * Places the tab bar, marks the tab of the scene it stands in and switches scenes on a press. _set
 * must run first: it registers the tabs and gathers what the badges are compared with. _play_loop
 * then refreshes the badges tick by tick, or slides the bar off once _end_on was called. _remove
 * undoes the registration and drops the pointers to the ranks and the progress.
 */
#include "model/bars/Footer.h"

#include "ads/AdManager.h"
#include "model/economy/Pro.h"
#include "model/scene/MainSceneBase.h"
#include "runtime/Platform.h"
#include "runtime/services/Clock.h"
#include "system/Main.h"
#include "system/input/MyClickManager.h"
#include "system/scene/SceneController.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"

namespace vellmoor {

namespace {
const SymbolClass<Footer> binding("Footer");

constexpr double dimmed = -0.3;
constexpr int townComplete = 17;
constexpr double moveAwayStep = 5;
constexpr Milliseconds townTestPeriod = 1000;
constexpr int categories = 10;
/// Tab faces.
constexpr int normalFace = 1;
constexpr int currentFace = 2;
} // namespace

Footer::Footer() : Clip("Footer"), main(*Main::getInstance()) {
    setTakesInput(false);
    btn_all.setTakesInput(false);
    for (Clip* part : {&kyoukaisen, &bana, &_under}) {
        part->setTakesInput(false);
        part->setChildrenTakeInput(false);
    }
    for (Clip* button : {&toSetsubi, &toRobot, &toTassei, &toJisha}) {
        button->setChildrenTakeInput(false);
        button->stopAt(normalFace);
    }
    // Half of the height beyond the layout lies below it: on a screen 200 taller, these parts move
    // down by 100.
    const double shift = (main.displayHeight - Main::stageHeight) / 2.0;
    for (Clip* part : {&btn_all, &kyoukaisen, &bana, &_under}) part->moveBy(0, shift);
}

Footer::~Footer() = default;

Clip& Footer::tab(int key) const {
    switch (key) {
    case powerRoomTab: return toSetsubi;
    case townTab: return toRobot;
    case achievementsTab: return toTassei;
    default: return toJisha;
    }
}

void Footer::_set(int myScene) {
    auto& taps = *main.myClickManager;
    for (int key = powerRoomTab; key <= appWallTab; ++key) {
        Clip& button = tab(key);
        taps.addEventListener(button, [this, key](const PointerEvent&) { onTab(key); });
        taps.setKey(button, key);
    }
    registered = true;
    now_scene = myScene;
    // The tab of the current scene is closed to presses, except the power room's, which onTab
    // answers with the host's _toTab.
    if (myScene != powerRoomTab) {
        Clip& own = tab(myScene);
        own.stopAt(currentFace);
        taps.setClickFlg(own, false);
        if (myScene == townTab) kyoukaisen.hide();
    } else {
        toSetsubi.stopAt(currentFace);
        _under.hide();
    }

    check_mark.setTakesInput(false);
    if (myScene == achievementsTab) {
        check_mark.hide();
        check_mark.stop();
    } else {
        // Limits and goals are copied, with slot 0 unused, while ranks and progress stay pointers
        // so that claimable sees later changes.
        const auto& max = main.pro->_tassei_set_max();
        const auto goals = main.pro->_tassei_set_jouken();
        tassei_max.assign(categories + 1, 0);
        tassei_jouken.assign(categories + 1, 0);
        for (int k = 1; k <= categories; ++k) {
            tassei_max[static_cast<std::size_t>(k)] = max[k];
            tassei_jouken[static_cast<std::size_t>(k)] = goals[k];
        }
        tassei_rank = &main.so->keys().vector(IntVectorKey::tassei_bonus);
        tassei_now = &main.pro->_tassei_set_now();
    }

    check_mark_machi.setTakesInput(false);
    if (myScene == townTab) {
        check_mark_machi.hide();
        check_mark_machi.stop();
    } else {
        auto& keys = main.so->keys();
        // What is left to pay at this moment: a cost of 500 with 120 already charged leaves 380.
        // Later ticks do not recompute it.
        _next_machi_money = main.pro->charge_kingaku[keys.get(IntKey::fukkou_lv)] - keys.get(DoubleKey::charge_point);
    }
}

void Footer::onTab(int key) {
    auto& controller = *main.sceneController;
    auto* host = dynamic_cast<MainSceneBase*>(controller.getParentScene(*this));
    if (key == appWallTab) {
        main.adManager->_start_jishaWall();
        return;
    }
    if (key == powerRoomTab && now_scene == powerRoomTab) {
        if (host) host->_toTab();
        return;
    }
    if (key == now_scene) return;
    if (host && now_scene != achievementsTab) host->_time_checker();
    main.soundMaster->playSE("gamen");
    // Entry 0 is filler because the tags start at 1; the app wall's 4 has returned above, so the
    // index stays within 1 to 3.
    static constexpr Scene targets[] = {Scene::GameScene, Scene::GameScene, Scene::ZentaiScene, Scene::TasseiScene};
    controller.toScene(targets[key]);
}

// A category counts when its progress has reached the goal and its rank is below the maximum:
// progress 100 of 100 at rank 2 of 5 does, at rank 5 it does not. Before _set, in the achievements
// scene or after _remove the pointers are null and the answer is false.
bool Footer::claimable() const {
    if (!tassei_rank || !tassei_now) return false;
    for (int k = 1; k <= categories; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        if (slot >= tassei_rank->size() || slot >= tassei_now->size()) break;
        if ((*tassei_now)[slot] >= tassei_jouken[slot] && (*tassei_rank)[slot] < tassei_max[slot]) return true;
    }
    return false;
}

// The state starts at -1, so the first call applies either way; afterwards the clip is touched on
// a change, not on each tick.
void Footer::setBadge(Clip& badge, int& state, bool on) {
    if (on && state != 1) {
        badge.show();
        badge.play();
        state = 1;
    } else if (!on && state != 0) {
        badge.hide();
        badge.stop();
        state = 0;
    }
}

void Footer::_play_loop() {
    if (_end_flg) {
        moveBy(0, moveAwayStep);
        return;
    }
    if (now_scene == powerRoomTab || now_scene == townTab) setBadge(check_mark, tassei_vis_flg, claimable());
    if (now_scene == powerRoomTab || now_scene == achievementsTab) {
        const Milliseconds now = main.platform.clock.uptime();
        // The zero test lets the first tick check at once instead of waiting a whole period.
        if (now - _get_timer > townTestPeriod || _get_timer == 0) {
            _get_timer = now;
            const bool covered = _tutorial_mahi_ok() && main.so->keys().get(IntKey::fukkou_lv) < townComplete;
            setBadge(check_mark_machi, machi_vis_flg, covered);
        }
    }
}

bool Footer::_tutorial_mahi_ok() const {
    return main.pro->shoji_point() >= _next_machi_money;
}

void Footer::enable(int key, bool enabled) {
    auto& taps = *main.myClickManager;
    taps.setClickFlg(tab(key), enabled);
    taps.setDefaultMeido(tab(key), enabled ? 0 : dimmed);
}

void Footer::_tuto_button_off() {
    if (now_scene == powerRoomTab) enable(townTab, false);
    enable(achievementsTab, false);
    enable(appWallTab, false);
}

// Opens the way between the power room and the town while the other two tabs stay closed.
void Footer::_tuto_button_on() {
    if (now_scene == powerRoomTab) enable(townTab, true);
    if (now_scene == townTab) enable(powerRoomTab, true);
    enable(achievementsTab, false);
    enable(appWallTab, false);
}

void Footer::_tuto_end() {
    for (int key = powerRoomTab; key <= appWallTab; ++key) {
        // The current tab stays closed, as _set left it, except the power room's.
        if (key == now_scene && key != powerRoomTab) continue;
        enable(key, true);
    }
}

void Footer::_remove() {
    if (registered && main.myClickManager) {
        for (int key = powerRoomTab; key <= appWallTab; ++key) main.myClickManager->removeEventListener(tab(key));
    }
    registered = false;
    check_mark.stop();
    // claimable tests these for null, so a late tick does not read through an old pointer.
    tassei_rank = nullptr;
    tassei_now = nullptr;
}

} // namespace vellmoor
