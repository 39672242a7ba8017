/*
 * Runs the parts that the main scenes share around one number, `pop_flg`: a positive value names
 * the open popup, keeps the header's handlers from opening another, and makes `popupStep` end the
 * frame step. The two gift timers go from save data to end moments, from there to whole seconds
 * for the header, and back to remaining milliseconds when the state is saved. A rewarded video is
 * asked for in `douga_re` and ends in the static `onVideoViewed`, which pays through the model
 * before it touches the scene that stands then.
 */
#include "model/scene/MainSceneBase.h"

#include "ads/Ad.h"
#include "ads/AdManager.h"
#include "ads/DougaPop.h"
#include "ads/VideoRewards.h"
#include "model/bars/Footer.h"
#include "model/bars/Header.h"
#include "model/popups/AsobiPop.h"
#include "model/popups/HouchiPop.h"
#include "model/popups/OptionPop.h"
#include "runtime/Platform.h"
#include "system/Main.h"
#include "system/display/ClickFilter.h"
#include "system/input/MyClickManager.h"
#include "system/scene/SceneController.h"
#include "system/sound/SoundMaster.h"
#include "system/store/MyFileObject.h"
#include "system/store/SaveKeys.h"
#include "system/util/Numbers.h"

namespace vellmoor {

MainSceneBase::MainSceneBase(Scene scene, std::string_view symbolName, MainScene modelScene, PopupNumbers numbers)
    : IFScene(scene, symbolName), main(*Main::getInstance()), header(child<Header>("header")),
      footer(child<Footer>("footer")), _clickFillter(child<ClickFilter>("_clickFillter")),
      houchi_pop(child<HouchiPop>("houchi_pop")), option_pop(child<OptionPop>("option_pop")),
      asobi_pop(child<AsobiPop>("asobi_pop")), douga_pop(child<DougaPop>("douga_pop")), modelScene(modelScene),
      numbers(numbers) {
    setTakesInput(false);
    main.pro->now_scene = modelScene;
    // The shared popups get a lambda, not a fixed function, so an override of `_close_pop` in a
    // derived scene is reached when they close.
    const auto close = [this] { _close_pop(); };
    asobi_pop._initialize(close);
    houchi_pop._initialize(close);
    option_pop._initialize(close);
    douga_pop._initialize(close, [this] { douga_re(); });
}

MainSceneBase::~MainSceneBase() = default;

Milliseconds MainSceneBase::now() const {
    return main.platform.clock.uptime();
}

// The order matters: writeGiftTimers() returns at once while `paused` is set, so setting the flag
// first would leave the gift time of this pause unsaved.
void MainSceneBase::_chudan() {
    _time_checker();
    paused = true;
}

void MainSceneBase::_active() {
    // The gift timers come back from what the pause saved before saving may write them again.
    houchi_get_money();
    paused = false;
}

// The flush comes last so that it takes in the gift timers set just before it.
void MainSceneBase::_time_checker() {
    main.pro->_gamen_idou();
    writeGiftTimers();
    main.so->flush();
}

void MainSceneBase::writeGiftTimers() {
    // While the app is away the gifts stand still: a save in that time (the restart after a long absence removes the
    // scene) keeps what the pause saved.
    if (paused) return;
    const Milliseconds at = now();
    auto& keys = main.so->keys();
    // An end moment becomes a remaining time: an end at 65000 saved at 60000 gives 5000. An end
    // already reached gives 0, which houchi_get_money() later reads as no gift running.
    keys.set(IntKey::skill_energy_timer, skill_energy_timer > at ? toInt32(double(skill_energy_timer - at)) : 0);
    keys.set(IntKey::skill_tap_timer, skill_tap_timer > at ? toInt32(double(skill_tap_timer - at)) : 0);
}

// The model is credited first and unconditionally; the conditions after it decide only about the
// popup. houchi_pop._set stands last in the chain, so it is not called when another popup, a video
// or the scene itself rules the offer out, and its false result also leaves `pop_flg` unchanged.
void MainSceneBase::houchi_get_money() {
    const bool away = main.pro->houchi_get_money();
    if (away && pop_flg <= 0 && douga_flg == 0 && !filmPlaying() && mayOfferIdle() &&
        houchi_pop._set(main.pro->_houchi_get_energy)) {
        _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(modelScene));
        houchi_pop.raise();
        pop_flg = numbers.idle;
    }

    auto& keys = main.so->keys();
    const Milliseconds at = now();
    // The saved rest starts again from the present moment: 12500 left at 40000 ends at 52500, and
    // the header shows 12 seconds. A saved 0 leaves end moment and seconds as they are.
    if (const int left = keys.get(IntKey::skill_energy_timer); left > 0) {
        skill_energy_timer = at + left;
        skill_energy_sec = left / 1000;
        header._skill_energy_text_set(skill_energy_sec);
    }
    if (const int left = keys.get(IntKey::skill_tap_timer); left > 0) {
        skill_tap_timer = at + left;
        skill_tap_sec = left / 1000;
        header._skill_tap_text_set(skill_tap_sec);
    }
}

void MainSceneBase::_skill_text() {
    auto& keys = main.so->keys();
    header._energy_text_update(main.pro->_energy_bonus_update(keys.get(IntKey::skill_lv_energy)));
    header._tap_text_update(main.pro->_tap_bonus_update(keys.get(IntKey::skill_lv_tap)));
}

void MainSceneBase::startBars(int footerTab) {
    footer._set(footerTab);
    header._set([this] { _option_set(); }, [this] { _douga_set(); }, [this] { _asobi_set(); }, [this] { _toEd(); });
    if (main.ad_fotter) main.ad_fotter->_start();
}

bool MainSceneBase::videoStep() {
    // Any film stands the scene still, also one that a scene before this one asked for.
    if (filmPlaying()) return true;
    // `douga_flg` is 1 from this scene's request on. The first step without a film sets it back to
    // 0, so the offer is closed once for each request and a later step passes straight through.
    if (douga_flg != 1) return false;
    douga_flg = 0;
    // Closes an offer whose video did not pay; the done look, opening again, stays.
    douga_pop._chudan();
    return false;
}

bool MainSceneBase::filmPlaying() const {
    return main.videoRewards && main.videoRewards->inPlayingVideo();
}

// Seconds are worked out afresh from the end moment, not counted down, so uneven frame steps add
// up to no error: with the end at 65000 and `at` at 60000 the result is 5.
bool MainSceneBase::giftTimerStep(Milliseconds at, int esaSeconds, bool withPowerGift) {
    const auto follow = [at](Milliseconds end, int& seconds) {
        // A countdown at 0 or below is left alone, so an ended gift stays ended until
        // houchi_get_money() or a derived scene sets its seconds again.
        if (seconds <= 0) return;
        const int left = toInt32(double(end - at) / 1000);
        if (left != seconds) seconds = left;
    };
    follow(skill_tap_timer, skill_tap_sec);
    bool repainted = false;
    // The branch looks at the seconds of the previous step, before follow() changes them. The step
    // in which the energy gift runs out therefore still goes through `_bonus_play_loop`, and the
    // next one takes the plain loop.
    if (skill_energy_sec > 0) {
        repainted = header._bonus_play_loop();
        follow(skill_energy_timer, skill_energy_sec);
    } else {
        repainted = header._play_loop();
    }
    header._skill_text_play_loop(skill_energy_sec, skill_tap_sec, withPowerGift ? esaSeconds : 0);
    return repainted;
}

// The scene's own popups are asked first, so a number they claim does not reach the shared ones. A
// positive number that matches none of the branches still ends the frame step.
bool MainSceneBase::popupStep() {
    if (pop_flg < 1) return false;
    if (stepOwnPopup(pop_flg)) return true;
    if (pop_flg == howToPlayPopup) {
        asobi_pop._play_loop(_clickFillter.picture.alpha());
    } else if (pop_flg == numbers.idle) {
        houchi_pop._play_loop();
    } else if (pop_flg == numbers.settings) {
        option_pop._play_loop();
    } else if (pop_flg == videoPopup) {
        douga_pop._play_loop();
    }
    return true;
}

bool MainSceneBase::endingStep() {
    if (!_ed_flg) return false;
    // The state is saved before the switch is requested, while this scene still holds the gift
    // timers.
    _time_checker();
    main.sceneController->toScene(Scene::EndingScene, false);
    return true;
}

void MainSceneBase::_close_pop() {
    _clickFillter._close();
    main.soundMaster->playSE("popoff");
    pop_flg = noPopup;
}

// The three openers follow one pattern: leave if a popup is open, set the backdrop, fill the
// popup, raise it, and set `pop_flg` last. Without that number popupStep() would not step the
// popup, and it would stay at the start of its opening.
void MainSceneBase::_option_set() {
    if (pop_flg > 0) return;
    _clickFillter._set(*this, ClickFilter::popupLook, static_cast<int>(modelScene));
    option_pop._set();
    option_pop.raise();
    main.soundMaster->playSE("popon");
    pop_flg = numbers.settings;
}

void MainSceneBase::_asobi_set() {
    if (pop_flg > 0) return;
    _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(modelScene));
    asobi_pop._set();
    asobi_pop.raise();
    main.soundMaster->playSE("popon");
    pop_flg = howToPlayPopup;
}

void MainSceneBase::_douga_set() {
    // The offer needs a finished cool-down as well as no open popup. A missing reward service
    // counts as no video available and leads to the `_ng_set` look.
    if (header.mireruFlg == 0 || pop_flg > 0) return;
    _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(modelScene));
    if (main.videoRewards && main.videoRewards->isAdAvailable()) {
        douga_pop._set();
    } else {
        douga_pop._ng_set();
    }
    douga_pop.raise();
    main.soundMaster->playSE("popon");
    pop_flg = videoPopup;
}

void MainSceneBase::douga_re() {
    if (header.mireruFlg != 1 || douga_flg != 0) return;
    // Set before playAd so that a second press is turned away, and so that an end reported during
    // the call would already find 1 in showVideoPaid().
    douga_flg = 1;
    // The offer's seconds are captured now, so the payment does not depend on the popup later. The
    // callback holds `standing` weakly: once the scene is destroyed the pointer has expired, and
    // null is passed on in place of the dangling `asker`.
    const bool accepted =
        main.videoRewards && main.videoRewards->playAd([seconds = douga_pop._get_douga_byou(), asker = this,
                                                        alive = std::weak_ptr<const bool>(standing)](bool completed) {
            onVideoViewed(alive.expired() ? nullptr : asker, seconds, completed);
        });
    // A refused request gets no film to wait for, so the flag and the popup are put back here.
    if (!accepted) {
        douga_flg = 0;
        douga_pop._chudan();
    }
}

// Static because the asking scene may be gone. Payment needs a completed video and a living Main,
// but no main scene: when another kind of scene is current the cast gives null, the seconds are
// paid, and nothing is shown.
void MainSceneBase::onVideoViewed(const MainSceneBase* asker, double seconds, bool completed) {
    Main* root = Main::getInstance();
    if (!completed || !root) return;
    // A scene that has been removed is no longer current, and one that is built but not started sets its header up
    // from the save when it starts.
    auto* current = dynamic_cast<MainSceneBase*>(root->sceneController->currentScene());
    // The wait starts at the model clock's last step before the end, as for every video, while the scene that asked
    // still stands. A game started again under the film has its clock from before the time away: the wait starts now.
    const bool asked = asker != nullptr && asker == current;
    root->pro->payVideo(seconds, asked ? root->pro->PlayTimer : root->pro->clockNow());
    if (current) current->showVideoPaid(asked);
}

void MainSceneBase::showVideoPaid(bool asked) {
    header.douga_reset();
    // The done look belongs to the scene that asked, and only while its request is still marked;
    // any other scene refreshes just its header.
    if (asked && douga_flg == 1) douga_pop._douga_kanryo();
}

// Only leaves a request: the switch itself waits for endingStep(), so the scene is not replaced in
// the middle of a tap handler.
void MainSceneBase::_toEd() {
    _ed_flg = true;
    main.pro->_ending_flg = EndingRequest::replay;
}

void MainSceneBase::removeShared() {
    main.myClickManager->removeEventListenerAll(*this);
    main.adManager->_adStopAll();
    header._remove();
    footer._remove();
    _clickFillter._remove();
    houchi_pop._remove();
    option_pop._remove();
    douga_pop._remove();
}

} // namespace vellmoor
