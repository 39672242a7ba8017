/*
 * Joins the achievements list, the claim popup and the shared scene machinery. A press on a row
 * reaches `_kanryou_set`, which opens the popup and records it in `pop_flg`; `stepOwnPopup` then
 * steps the popup until it reports itself closed, and hands its category back to the list.
 */
#include "model/tassei/TasseiScene.h"

#include "model/bars/Footer.h"
#include "model/bars/Header.h"
#include "model/popups/TasseiKanryo.h"
#include "model/tassei/TasseiPop.h"
#include "system/Main.h"
#include "system/display/ClickFilter.h"
#include "system/input/MyClickManager.h"
#include "system/sound/SoundMaster.h"

namespace vellmoor {

TasseiScene::TasseiScene()
    : MainSceneBase(Scene::TasseiScene, "TasseiScene", MainScene::achievements),
      _pop_tassei(child<TasseiPop>("_pop_tassei")), _kanryou(child<TasseiKanryo>("_kanryou")) {
    if (auto* back = findChild("haikei")) back->setTakesInput(false);
    _skill_text();
    _pop_tassei._initialize([this](const PointerEvent& event) { _kanryou_set(event); }, [this] { _skill_text(); });
    _kanryou._initialize([this] { _close_pop(); });
    houchi_get_money();
}

void TasseiScene::_start() {
    main.soundMaster->playFadeBGM("tassei", 500);
    attachLoop();
    startBars(Footer::achievementsTab);
}

// The gift timer steps before the popup check, so it keeps running under an open popup, while the
// list, the footer and the ending wait until `popupStep` returns false.
void TasseiScene::play_loop() {
    if (videoStep()) return;
    giftTimerStep();
    if (popupStep()) return;
    _pop_tassei._play_loop();
    footer._play_loop();
    endingStep();
}

bool TasseiScene::stepOwnPopup(int number) {
    if (number != claimPopup) return false;
    if (_kanryou._play_loop_closed()) _pop_tassei._kanryou_close(_kanryou._myNo);
    return true;
}

void TasseiScene::_kanryou_set(const PointerEvent& event) {
    // With a popup already open the press is dropped, so the category being claimed cannot change
    // underneath it.
    if (pop_flg > 0) return;
    auto& taps = *main.myClickManager;
    const int category = taps.getKey(event);
    const int second = taps.getKeySUB(event);
    _clickFillter._set(*this, ClickFilter::darkening, static_cast<int>(MainScene::achievements));
    _kanryou._set(category, second);
    _kanryou.raise();
    main.soundMaster->playSE("popon");
    pop_flg = claimPopup;
}

void TasseiScene::_remove() {
    detachLoop();
    _time_checker();
    main.soundMaster->stopFadeBGM(500);
    removeShared();
    _kanryou._remove();
    _pop_tassei._remove();
}

} // namespace vellmoor
